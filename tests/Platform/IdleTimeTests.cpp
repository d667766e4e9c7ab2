#include "Platform/AccessibilityTrust.h"
#include "Platform/DisplaySession.h"
#include "Platform/IdleTime.h"
#include "Platform/MutterIdleTime.h"
#include "Platform/X11TestSupport.h"

#include "TestPaths.h"
#include "support/CoroutineTest.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using hv::test::freeDisplay;
using hv::test::ScopedEnvironment;
using hv::test::Xvfb;

TEST(DisplaySession, ReadFromTheEnvironment) {
    struct Case {
        std::optional<QByteArray> sessionType, waylandDisplay, display;
        hv::DisplaySession expected;
    };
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
        ScopedEnvironment environment;
        environment.set("XDG_SESSION_TYPE", c.sessionType);
        environment.set("WAYLAND_DISPLAY", c.waylandDisplay);
        environment.set("DISPLAY", c.display);
        EXPECT_EQ(hv::currentDisplaySession(), c.expected)
            << c.sessionType.value_or("-").constData() << " " << c.display.value_or("-").constData();
    }
}

TEST(IdleTime, WithoutADisplayThereIsNoIdleTime) {
    ScopedEnvironment environment;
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
    EXPECT_TRUE(hv::SessionAccessibilityTrust().isTrusted(false));
}

TEST(IdleTime, X11ServerCountsIdleSecondsOverQtsConnection) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    const auto [output, connections] = server.probe(QStringLiteral(HV_X11_IDLE_TIME_PROBE));
    const QStringList fields = output.split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 3) << output.toStdString();
    EXPECT_EQ(fields[0], "idle");
    const double first = fields[1].toDouble();
    const double later = fields[2].toDouble();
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
    Q_SCRIPTABLE quint64 GetIdletime() {
        ++calls;
        return idleMs;
    }
};

class MutterIdleTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                                QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(hv::test::spinUntil([&] { return m_daemon.canReadLine(); }, 10000));
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("idle-monitor"));
        QDBusConnection::disconnectFromBus(QStringLiteral("idle-client"));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }
    QDBusConnection connect(const QString &name) { return QDBusConnection::connectToBus(m_address, name); }

    QProcess m_daemon;
    QString m_address;
};

TEST_F(MutterIdleTimeTest, AnswersFromTheCompositorWithoutWaiting) {
    FakeIdleMonitor monitor;
    monitor.idleMs = 4200;
    QDBusConnection service = connect(QStringLiteral("idle-monitor"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &monitor,
                                       QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));

    hv::MutterIdleTime idle(connect(QStringLiteral("idle-client")));
    EXPECT_EQ(idle.idleTime(), std::nullopt); // asked, not yet answered
    ASSERT_TRUE(hv::test::spinUntil([&] { return idle.idleTime().has_value(); }));
    EXPECT_NEAR(*idle.idleTime(), 4.2, 0.5);
    EXPECT_TRUE(idle.isAvailable());

    // Input since: the next answers show the drop.
    monitor.idleMs = 0;
    ASSERT_TRUE(hv::test::spinUntil([&] { return *idle.idleTime() < 1.0; }));

    // One call at a time, however often it is asked while the compositor has not answered.
    const int before = monitor.calls;
    for (int i = 0; i < 50; ++i) {
        idle.idleTime();
    }
    hv::test::spinFor(100);
    EXPECT_LE(monitor.calls - before, 1);
}

TEST_F(MutterIdleTimeTest, ASessionWithoutTheMonitorHasNoIdleTime) {
    hv::MutterIdleTime idle(connect(QStringLiteral("idle-client")));
    EXPECT_EQ(idle.idleTime(), std::nullopt);
    ASSERT_TRUE(hv::test::spinUntil([&] { return !idle.isAvailable(); }));
    EXPECT_EQ(idle.idleTime(), std::nullopt);
}

#include "IdleTimeTests.moc"
