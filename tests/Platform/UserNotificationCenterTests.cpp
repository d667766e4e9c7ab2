/*
 * Runs DBusUserNotificationCenter against a fake notification service on a bus of the test's own.
 * Three connections share that bus: one owns the service's name, one plays a foreign program and
 * one belongs to the center. A request goes in through add and arrives at the fake's Notify, which
 * records it; answers go back as D-Bus signals that the tests send and watch with spies.
 * Everything travels through the event loop, so a test has to spin after it sends something and
 * before it looks at the outcome.
 */
#include "Platform/SystemLog.h"
#include "Platform/UserNotificationCenter.h"
#include "support/CoroutineTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using hv::DBusUserNotificationCenter;
using hv::UserNotificationCategory;
using hv::UserNotificationRequest;
using hv::test::spinFor;
using hv::test::spinUntil;

namespace {

const QString service = "org.freedesktop.Notifications";
const QString path = "/org/freedesktop/Notifications";

// The desktop's notification service as far as the application uses it: it shows what Notify asks for, under a new
// id or the one it replaces.
class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        uint id;
    };
    QList<Call> calls;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int) {
        // Ids behave as on a desktop: the first new notice gets 41, a request that replaces 41
        // gets 41 again and leaves the counter alone, and the next new one gets 42. Zero is never
        // given out here, because as replacesId it means that nothing is replaced.
        const uint id = replacesId != 0 ? replacesId : ++m_lastId;
        calls.append(Call{appName, replacesId, summary, body, actions, hints, id});
        if (holdsAnswers) {
            // With a delayed reply Qt ignores the value returned below, so the caller learns no id
            // until the test sends the held message. The call is already recorded by then.
            setDelayedReply(true);
            held.append(message().createReply(id));
        }
        return id;
    }

public:
    // Answers wait until the test sends them.
    bool holdsAnswers = false;
    // Replies that already carry their ids, oldest first. They have to be sent on the desktop
    // connection, which received the calls.
    QList<QDBusMessage> held;

private:
    uint m_lastId = 40;
};

struct RecordingLog final : hv::SystemLog {
    QStringList entries;
    void write(Type, const QString &entry) override { entries << entry; }
};

class UserNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        hv::SystemLog::setInstance(&log);
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        desktop = bus.connect("desktop");
        // The object is registered before the name, so a caller that sees the name owned finds
        // Notify behind it.
        ASSERT_TRUE(desktop.registerObject(path, &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(desktop.registerService(service));
        intruder = bus.connect("intruder");
        application = bus.connect("application");
        center = std::make_unique<DBusUserNotificationCenter>(application);
        center->setNotificationCategories(
            {UserNotificationCategory{"POMODORO_EXPIRED", {{"START_BREAK", "Start break"}}}});
        spinFor(100); // the owner of the name is known by then
    }

    void TearDown() override {
        // The center goes before the bus it talks to. The log is a member of this fixture, so the
        // global pointer to it must be cleared before the fixture is destroyed.
        center.reset();
        bus.stop();
        hv::SystemLog::setInstance(nullptr);
    }

    // Adds the request and waits for its completion; the error it gave, if any.
    std::optional<QString> show(const UserNotificationRequest &request) {
        bool done = false;
        std::optional<QString> failure;
        center->add(request, [&](const std::optional<QString> &error) {
            done = true;
            failure = error;
        });
        EXPECT_TRUE(spinUntil([&] { return done; }));
        return failure;
    }

    // The requests share one identifier, which is what makes a later one replace an earlier one in
    // these tests.
    static UserNotificationRequest pomodoro(const QString &body, double delay = 0) {
        return UserNotificationRequest{
            "PomodoroTimerFinished", "Pomodoro timer", body, "POMODORO_EXPIRED", true, delay};
    }

    static void sendSignal(QDBusConnection &from, const QString &name, const QVariantList &arguments,
                           const QString &to = {}) {
        // Without a receiver the signal is a broadcast, which the bus passes on only to
        // connections that subscribed to it. With one it goes straight to that connection.
        QDBusMessage signal = to.isEmpty() ? QDBusMessage::createSignal(path, service, name)
                                           : QDBusMessage::createTargetedSignal(to, path, service, name);
        signal.setArguments(arguments);
        ASSERT_TRUE(from.send(signal));
    }

    RecordingLog log;
    hv::test::PrivateBus bus;
    FakeNotificationService fake;
    // QDBusConnection has no default constructor, so the three connections start as placeholders
    // until SetUp assigns the real ones.
    QDBusConnection desktop{QString()};
    QDBusConnection intruder{QString()};
    QDBusConnection application{QString()};
    std::unique_ptr<DBusUserNotificationCenter> center;
};

} // namespace

