#include "Platform/DesktopAppearance.h"
#include "Platform/SystemLog.h"
#include "support/CoroutineTest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using hv::PortalDesktopAppearance;
using Scheme = hv::DesktopAppearance::ColorScheme;

namespace {

const QString portalService = "org.freedesktop.portal.Desktop";
const QString portalPath = "/org/freedesktop/portal/desktop";
const QString settingsInterface = "org.freedesktop.portal.Settings";

// Answers Read the way the desktop portal does, from a thread of its own, so that the blocking first read
// of the main thread gets its reply.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<uint> scheme{0};
    std::atomic<bool> wrappedTwice{true};

public slots:
    QDBusVariant Read(const QString &group, const QString &key) {
        if (group != "org.freedesktop.appearance" || key != "color-scheme") {
            return QDBusVariant(QString());
        }
        const QDBusVariant value(scheme.load());
        return wrappedTwice ? QDBusVariant(QVariant::fromValue(value)) : value;
    }
};

// What the appearance tells the system log.
struct ReasonLog final : hv::SystemLog {
    QStringList entries;
    void write(Type, const QString &entry) override { entries << entry; }
};

// A private message bus for one test, so that no test talks to the desktop's own bus.
class DesktopAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is needed (scripts/setup installs it)";
        QFile config(folder.path() + "/bus.conf");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QString(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                         .arg(folder.path())
                         .toUtf8());
        config.close();
        bus.start(daemon, {"--nofork", "--print-address", "--config-file=" + config.fileName()});
        ASSERT_TRUE(bus.waitForStarted());
        ASSERT_TRUE(hv::test::spinUntil([&] { return bus.canReadLine() || bus.state() != QProcess::Running; }));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        portalThread.start();
        portal.moveToThread(&portalThread);
    }

    void TearDown() override {
        for (const QString &name : std::as_const(connectionNames)) {
            QDBusConnection::disconnectFromBus(name);
        }
        portalThread.quit();
        portalThread.wait();
        bus.terminate();
        bus.waitForFinished();
    }

    QDBusConnection connect(const QString &name) {
        connectionNames << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QDBusConnection startPortal(QObject *object) {
        QDBusConnection connection = connect("portal");
        EXPECT_TRUE(connection.registerObject(portalPath, object, QDBusConnection::ExportAllSlots));
        // The bus lets go of a name a closed connection owned in its own time: a portal started again right after
        // one has stopped may find the name still held for a moment.
        EXPECT_TRUE(hv::test::spinUntil([&] { return connection.registerService(portalService); }));
        return connection;
    }

    static void sendChange(QDBusConnection &connection, const QString &key, uint scheme) {
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, "SettingChanged");
        signal << "org.freedesktop.appearance" << key << QVariant::fromValue(QDBusVariant(scheme));
        ASSERT_TRUE(connection.send(signal));
    }

    QTemporaryDir folder;
    QProcess bus;
    QString address;
    QStringList connectionNames;
    QThread portalThread;
    FakePortal portal;
};

} // namespace

TEST_F(DesktopAppearanceTest, ReadsTheSchemeOnceAndFollowsThePortalsChanges) {
    for (const bool wrappedTwice : {true, false}) {
        SCOPED_TRACE(wrappedTwice ? "wrapped twice" : "wrapped once");
        portal.scheme = 1;
        portal.wrappedTwice = wrappedTwice;
        QDBusConnection portalConnection = startPortal(&portal);
        PortalDesktopAppearance appearance(connect("client"));
        EXPECT_TRUE(appearance.hasPortal());
        EXPECT_EQ(appearance.colorScheme(), Scheme::preferDark);
        EXPECT_TRUE(appearance.prefersDark());

        QSignalSpy changes(&appearance, &hv::DesktopAppearance::colorSchemeChanged);
        sendChange(portalConnection, "contrast", 2);
        sendChange(portalConnection, "color-scheme", 2);
        ASSERT_TRUE(hv::test::spinUntil([&] { return appearance.colorScheme() == Scheme::preferLight; }));
        EXPECT_EQ(changes.count(), 1);
        sendChange(portalConnection, "color-scheme", 7); // a value of no scheme
        ASSERT_TRUE(hv::test::spinUntil([&] { return appearance.colorScheme() == Scheme::noPreference; }));

        QDBusConnection::disconnectFromBus("client");
        QDBusConnection::disconnectFromBus("portal");
        connectionNames.clear();
    }
}

