/*
 * Checks where the idle time of a session comes from and what is reported when there is none.
 * Environment variables decide the kind of session, probe processes on a private Xvfb exercise the
 * X11 source, and two fake services on a private bus stand behind the session bus source. A bus
 * test sets the fakes' fields, publishes them with the serve methods and then creates a
 * SessionBusIdleTime on its own client connection. Asking that object does not wait for a reply,
 * so the tests spin the event loop until one has arrived.
 */
#include "Platform/AccessibilityTrust.h"
#include "Platform/DisplaySession.h"
#include "Platform/IdleTime.h"
#include "Platform/SessionBusIdleTime.h"
#include "Platform/X11TestSupport.h"

#include "TestPaths.h"
#include "support/CoroutineTest.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using hv::test::freeDisplay;
using hv::test::ScopedSessionEnvironment;
using hv::test::Xvfb;

TEST(DisplaySession, ReadFromTheEnvironment) {
    struct Case {
        std::optional<QByteArray> sessionType, waylandDisplay, display;
        hv::DisplaySession expected;
    };
    // The session type decides before the displays do, whatever its case. Without it a Wayland
    // display wins over an X11 one, since Wayland sessions commonly set DISPLAY as well for
    // XWayland. Empty values count as unset.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, hv::DisplaySession::none},
        {std::nullopt, std::nullopt, ":0", hv::DisplaySession::x11},
        {std::nullopt, "wayland-0", ":0", hv::DisplaySession::wayland},
        {"x11", "wayland-0", ":0", hv::DisplaySession::x11},
        {"Wayland", std::nullopt, ":0", hv::DisplaySession::wayland},
        {"tty", std::nullopt, std::nullopt, hv::DisplaySession::none},
        {"", std::nullopt, "", hv::DisplaySession::none},
    };
    for (const Case &c : cases) {
        ScopedSessionEnvironment environment;
        environment.set("XDG_SESSION_TYPE", c.sessionType);
        environment.set("WAYLAND_DISPLAY", c.waylandDisplay);
        environment.set("DISPLAY", c.display);
        EXPECT_EQ(hv::currentDisplaySession(), c.expected)
            << c.sessionType.value_or("-").constData() << " " << c.display.value_or("-").constData();
    }
}

TEST(IdleTime, WithoutADisplayThereIsNoIdleTime) {
    ScopedSessionEnvironment environment;
    environment.clearSession();
    const auto idle = hv::IdleTime::forCurrentSession();
    EXPECT_FALSE(idle->isAvailable());
    EXPECT_EQ(idle->idleTime(), std::nullopt);
    EXPECT_EQ(idle->unavailableReason(), "no display");
    EXPECT_FALSE(hv::SessionAccessibilityTrust().isTrusted(true));

    // An X11 session in which Qt itself does not draw on X11 (here offscreen) has no connection to ask over.
    environment.set("DISPLAY", freeDisplay());
    const auto elsewhere = hv::IdleTime::forCurrentSession();
    EXPECT_FALSE(elsewhere->isAvailable());
    EXPECT_EQ(elsewhere->idleTime(), std::nullopt);
    EXPECT_EQ(elsewhere->unavailableReason(), "not X11 (Qt runs on the \"offscreen\" platform)");
    // Trust depends on the kind of session alone, so it is given here although the same
    // environment offers no idle time.
    EXPECT_TRUE(hv::SessionAccessibilityTrust().isTrusted(false));
}

TEST(IdleTime, X11ServerCountsIdleSecondsOverQtsConnection) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    const auto [output, connections] = server.probe(QStringLiteral(HV_X11_IDLE_TIME_PROBE));
    const QStringList fields = output.split(QLatin1Char(' '));
    // The fields are indexed below, so a different count has to end the test here.
    ASSERT_EQ(fields.size(), 3) << output.toStdString();
    EXPECT_EQ(fields[0], "idle");
    const double first = fields[1].toDouble();
    const double later = fields[2].toDouble();
    // Only the difference is checked, as the first reading depends on how long the server has been
    // running. Milliseconds mistaken for seconds would give a difference in the thousands.
    EXPECT_GT(later - first, 1.0);
    EXPECT_LT(later - first, 3.0);
    // Qt's own connection, and no second one that could hang or end the process on its own.
    EXPECT_EQ(connections, 1);
}

TEST(IdleTime, X11ServerWithoutTheScreenSaverExtension) {
    Xvfb server;
    if (!server.start({QStringLiteral("-extension"), QStringLiteral("MIT-SCREEN-SAVER")})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    EXPECT_EQ(server.probe(QStringLiteral(HV_X11_IDLE_TIME_PROBE)).first,
              "unavailable: the X server has no screen saver extension");
}

// Answers the compositor's idle-monitor call with a time the test sets.
class FakeIdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    quint64 idleMs = 0;
    int calls = 0;
public slots:
    // Only slots marked scriptable are exported by the registration used below.
    Q_SCRIPTABLE quint64 GetIdletime() {
        ++calls;
        return idleMs;
    }
};

// The freedesktop screen saver as Plasma serves it (milliseconds in 32 bits), or as GNOME does: an error.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    uint idleMs = 0;
    bool refuses = false;
    int calls = 0;