TEST_F(UserNotificationCenterTest, ShowsAfterTheDelayWithTheCategorysActionsAndReplacesByIdentifier) {
    // The desktop shows the name a user knows the application by, and finds its entry by the identifier.
    const QString oldName = QCoreApplication::applicationName();
    const QString oldDisplayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName("norvo.HourvaneDesktop");
    QGuiApplication::setApplicationDisplayName("Hourvane");
    // Both names belong to the whole process and a failed ASSERT leaves the test early, so a guard
    // puts them back for the tests that follow.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::setApplicationName(oldName);
        QGuiApplication::setApplicationDisplayName(oldDisplayName);
    });
    bool done = false;
    center->add(pomodoro("25 minutes", 0.3), [&](const std::optional<QString> &error) {
        EXPECT_FALSE(error);
        done = true;
    });
    spinFor(100);
    EXPECT_TRUE(fake.calls.isEmpty()) << "shown before its delay";
    ASSERT_TRUE(spinUntil([&] { return done; }));
    ASSERT_EQ(fake.calls.size(), 1);
    const FakeNotificationService::Call first = fake.calls.first();
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, "Pomodoro timer");
    EXPECT_EQ(first.body, "25 minutes");
    // Actions travel as one flat list of key and label in turn, so the category's single action
    // makes two strings.
    EXPECT_EQ(first.actions, (QStringList{"START_BREAK", "Start break"}));
    EXPECT_TRUE(first.hints.contains("sound-name"));
    EXPECT_EQ(first.appName, "Hourvane");
    EXPECT_EQ(first.hints.value("desktop-entry"), "norvo.HourvaneDesktop");

    EXPECT_FALSE(show(pomodoro("Break over")));
    ASSERT_EQ(fake.calls.size(), 2);
    // The first notice is still open, so the same identifier leads to its id instead of 0.
    EXPECT_EQ(fake.calls[1].replacesId, first.id);

    // A request replaced while it waits for its delay is never shown.
    int completions = 0;
    center->add(pomodoro("stale", 0.2), [&](const std::optional<QString> &error) {
        EXPECT_FALSE(error);
        ++completions;
    });
    // Both delays are equal, so a stale request that was still alive would be shown at about the
    // same time as this one. The stale one completes without an error, and the total is three
    // calls, not four.
    EXPECT_FALSE(show(pomodoro("fresh", 0.2)));
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(fake.calls.size(), 3);
    EXPECT_EQ(fake.calls[2].body, "fresh");
}

