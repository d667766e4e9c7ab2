#include "Platform/SecretServiceKeychain.h"

#include "support/CoroutineTest.h"

#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString schemaName = QStringLiteral("norvo.HourvaneDesktop.Tests");
const QString account = QStringLiteral("CurrentUserToken");

// Whether any file below the test's home folder holds the text.
bool homeHolds(const QByteArray &text) {
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) {
            return true;
        }
    }
    return false;
}

// Keeps values for the session and reports why, once.
void expectSessionOnly(hv::Keychain &keychain, const QString &reason) {
    EXPECT_FALSE(keychain.isPersistent());
    const auto notice = keychain.takeSessionOnlyNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(reason)) << notice->toStdString();
    EXPECT_FALSE(keychain.takeSessionOnlyNotice());

    EXPECT_TRUE(keychain.setPassword(QStringLiteral("fixture-value-2"), account));
    EXPECT_EQ(keychain.password(account), QStringLiteral("fixture-value-2"));
    EXPECT_FALSE(homeHolds("fixture-value-2"));
    EXPECT_TRUE(keychain.removePassword(account));
    EXPECT_EQ(keychain.password(account), std::nullopt);
    EXPECT_TRUE(keychain.removePassword(account));
}

// A bus of the test's own, with no services to start: nothing the machine has installed answers on it.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        ASSERT_TRUE(m_folder.isValid());
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                                  "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_folder.path())
                       .toUtf8());
        file.close();
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(hv::test::spinUntil([&] { return m_daemon.canReadLine(); }, 10000));
        m_address = m_daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
    }
    void TearDown() override {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QDBusConnection::disconnectFromBus(QStringLiteral("secrets"));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QByteArray m_address;
};

} // namespace

TEST(SecretServiceKeychain, WithoutASessionBusValuesLiveInMemoryOnly) {
    // Neither an address, nor a socket in the runtime folder, nor a display to start a bus for.
    ASSERT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const auto restore = qScopeGuard([&] {
        if (!display.isNull()) {
            qputenv("DISPLAY", display);
        }
    });

    hv::SecretServiceKeychain keychain(schemaName, QStringLiteral("Tests"));
    EXPECT_EQ(keychain.password(account), std::nullopt);
    expectSessionOnly(keychain, QStringLiteral("no session bus"));
}

TEST_F(PrivateBus, ABusWithoutASecretServiceKeepsValuesInMemory) {
    hv::SecretServiceKeychain keychain(schemaName, QStringLiteral("Tests"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(keychain.setPassword(QStringLiteral("fixture-value-1"), account));
    EXPECT_LT(timer.elapsed(), hv::SecretServiceKeychain::defaultTimeout.count());
    EXPECT_EQ(keychain.password(account), QStringLiteral("fixture-value-1"));
    expectSessionOnly(keychain, QStringLiteral("did not store"));
}

TEST_F(PrivateBus, AServiceThatDoesNotAnswerIsGivenUpOnInTime) {
    // The name is owned by an object of this thread, which cannot answer while the call waits.
    QObject silent;
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(m_address), QStringLiteral("secrets"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/secrets"), &silent,
                                       QDBusConnection::ExportAllContents));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.secrets")));

    // Long enough that a later call which waited again could not pass for one that did not, on a loaded machine.
    hv::SecretServiceKeychain keychain(schemaName, QStringLiteral("Tests"), std::chrono::milliseconds(1500));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(keychain.password(account), std::nullopt);
    EXPECT_GE(timer.elapsed(), 1450);
    EXPECT_LT(timer.elapsed(), 10000);

    // Given up for the rest of the session: no later call waits.
    timer.restart();
    EXPECT_TRUE(keychain.setPassword(QStringLiteral("fixture-value-3"), account));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(keychain.password(account), QStringLiteral("fixture-value-3"));
    EXPECT_TRUE(keychain.removePassword(account));
    expectSessionOnly(keychain, QStringLiteral("no answer within 1500 ms"));
}

TEST(SecretServiceKeychain, ABusThatNeverAnswersIsGivenUpOnInTime) {
    // A socket that takes connections and says nothing, not even to the handshake.
    QTemporaryDir folder;
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(folder.filePath(QStringLiteral("bus"))));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + mute.fullServerName().toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); });

    hv::SecretServiceKeychain keychain(schemaName, QStringLiteral("Tests"), std::chrono::milliseconds(300));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(keychain.password(account), std::nullopt);
    EXPECT_LT(timer.elapsed(), 10000);
    expectSessionOnly(keychain, QStringLiteral("no session bus (no answer within 300 ms)"));
}
