#include "Platform/AccessibilityTrust.h"
#include "Platform/DisplaySession.h"
#include "Platform/IdleTime.h"
#include "Platform/MutterIdleTime.h"

#include "support/CoroutineTest.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto &[name, value] : m_saved) {
            if (value) {
                qputenv(name.constData(), *value);
            } else {
                qunsetenv(name.constData());
            }
        }
    }
    void set(const char *name, const std::optional<QByteArray> &value) {
        if (!m_saved.contains(name)) {
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        }
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    void clearSession() {
        set("DISPLAY", std::nullopt);
        set("WAYLAND_DISPLAY", std::nullopt);
        set("XDG_SESSION_TYPE", std::nullopt);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

// A display number that no server holds here.
QByteArray freeDisplay() {
    for (int n = 100 + int(getpid() % 400);; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
            return ':' + QByteArray::number(n);
        }
    }
}

} // namespace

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

// An X server of the test's own, started with the given arguments, that writes who connects to it.
class Xvfb {
public:
    bool start(const QStringList &arguments) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            return false;
        }
        m_display = freeDisplay();
        m_server.start(xvfb, QStringList{QString::fromLatin1(m_display), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-audit"), QStringLiteral("4"),
                                         QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("320x240x24")} +
                                 arguments);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(m_display.mid(1));
        return m_server.waitForStarted() && hv::test::spinUntil([&] { return QFile::exists(socket); }, 10000);
    }
    ~Xvfb() {
        m_server.terminate();
        m_server.waitForFinished();
    }

    // What the probe printed, and how many connections it opened to the server.
    std::pair<QString, int> probe() {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(HV_X11_IDLE_TIME_PROBE), QStringList());
        const qint64 pid = probe.waitForStarted() ? probe.processId() : 0;
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0) {
            return {QString::fromUtf8(probe.readAllStandardError()), -1};
        }
        const QString output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        hv::test::spinFor(100);
        m_audit += m_server.readAllStandardError();
        const QByteArray connected = "connected from local host ( uid=" + QByteArray::number(getuid()) + " gid=" +
                                     QByteArray::number(getgid()) + " pid=" + QByteArray::number(pid) +
                                     " )";
        return {output, int(m_audit.count(connected))};
    }

private:
    QByteArray m_display;
    QProcess m_server;
    QByteArray m_audit;
};

TEST(IdleTime, X11ServerCountsIdleSecondsOverQtsConnection) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    const auto [output, connections] = server.probe();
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
    EXPECT_EQ(server.probe().first, "unavailable: the X server has no screen saver extension");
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