public slots:
    Q_SCRIPTABLE uint GetSessionIdleTime() {
        ++calls;
        if (refuses) {
            // Sending the error marks the call as answered, so the value returned afterwards is
            // not sent as a second reply.
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), QStringLiteral("not here"));
        }
        return idleMs;
    }
};

class SessionBusIdleTimeTest : public ::testing::Test {
protected:
    // Skipping in the set-up also skips the body of the test, so no test runs without a bus.
    void SetUp() override {
        if (!bus.start()) {
            GTEST_SKIP() << bus.error().toStdString();
        }
        service = bus.connect(QStringLiteral("idle-services"));
    }

    void serveMonitor() {
        // The object is registered before the name, so a client that sees the service also finds
        // the object behind it.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &monitor,
                                           QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    }
    void serveScreenSaver() {
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                           QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

    hv::test::PrivateBus bus;
    // QDBusConnection has no default constructor; this unconnected one holds the place until
    // SetUp() assigns the real connection.
    QDBusConnection service{QString()};
    FakeIdleMonitor monitor;
    FakeScreenSaver screenSaver;
};

TEST_F(SessionBusIdleTimeTest, AnswersFromTheCompositorWithoutWaiting) {
    monitor.idleMs = 4200;
    serveMonitor();
    hv::SessionBusIdleTime idle(bus.connect(QStringLiteral("idle-client")));
    EXPECT_EQ(idle.idleTime(), std::nullopt); // asked, not yet answered
    // Each pass asks again, and spinning between the passes lets the reply come in.
    ASSERT_TRUE(hv::test::spinUntil([&] { return idle.idleTime().has_value(); }, 10000));
    EXPECT_NEAR(*idle.idleTime(), 4.2, 0.5);
    EXPECT_TRUE(idle.isAvailable());
    EXPECT_EQ(idle.currentService(), "org.gnome.Mutter.IdleMonitor") << "no screen saver service here";

    // Input since: the next answers show the drop.
    monitor.idleMs = 0;
    // Reading the value directly relies on the last answer being kept while the next one is under
    // way.
    ASSERT_TRUE(hv::test::spinUntil([&] { return *idle.idleTime() < 1.0; }, 10000));

    // One call at a time, however often it is asked while the compositor has not answered.
    const int before = monitor.calls;
    // The event loop does not run inside this loop, so no reply can be handled between the 50
    // askings. The spin after it gives whatever was sent time to reach the fake before the calls
    // are counted.
    for (int i = 0; i < 50; ++i) {
        idle.idleTime();
    }
    hv::test::spinFor(100);
    EXPECT_LE(monitor.calls - before, 1);
}

// The screen saver's answer comes first where it gives one; where it refuses, the compositor's monitor is asked.
TEST_F(SessionBusIdleTimeTest, TheScreenSaverIsAskedBeforeTheCompositor) {
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "the screen saver refuses" : "the screen saver answers");
        screenSaver.idleMs = 7000;
        screenSaver.refuses = refuses;
        monitor.idleMs = 2000;
        serveScreenSaver();
        serveMonitor();
        hv::SessionBusIdleTime idle(bus.connect(QStringLiteral("idle-client")));
        ASSERT_TRUE(hv::test::spinUntil([&] { return idle.idleTime().has_value(); }, 10000));
        EXPECT_NEAR(*idle.idleTime(), refuses ? 2.0 : 7.0, 0.5);
        EXPECT_EQ(idle.currentService(), refuses ? "org.gnome.Mutter.IdleMonitor" : "org.freedesktop.ScreenSaver");
        // Where the screen saver answers, the monitor must not have been called even once.
        EXPECT_EQ(monitor.calls > 0, refuses);
        // Both rounds share one fixture. Names and object paths still taken would make the
        // registrations of the second round fail, and calls left over would spoil its count.
        bus.disconnect(QStringLiteral("idle-client"));
        service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        service.unregisterService(QStringLiteral("org.gnome.Mutter.IdleMonitor"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        service.unregisterObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"));
        monitor.calls = 0;
    }
}

TEST_F(SessionBusIdleTimeTest, ASessionWithoutEitherServiceHasNoIdleTimeAndSaysSoOnce) {
    hv::SessionBusIdleTime idle(bus.connect(QStringLiteral("idle-client")));
    QObject context;
    int changes = 0;
    idle.onAvailabilityChanged(&context, [&] { ++changes; });
    // The first asking sends the question; only when the calls have failed does the object report
    // itself unavailable.
    EXPECT_EQ(idle.idleTime(), std::nullopt);
    ASSERT_TRUE(hv::test::spinUntil([&] { return !idle.isAvailable(); }, 10000));
    EXPECT_EQ(idle.idleTime(), std::nullopt);
    EXPECT_FALSE(idle.unavailableReason().isEmpty());
    hv::test::spinFor(100);
    // The asking after the failure and the spin must not report the same change again.
    EXPECT_EQ(changes, 1);

    // Without a connection this is known at once, so no asking or spinning is needed.
    const hv::SessionBusIdleTime withoutBus(QDBusConnection::connectToBus("unix:path=/nonexistent", "nowhere"));
    EXPECT_FALSE(withoutBus.isAvailable());
    EXPECT_EQ(withoutBus.unavailableReason(), "no session bus");
    QDBusConnection::disconnectFromBus("nowhere");
}

#include "IdleTimeTests.moc"
