#include "Platform/AccessibilityTrust.h"
#include "Platform/DisplaySession.h"
#include "Platform/IdleTime.h"
#include "Platform/MutterIdleTime.h"
#include "Platform/X11IdleTime.h"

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
    EXPECT_FALSE(hv::SessionAccessibilityTrust().isTrusted(true));

    // An X11 session whose server is gone is no source either.
    environment.set("DISPLAY", freeDisplay());
    EXPECT_EQ(hv::X11IdleTime::open(), nullptr);
    const auto gone = hv::IdleTime::forCurrentSession();
    EXPECT_FALSE(gone->isAvailable());
    EXPECT_EQ(gone->idleTime(), std::nullopt);
}

TEST(IdleTime, X11ServerCountsIdleSeconds) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const QByteArray display = freeDisplay();
    QProcess server;
    server.start(xvfb, {QString::fromLatin1(display), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("320x240x24")});
    ASSERT_TRUE(server.waitForStarted());

    ScopedEnvironment environment;
    environment.clearSession();
    environment.set("DISPLAY", display);
    std::unique_ptr<hv::X11IdleTime> idle;
    ASSERT_TRUE(hv::test::spinUntil([&] { return (idle = hv::X11IdleTime::open()) != nullptr; }, 10000));

    const auto first = idle->idleTime();
    ASSERT_TRUE(first);
    hv::test::spinFor(1200);
    const auto later = idle->idleTime();
    ASSERT_TRUE(later);
    EXPECT_GT(*later - *first, 1.0);
    EXPECT_LT(*later - *first, 3.0);

    EXPECT_TRUE(hv::IdleTime::forCurrentSession()->isAvailable());
    EXPECT_TRUE(hv::SessionAccessibilityTrust().isTrusted(false));

    idle.reset();
    server.terminate();
    server.waitForFinished();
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
