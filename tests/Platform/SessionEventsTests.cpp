/*
 * Plays logind and a screen saver on a private bus and checks which of their D-Bus signals
 * DBusSessionEvents turns into its own five Qt signals. The fixture brings up the fake services
 * first, then the object under test, and attaches the spies once a login session is followed. Its
 * tests send bus signals and compare the spies' running totals, which are not reset within a test.
 * A signal that should come is polled for; one that should not come is given a fixed time to show
 * up.
 */
#include "Platform/SessionEvents.h"
#include "support/CoroutineTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using hv::DBusSessionEvents;
using hv::SessionEvents;

namespace {

const QString loginService = "org.freedesktop.login1";
const QString loginPath = "/org/freedesktop/login1";
const QString managerInterface = "org.freedesktop.login1.Manager";
const QString sessionInterface = "org.freedesktop.login1.Session";
// GetSession hands out this path, so signals from it concern the followed session, while those
// from another session's path must not.
const QString sessionPath = "/org/freedesktop/login1/session/_31";
const QString screenSaverService = "org.freedesktop.ScreenSaver";

// Answers GetSession the way logind does for a process of session 31.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Keeps every id in order, so a test sees both what was asked for and that it was asked only
    // once.
    QStringList askedFor;

public slots:
    QDBusObjectPath GetSession(const QString &id) {
        askedFor << id;
        return QDBusObjectPath(sessionPath);
    }
};

// Watches all five signals together, so that comparing the counts also catches one that should
// have stayed silent.
struct Spies {
    explicit Spies(SessionEvents &events)
        : willSleep(&events, &SessionEvents::willSleep), didWake(&events, &SessionEvents::didWake),
          willPowerOff(&events, &SessionEvents::willPowerOff), locked(&events, &SessionEvents::screenLocked),
          unlocked(&events, &SessionEvents::screenUnlocked) {}

    // The tests' lists rely on this order: {1, 1, 0, 0, 0} is one sleep and one wake, with no
    // power-off, lock or unlock.
    QList<qsizetype> counts() const {
        return {willSleep.count(), didWake.count(), willPowerOff.count(), locked.count(), unlocked.count()};
    }

    QSignalSpy willSleep, didWake, willPowerOff, locked, unlocked;
};

class SessionEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        login = bus.connect("logind");
        // The object is exported before the name is taken, so a client that sees the name finds
        // the object behind it.
        ASSERT_TRUE(login.registerObject(loginPath, &manager, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(login.registerService(loginService));
        screenSaver = bus.connect("screensaver");
        ASSERT_TRUE(screenSaver.registerService(screenSaverService));
        // One bus stands for both the system's and the session's.
        events = std::make_unique<DBusSessionEvents>(bus.connect("system-client"), bus.connect("session-client"));
        // The fake manager lives in this thread and answers GetSession only while the event loop
        // runs.
        ASSERT_TRUE(hv::test::spinUntil([&] { return events->followsLoginSession(); }));
        hv::test::spinFor(100); // the owners of the names are known by then
        // Attached last, so the counts start at zero for each test.
        spies = std::make_unique<Spies>(*events);
    }

    void TearDown() override {
        // The spies go before the object they watch, and that object before the bus it is
        // connected to.
        spies.reset();
        events.reset();
        bus.stop();
    }

    // An ASSERT macro returns without a value, so it needs a void function. A failed send marks
    // the test as failed, but the caller carries on.
    static void send(QDBusConnection &from, const QString &path, const QString &interface, const QString &name,
                     const QVariantList &arguments = {}) {
        // A signal without a destination: the bus passes it to the connections that have a match
        // rule for it.
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        ASSERT_TRUE(from.send(signal));
    }

    static void sendActive(QDBusConnection &from, const QString &path, bool active) {
        send(from, path, "org.freedesktop.ScreenSaver", "ActiveChanged", {active});
    }

    // PropertiesChanged carries the interface concerned, the new values by name and the names of
    // invalidated properties, of which there are none here.
    static void sendLockedHint(QDBusConnection &from, bool locked) {
        send(from, sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
             {sessionInterface, QVariantMap{{"LockedHint", locked}}, QStringList()});
    }

    // Returns as soon as the counts fit, so it cannot rule out a surplus signal that arrives
    // later. Tests that must rule it out wait and compare again.
    bool countsBecome(const QList<qsizetype> &expected) {
        return hv::test::spinUntil([&] { return spies->counts() == expected; });
    }

    // Declared first and therefore destroyed last, after the connections and objects that use it.
    hv::test::PrivateBus bus;
    FakeLoginManager manager;
    // QDBusConnection has no default constructor; the empty name is a placeholder until SetUp
    // assigns the real connection.
    QDBusConnection login{QString()};
    QDBusConnection screenSaver{QString()};
    std::unique_ptr<DBusSessionEvents> events;
    std::unique_ptr<Spies> spies;
};

} // namespace

