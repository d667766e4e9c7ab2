#pragma once

#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Platform/UserNotificationCenter.h"
#include "Services/RunningTimeEntryManager.h"

#include <QSignalSpy>
#include <QTimer>

namespace hv::test {

// The notices the application asked for, newest last; a request replaces the notice of its identifier.
class RecordingNotices final : public UserNotificationCenter {
public:
    QList<UserNotificationRequest> added;
    QMap<QString, UserNotificationRequest> shown;

    void setNotificationCategories(const QList<UserNotificationCategory> &) override {}
    void add(const UserNotificationRequest &request, Completion completion) override {
        added.append(request);
        shown.insert(request.identifier, request);
        if (completion) {
            completion(std::nullopt);
        }
    }
};

// A signed-in session on virtual time, online, whose running entry is kept by the manager.
class RunningEntryTest : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        UserNotificationCenter::setCurrent(&notices);
        manager = &runningTimeEntryManager(*provider);
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::EntryCounterFiredNotification,
                                                        [this](const Notification &) { ++ticks; });
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::refreshUI,
                                                        [this](const Notification &) { ++refreshes; });
        setReachable(true);
    }

    void TearDown() override {
        setSleepScale(1.0);
        TimeEntryTest::TearDown();
        UserNotificationCenter::setCurrent(nullptr);
    }

    // The service takes the connection and never answers one path; the minute its request hangs passes on the
    // clock too, so that what is taken after the request shows.
    void hang(const QByteArray &method, const QString &path) {
        setSleepScale(0.03); // the request's time-out becomes 1.8 s
        service.on(method, path, Answer::empty(200).delayed(600000));
        QObject::connect(&service, &StandInService::requestReceived, &observer, [this, path] {
            if (service.requests().last().path == path) {
                QTimer::singleShot(0, &observer, [this] { time.advance(60); });
            }
        });
    }

    // A new running entry, started the given seconds ago, as the timer bar builds it.
    TimeEntry timerEntry(qint64 startedSecondsAgo = 0, const QString &description = QStringLiteral("Work")) {
        TimeEntry made = provider->makeTimerEntry(description, std::nullopt);
        made.start = Clock::now().addSecs(-startedSecondsAgo);
        return made;
    }

    // The service's entry of that id.
    std::optional<StoredTimeEntry> onService(const QString &id) {
        for (const StoredTimeEntry &stored : service.model().timeEntries.entries) {
            if (stored.id == id) {
                return stored;
            }
        }
        return std::nullopt;
    }

    int runningOnService() {
        int count = 0;
        for (const StoredTimeEntry &stored : service.model().timeEntries.entries) {
            count += !stored.deleted && !stored.end ? 1 : 0;
        }
        return count;
    }

    VirtualTime time{QDateTime::currentDateTimeUtc()};
    RecordingNotices notices;
    RunningTimeEntryManager *manager = nullptr;
    QObject observer;
    int ticks = 0;
    int refreshes = 0;
};

} // namespace hv::test