TEST_F(DesktopAppearanceTest, ChangesFromAnotherSenderAreIgnored) {
    portal.scheme = 2;
    QDBusConnection portalConnection = startPortal(&portal);
    PortalDesktopAppearance appearance(connect("client"));
    ASSERT_EQ(appearance.colorScheme(), Scheme::preferLight);

    QDBusConnection impostor = connect("impostor");
    sendChange(impostor, "color-scheme", 1);
    hv::test::spinFor(300);
    EXPECT_EQ(appearance.colorScheme(), Scheme::preferLight);

    sendChange(portalConnection, "color-scheme", 1);
    EXPECT_TRUE(hv::test::spinUntil([&] { return appearance.prefersDark(); }));
}

// The bus answers at once that nobody owns the portal's name, and a missing bus is known without asking: the
// reasons logged tell either from a read that ran out of time, and the desktop's own settings decide.
TEST_F(DesktopAppearanceTest, WithoutAPortalTheDesktopsOwnSettingsDecide) {
    ReasonLog log;
    hv::SystemLog::setInstance(&log);
    const auto uninstall = qScopeGuard([] { hv::SystemLog::setInstance(nullptr); });
    const auto dark = [] { return Scheme::preferDark; };
    const PortalDesktopAppearance appearance(connect("client"), nullptr, dark);
    EXPECT_FALSE(appearance.hasPortal());
    EXPECT_EQ(appearance.colorScheme(), Scheme::preferDark);
    EXPECT_TRUE(log.entries.join(u'\n').contains("org.freedesktop.DBus.Error.ServiceUnknown"))
        << log.entries.join(u'\n').toStdString();

    const PortalDesktopAppearance withoutBus(QDBusConnection::connectToBus("unix:path=/nonexistent", "nowhere"),
                                             nullptr, dark);
    connectionNames << "nowhere";
    EXPECT_FALSE(withoutBus.hasPortal());
    EXPECT_TRUE(withoutBus.prefersDark());
    EXPECT_TRUE(log.entries.last().startsWith("No session bus")) << log.entries.last().toStdString();
}

// The portal is activated by the first call on a desktop's start, and answers after the read has given up: its
// answer still sets the scheme when it comes, and its changes go on applying.
TEST_F(DesktopAppearanceTest, APortalThatAnswersLateStillSetsTheScheme) {
    // Served by the main thread, which the first read blocks: the reply cannot come in time.
    FakePortal late;
    late.scheme = 1;
    QDBusConnection portalConnection = startPortal(&late);
    ReasonLog log;
    hv::SystemLog::setInstance(&log);
    const auto uninstall = qScopeGuard([] { hv::SystemLog::setInstance(nullptr); });
    QElapsedTimer timer;
    timer.start();
    PortalDesktopAppearance appearance(connect("client"), nullptr, [] { return Scheme::preferLight; });
    EXPECT_GE(timer.elapsed(), PortalDesktopAppearance::readTimeoutMs / 2);
    // Given up by the read's own limit, whatever the machine's load made of the time.
    EXPECT_TRUE(log.entries.join(u'\n').contains("org.freedesktop.DBus.Error.NoReply"))
        << log.entries.join(u'\n').toStdString();
    EXPECT_EQ(appearance.colorScheme(), Scheme::preferLight) << "the desktop's settings stand in meanwhile";

    QSignalSpy changes(&appearance, &hv::DesktopAppearance::colorSchemeChanged);
    ASSERT_TRUE(hv::test::spinUntil([&] { return appearance.prefersDark(); }, 10000));
    EXPECT_TRUE(appearance.hasPortal());
    EXPECT_EQ(changes.count(), 1);
    sendChange(portalConnection, "color-scheme", 2);
    EXPECT_TRUE(hv::test::spinUntil([&] { return appearance.colorScheme() == Scheme::preferLight; }));
}