TEST_F(SessionEventsTest, SleepWakeAndPowerOffComeFromLogind) {
    EXPECT_EQ(manager.askedFor, QStringList{"auto"});
    // The flag is true before the sleep and false after it, so one D-Bus signal yields both
    // willSleep and didWake.
    send(login, loginPath, managerInterface, "PrepareForSleep", {true});
    EXPECT_TRUE(countsBecome({1, 0, 0, 0, 0}));
    send(login, loginPath, managerInterface, "PrepareForSleep", {false});
    EXPECT_TRUE(countsBecome({1, 1, 0, 0, 0}));
    // A shutdown that is called off tells nothing; the one that goes ahead does.
    send(login, loginPath, managerInterface, "PrepareForShutdown", {false});
    send(login, loginPath, managerInterface, "PrepareForShutdown", {true});
    EXPECT_TRUE(countsBecome({1, 1, 1, 0, 0}));
    // The poll above ends at the first match; this pause gives a late duplicate time to spoil the
    // counts.
    hv::test::spinFor(100);
    EXPECT_EQ(spies->counts(), (QList<qsizetype>{1, 1, 1, 0, 0}));
}

TEST_F(SessionEventsTest, EachSourceReportsTheLock) {
    // Each lock is undone through the same source before the next one begins; a lock reported
    // while already locked would not be counted.
    sendLockedHint(login, true);
    EXPECT_TRUE(countsBecome({0, 0, 0, 1, 0}));
    sendLockedHint(login, false);
    EXPECT_TRUE(countsBecome({0, 0, 0, 1, 1}));
    send(login, sessionPath, sessionInterface, "Lock");
    EXPECT_TRUE(countsBecome({0, 0, 0, 2, 1}));
    send(login, sessionPath, sessionInterface, "Unlock");
    EXPECT_TRUE(countsBecome({0, 0, 0, 2, 2}));
    for (const QString path : {"/ScreenSaver", "/org/freedesktop/ScreenSaver"}) {
        SCOPED_TRACE(path.toStdString());
        // Both totals are equal at the start of a round, so one number serves for both. The first
        // round starts at 2 and 2, goes to 3 and 2, then to 3 and 3.
        const qsizetype locks = spies->locked.count();
        sendActive(screenSaver, path, true);
        EXPECT_TRUE(countsBecome({0, 0, 0, locks + 1, locks}));
        sendActive(screenSaver, path, false);
        EXPECT_TRUE(countsBecome({0, 0, 0, locks + 1, locks + 1}));
    }
    // Other properties of the session say nothing about the lock.
    send(login, sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
         {sessionInterface, QVariantMap{{"IdleHint", true}}, QStringList()});
    hv::test::spinFor(100);
    EXPECT_EQ(spies->counts(), (QList<qsizetype>{0, 0, 0, 4, 4}));
}

TEST_F(SessionEventsTest, ALockThatSeveralSourcesReportIsAnnouncedOnce) {
    // The screen saver under both of its paths, then logind's request and hint.
    sendActive(screenSaver, "/ScreenSaver", true);
    sendActive(screenSaver, "/org/freedesktop/ScreenSaver", true);
    EXPECT_TRUE(countsBecome({0, 0, 0, 1, 0}));
    send(login, sessionPath, sessionInterface, "Lock");
    sendLockedHint(login, true);
    // Four reports of one lock must leave the count at 1, which only a wait can show.
    hv::test::spinFor(150);
    EXPECT_EQ(spies->counts(), (QList<qsizetype>{0, 0, 0, 1, 0}));

    // Logind alone ends the lock here, although the screen saver last said it was active. Its own
    // reports that follow must not add a second unlock.
    send(login, sessionPath, sessionInterface, "Unlock");
    sendLockedHint(login, false);
    EXPECT_TRUE(countsBecome({0, 0, 0, 1, 1}));
    sendActive(screenSaver, "/ScreenSaver", false);
    sendActive(screenSaver, "/org/freedesktop/ScreenSaver", false);
    hv::test::spinFor(150);
    EXPECT_EQ(spies->counts(), (QList<qsizetype>{0, 0, 0, 1, 1}));
}

