#pragma once

#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/Shell/ShellTestSupport.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Services/RunningTimeEntryManager.h"

#include <memory>

namespace hv::test {

// The main screen's store over a provider of the stand-in service, with the real running-entry manager and
// alerts answered without a person; the entries are stored and served as the test needs.
class MainScreenTest : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        shared = std::shared_ptr<DataProvider>(std::move(provider));
        User user = shared->user();
        user.settings.groupSimilarEntriesDisabled = false;
        shared->setUser(user);
        (void)runningTimeEntryManager(*shared);
        screen = std::make_unique<TimeTrackerStore>(shared);
    }

    void TearDown() override {
        spinFor(30);
        screen.reset();
        shared.reset();
        AlertService::shared().setPresenter(nullptr);
        TimeEntryTest::TearDown();
    }

    CoreDataDBAdapter &localStore() { return shared->dbAdapter(); }
    RunningTimeEntryManager &manager() { return runningTimeEntryManager(*shared); }

    // A finished half-hour entry, `hoursAgo` before now.
    static TimeEntry finished(const QString &id, int hoursAgo, const QString &description = QStringLiteral("Work")) {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-qint64(hoursAgo) * 3600);
        return entry(id, start, start.addSecs(1800), description);
    }

    // `count` finished entries an hour apart, the newest an hour ago, each described apart from the others; in
    // the store and, with `served`, on the service too.
    QList<TimeEntry> storeEntries(int count, bool served = false, const QString &prefix = QStringLiteral("e")) {
        QList<TimeEntry> made;
        for (int i = 0; i < count; ++i) {
            made.append(finished(prefix + QString::number(i), i + 1, QStringLiteral("Task %1").arg(i)));
            if (served) {
                addServiceEntry(made.last());
            }
        }
        localStore().add(made);
        return made;
    }

    // Waits until the screen's work has ended.
    void settle() {
        spinFor(20);
        ASSERT_TRUE(spinUntil([&] { return !screen->isLoading() && !screen->timerBarStore().isDisabled(); }));
        spinFor(20);
    }

    int listedCount() const { return listedCount(*screen); }
    static int listedCount(const TimeTrackerStore &store) {
        int count = 0;
        for (const auto &period : store.periods()) {
            count += int(period.entries().size());
        }
        return count;
    }

    QStringList alertTitles() const {
        QStringList titles;
        for (const Alert &alert : alerts.alerts) {
            titles.append(alert.title);
        }
        return titles;
    }

    QString pagePath() const {
        return QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/%1/full").arg(StandInService::userId);
    }

    AnsweringAlerts alerts;
    std::shared_ptr<DataProvider> shared;
    std::unique_ptr<TimeTrackerStore> screen;
};

} // namespace hv::test