TEST(DesktopAppearance, TheDesktopsSettingsAreAskedInOrder) {
    struct Case {
        const char *name;
        hv::GtkAppearanceHints hints;
        Scheme expected;
    };
    const Case cases[] = {
        {"dark scheme over a light theme", {"prefer-dark", "Adwaita", ""}, Scheme::preferDark},
        {"light scheme over a dark theme", {"prefer-light", "Adwaita-dark", "Adwaita:dark"}, Scheme::preferLight},
        {"no scheme, a dark theme name", {"default", "Arc-Dark", ""}, Scheme::preferDark},
        {"no settings, the variable's variant", {std::nullopt, std::nullopt, "Adwaita:dark"}, Scheme::preferDark},
        {"no settings, a dark theme in the variable", {std::nullopt, std::nullopt, "Breeze-dark"}, Scheme::preferDark},
        {"a theme only called dark", {"default", "Darkness", "Darkroom"}, Scheme::noPreference},
        {"nothing at all", {std::nullopt, std::nullopt, ""}, Scheme::noPreference},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hv::colorSchemeOf(c.hints), c.expected) << c.name;
    }
}

// The settings are GIO's: a schema of the test's own, in a settings file the test writes.
TEST(DesktopAppearance, TheGnomeInterfaceSettingsAreReadThroughGio) {
    const QString compiler = QStandardPaths::findExecutable("glib-compile-schemas");
    if (compiler.isEmpty()) {
        GTEST_SKIP() << "glib-compile-schemas is needed (libglib2.0-bin)";
    }
    QTemporaryDir folder;
    QFile schema(folder.filePath("org.gnome.desktop.interface.gschema.xml"));
    ASSERT_TRUE(schema.open(QIODevice::WriteOnly));
    schema.write(R"(<schemalist>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="color-scheme" type="s"><default>'default'</default></key>
    <key name="gtk-theme" type="s"><default>'Adwaita'</default></key>
  </schema>
</schemalist>
)");
    schema.close();
    ASSERT_EQ(QProcess::execute(compiler, {folder.path()}), 0);
    // The keyfile backend keeps its file in the user's configuration folder, which the test main made.
    const QString settingsFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/glib-2.0/settings";
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    QFile keyfile(settingsFolder + "/keyfile");
    ASSERT_TRUE(keyfile.open(QIODevice::WriteOnly));
    keyfile.write("[org/gnome/desktop/interface]\ngtk-theme='Adwaita-dark'\n");
    keyfile.close();
    // GIO chooses its schemas and its backend once per process; nothing else in these tests asks it.
    qputenv("GSETTINGS_SCHEMA_DIR", folder.path().toUtf8());
    qputenv("GSETTINGS_BACKEND", "keyfile");
    const std::optional<QByteArray> theme =
        qEnvironmentVariableIsSet("GTK_THEME") ? std::optional(qgetenv("GTK_THEME")) : std::nullopt;
    qunsetenv("GTK_THEME");
    const auto restore = qScopeGuard([&] { theme ? qputenv("GTK_THEME", *theme) : qunsetenv("GTK_THEME"); });
    const hv::GtkAppearanceHints hints = hv::readGtkAppearanceHints();
    EXPECT_EQ(hints.colorScheme, QString("default"));
    EXPECT_EQ(hints.gtkTheme, QString("Adwaita-dark"));
    EXPECT_EQ(hv::desktopSettingsColorScheme(), Scheme::preferDark);
}

TEST(DesktopAppearance, AnInstalledAppearanceStandsInForThePortal) {
    hv::FixedDesktopAppearance fixed(Scheme::preferDark);
    hv::DesktopAppearance::setInstance(&fixed);
    EXPECT_EQ(&hv::DesktopAppearance::instance(), &fixed);
    QSignalSpy changes(&fixed, &hv::DesktopAppearance::colorSchemeChanged);
    fixed.setColorScheme(Scheme::preferLight);
    EXPECT_EQ(changes.count(), 1);
    hv::DesktopAppearance::setInstance(nullptr);
    EXPECT_NE(&hv::DesktopAppearance::instance(), &fixed);
}

#include "DesktopAppearanceTests.moc"