TEST_F(SessionEventsTest, SignalsOfAnyoneButTheNamesOwnerAreIgnored) {
    // Owns none of the names. Its signals have the right path, interface and member, so the sender
    // is all that tells them from real ones.
    QDBusConnection impostor = bus.connect("impostor");
    // Finds the client's connections by the names SetUp gave them; their unique bus names are the
    // addresses for the targeted signals below.
    const QString systemClient = QDBusConnection(QStringLiteral("system-client")).baseService();
    const QString sessionClient = QDBusConnection(QStringLiteral("session-client")).baseService();

    send(impostor, loginPath, managerInterface, "PrepareForSleep", {true});
    send(impostor, sessionPath, sessionInterface, "Lock");
    sendActive(impostor, "/ScreenSaver", true);
    // Sent straight to the application, where no match rule of the bus stands in the way.
    for (const auto &[target, path, interface, name, arguments] :
         std::initializer_list<std::tuple<QString, QString, QString, QString, QVariantList>>{
             {systemClient, loginPath, managerInterface, "PrepareForShutdown", {true}},
             {systemClient, sessionPath, sessionInterface, "Lock", {}},
             {sessionClient, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {true}},
         }) {
        QDBusMessage signal = QDBusMessage::createTargetedSignal(target, path, interface, name);
        signal.setArguments(arguments);
        ASSERT_TRUE(impostor.send(signal));
    }
    // The real owner, but another session's object.
    send(login, "/org/freedesktop/login1/session/_7", sessionInterface, "Lock");
    hv::test::spinFor(300);
    EXPECT_EQ(spies->counts(), (QList<qsizetype>{0, 0, 0, 0, 0}));

    // The real owner is still heard, so the zeros above do not come from a client that hears
    // nothing at all.
    send(login, loginPath, managerInterface, "PrepareForSleep", {true});
    EXPECT_TRUE(countsBecome({1, 0, 0, 0, 0}));
}

TEST_F(SessionEventsTest, TheCurrentOwnerCountsAfterTheNameChangesHands) {
    ASSERT_TRUE(screenSaver.unregisterService(screenSaverService));
    QDBusConnection successor = bus.connect("successor");
    ASSERT_TRUE(successor.registerService(screenSaverService));
    // Gives the client time to learn of the new owner before either connection sends.
    hv::test::spinFor(100);

    // The former owner is still on the bus but no longer holds the name, so its signal must not
    // count.
    sendActive(screenSaver, "/ScreenSaver", true);
    hv::test::spinFor(200);
    EXPECT_EQ(spies->locked.count(), 0);
    sendActive(successor, "/ScreenSaver", true);
    EXPECT_TRUE(countsBecome({0, 0, 0, 1, 0}));
}

TEST(SessionEvents, WithoutLogindOrAScreenSaverNothingIsHeard) {
    hv::test::PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    // No one owns the logind or screen saver name on this bus; the object must still be
    // constructed and simply stay silent.
    DBusSessionEvents events(bus.connect("system-client"), bus.connect("session-client"));
    QSignalSpy locked(&events, &SessionEvents::screenLocked);
    QDBusConnection stranger = bus.connect("stranger");
    QDBusMessage signal = QDBusMessage::createSignal("/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged");
    signal << true;
    stranger.send(signal);
    hv::test::spinFor(300);
    EXPECT_FALSE(events.followsLoginSession());
    EXPECT_EQ(locked.count(), 0);

    // Neither bus reachable.
    const DBusSessionEvents nowhere(QDBusConnection::connectToBus("unix:path=/nonexistent", "nowhere-system"),
                                    QDBusConnection::connectToBus("unix:path=/nonexistent", "nowhere-session"));
    EXPECT_FALSE(nowhere.followsLoginSession());
    // Qt keeps a named connection in a process-wide list until it is disconnected by that name.
    QDBusConnection::disconnectFromBus("nowhere-system");
    QDBusConnection::disconnectFromBus("nowhere-session");
}

#include "SessionEventsTests.moc"