// A request due while the call that shows its identifier's notice is on its way waits for that notice's id, so it
// replaces the notice instead of showing a second one.
TEST_F(UserNotificationCenterTest, ARequestDueWhileTheFirstIsOnItsWayReplacesIt) {
    fake.holdsAnswers = true;
    std::vector<std::optional<QString>> results;
    const auto record = [&](const std::optional<QString> &error) { results.push_back(error); };
    center->add(pomodoro("focus"), record);
    // The call has arrived but its answer is held, so the center does not know the notice's id
    // yet.
    ASSERT_TRUE(spinUntil([&] { return fake.calls.size() == 1; }));
    center->add(pomodoro("skipped"), record);
    // This takes the place of "skipped", which completes at once. That is the one result expected
    // below, while "focus" and "break" are still pending.
    center->add(pomodoro("break"), record);
    spinFor(100);
    EXPECT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(results.size(), 1u) << "the request replaced while it waited is done";
    // Cleared before the held answer goes out, because that answer releases the call for "break".
    // Were that call held too, the results would stop at two and the wait for three would fail.
    fake.holdsAnswers = false;
    ASSERT_TRUE(desktop.send(fake.held.takeFirst()));
    ASSERT_TRUE(spinUntil([&] { return results.size() == 3; }));
    ASSERT_EQ(fake.calls.size(), 2);
    EXPECT_EQ(fake.calls[1].body, "break");
    EXPECT_EQ(fake.calls[1].replacesId, fake.calls[0].id);
    for (const auto &result : results) {
        EXPECT_FALSE(result);
    }
}

// Answers count only for this process's notices, only for the category's actions, and only from the service.
TEST_F(UserNotificationCenterTest, AcceptsAnswersOnlyFromTheServiceForItsOwnNotices) {
    QSignalSpy actions(center.get(), &DBusUserNotificationCenter::actionInvoked);
    QSignalSpy closed(center.get(), &DBusUserNotificationCenter::closed);
    ASSERT_FALSE(show(pomodoro("25 minutes")));
    const uint id = fake.calls.last().id;
    const QString unique = application.baseService();

    // Each of these five signals must be ignored. The intruder's carry the right id but the wrong
    // sender, and the two sent to the center's unique name reach it without a subscription, so the
    // sender itself has to be checked. The desktop's have the right sender, but one names an
    // unknown id and the other an action outside the category.
    sendSignal(intruder, "ActionInvoked", {id, "START_BREAK"});
    sendSignal(intruder, "ActionInvoked", {id, "START_BREAK"}, unique);
    sendSignal(intruder, "NotificationClosed", {id, 2u}, unique);
    sendSignal(desktop, "ActionInvoked", {id + 1, "START_BREAK"});
    sendSignal(desktop, "ActionInvoked", {id, "DELETE_EVERYTHING"});
    // Nothing announces that a signal was ignored, so a fixed wait gives all five time to arrive
    // before the counts are read.
    spinFor(200);
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(closed.count(), 0);

    // The same arguments as the intruder's, now from the service, show that the sender alone made
    // the difference.
    sendSignal(desktop, "ActionInvoked", {id, "START_BREAK"});
    ASSERT_TRUE(spinUntil([&] { return actions.count() == 1; }));
    EXPECT_EQ(actions.first(), (QVariantList{"PomodoroTimerFinished", "POMODORO_EXPIRED", "START_BREAK"}));
    sendSignal(desktop, "NotificationClosed", {id, 2u});
    ASSERT_TRUE(spinUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.first(), QVariantList{"PomodoroTimerFinished"});
    // A closed notice takes no more answers, and the next request shows a new one.
    sendSignal(desktop, "ActionInvoked", {id, "START_BREAK"});
    spinFor(100);
    EXPECT_EQ(actions.count(), 1);
    ASSERT_FALSE(show(pomodoro("again")));
    EXPECT_EQ(fake.calls.last().replacesId, 0u);
}

TEST_F(UserNotificationCenterTest, WithoutAServiceNoticesAreDroppedAndLoggedOnce) {
    // The connection and its object stay, only the name goes, so the bus itself answers the calls
    // with ServiceUnknown.
    ASSERT_TRUE(desktop.unregisterService(service));
    spinFor(100);
    const std::optional<QString> first = show(pomodoro("one"));
    const std::optional<QString> second = show(pomodoro("two"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->contains("ServiceUnknown")) << first->toStdString();
    EXPECT_TRUE(second);
    // Both requests fail, but the message is logged for the first failure only.
    EXPECT_EQ(log.entries.filter("Desktop notifications cannot be shown").size(), 1);
    EXPECT_TRUE(fake.calls.isEmpty());
}

#include "UserNotificationCenterTests.moc"
