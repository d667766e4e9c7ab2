#include "KeyringPrompter.h"
#include "Platform/SecretServiceKeychain.h"

#include "support/CoroutineTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using hv::test::await;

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

    EXPECT_TRUE(await(keychain.setPassword(QStringLiteral("fixture-value-2"), account)));
    EXPECT_EQ(await(keychain.password(account)).value, QStringLiteral("fixture-value-2"));
    EXPECT_FALSE(homeHolds("fixture-value-2"));
    EXPECT_TRUE(await(keychain.removePassword(account)));
    EXPECT_EQ(await(keychain.password(account)).value, std::nullopt);
    EXPECT_TRUE(await(keychain.removePassword(account)));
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
    EXPECT_EQ(await(keychain.password(account)).value, std::nullopt);
    expectSessionOnly(keychain, QStringLiteral("no session bus"));
}

TEST_F(PrivateBus, ABusWithoutASecretServiceKeepsValuesInMemory) {
    hv::SecretServiceKeychain keychain(schemaName, QStringLiteral("Tests"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(await(keychain.setPassword(QStringLiteral("fixture-value-1"), account)));
    EXPECT_LT(timer.elapsed(), hv::SecretServiceKeychain::defaultBusTimeout.count());
    EXPECT_EQ(await(keychain.password(account)).value, QStringLiteral("fixture-value-1"));
    expectSessionOnly(keychain, QStringLiteral("no Secret Service"));
}

// Takes every call and never answers, like a service that hangs.
class SilentObject : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

TEST_F(PrivateBus, AServiceThatDoesNotAnswerLeavesTheMainLoopTurning) {
    SilentObject silent;
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(m_address), QStringLiteral("secrets"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(
        service.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &silent, QDBusConnection::SubPath));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.secrets")));

    auto keychain = std::make_unique<hv::SecretServiceKeychain>(schemaName, QStringLiteral("Tests"));
    std::optional<hv::Keychain::Read> read;
    auto reading = hv::test::resultInto(keychain->password(account), read);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    hv::test::spinFor(1000);
    EXPECT_FALSE(read);
    EXPECT_GE(ticks, 10);

    // A keychain that goes ends its waiting calls: the caller resumes, with nothing read.
    keychain.reset();
    ASSERT_TRUE(hv::test::spinUntil([&] { return read.has_value(); }));
    EXPECT_EQ(read->value, std::nullopt);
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
    EXPECT_EQ(await(keychain.password(account)).value, std::nullopt);
    EXPECT_LT(timer.elapsed(), 3000);
    expectSessionOnly(keychain, QStringLiteral("no session bus (no answer within 300 ms)"));
}

namespace {

// A real keyring daemon on a bus of the test's own, whose default collection has a password and is locked
// once the test has stored what it needs.
class GnomeKeyring : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "gnome-keyring-daemon is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(m_bus.start()) << m_bus.error().toStdString();
        m_client = m_bus.connect(QStringLiteral("keyring-client"));
        ASSERT_TRUE(m_client.isConnected());
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress().toUtf8());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_daemon.setProcessEnvironment(environment);
        m_daemonPath = daemon;
        startDaemon();
        createDefaultCollection();
        hv::Keychain::setReport([this](const QString &text) { m_reports << text; });
    }
    void TearDown() override {
        hv::Keychain::setReport({});
        m_keychain.reset();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_bus.stop();
    }

    QString busAddress() const { return m_bus.address(); }

    // Without --unlock, as a login that did not unlock the keyring leaves it: the daemon loads the keyring's
    // file locked.
    void startDaemon() {
        m_daemon.start(m_daemonPath, {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(hv::test::spinUntil([&] {
            return m_client.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        }));
    }
    void restartDaemon() {
        m_daemon.terminate();
        m_daemon.waitForFinished();
        ASSERT_TRUE(hv::test::spinUntil([&] {
            return !m_client.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        }));
        startDaemon();
    }

    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path, interface, method);
        message.setArguments(arguments);
        return m_client.call(message);
    }

    // A collection with a password of its own, made without a prompt, as the default one.
    void createDefaultCollection() {
        const QString service = QStringLiteral("/org/freedesktop/secrets");
        const QDBusMessage session =
            call(service, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
                 {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        ASSERT_EQ(session.type(), QDBusMessage::ReplyMessage) << session.errorMessage().toStdString();
        m_session = session.arguments().at(1).value<QDBusObjectPath>();
        const QDBusMessage created =
            call(service, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                 QStringLiteral("CreateWithMasterPassword"),
                 {QVariant::fromValue(QVariantMap{
                      {QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Tests")}}),
                  masterPassword()});
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        m_collection = created.arguments().at(0).value<QDBusObjectPath>();
        const QDBusMessage alias =
            call(service, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SetAlias"),
                 {QStringLiteral("default"), QVariant::fromValue(m_collection)});
        ASSERT_EQ(alias.type(), QDBusMessage::ReplyMessage) << alias.errorMessage().toStdString();
    }

    QVariant masterPassword() const {
        QDBusArgument master;
        master.beginStructure();
        master << m_session << QByteArray() << QByteArray("keyring-password") << QStringLiteral("text/plain");
        master.endStructure();
        return QVariant::fromValue(master);
    }

    // Unlocks as the user's password at the prompt would.
    void unlockWithPassword() {
        const QDBusMessage unlocked =
            call(QStringLiteral("/org/freedesktop/secrets"),
                 QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                 QStringLiteral("UnlockWithMasterPassword"), {QVariant::fromValue(m_collection), masterPassword()});
        ASSERT_EQ(unlocked.type(), QDBusMessage::ReplyMessage) << unlocked.errorMessage().toStdString();
    }

    void lock() {
        const QDBusMessage locked =
            call(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
                 QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{m_collection})});
        ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();
    }

    bool collectionLocked() {
        QDBusMessage get =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), m_collection.path(),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
        return m_client.call(get).arguments().value(0).value<QDBusVariant>().variant().toBool();
    }

    // A prompter on the bus, as the desktop has one, that the daemon asks to show its unlock prompt.
    hv::test::KeyringPrompter &servePrompts() {
        m_prompter = std::make_unique<hv::test::KeyringPrompter>();
        QDBusConnection prompterBus = m_bus.connect(QStringLiteral("prompter"));
        EXPECT_TRUE(prompterBus.registerObject(QStringLiteral("/org/gnome/keyring/Prompter"), m_prompter.get(),
                                               QDBusConnection::ExportScriptableSlots));
        EXPECT_TRUE(prompterBus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter")));
        return *m_prompter;
    }

    hv::SecretServiceKeychain &keychain() {
        if (!m_keychain) {
            m_keychain = std::make_unique<hv::SecretServiceKeychain>(schemaName, QStringLiteral("Tests"));
        }
        return *m_keychain;
    }

    hv::test::PrivateBus m_bus;
    QDBusObjectPath m_session;
    QDBusConnection m_client{QString()};
    QTemporaryDir m_home;
    QProcess m_daemon;
    QString m_daemonPath;
    QDBusObjectPath m_collection;
    std::unique_ptr<hv::SecretServiceKeychain> m_keychain;
    std::unique_ptr<hv::test::KeyringPrompter> m_prompter;
    QStringList m_reports;
};

} // namespace

TEST_F(GnomeKeyring, AFailedUnlockIsLockedNotNothingStored) {
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    lock();

    // No prompter answers on this bus, so the daemon's unlock prompt fails at once.
    const hv::Keychain::Read read = await(keychain().password(account));
    EXPECT_TRUE(read.locked);
    EXPECT_EQ(read.value, std::nullopt);
    EXPECT_FALSE(await(keychain().removePassword(account)));
    EXPECT_TRUE(keychain().isPersistent());
    // The removal waits for the unlock as the read did, unless the locked keyring's search came back empty; then it
    // cannot confirm the removal, which is as much a failure.
    const auto said = [this](const QString &text) { return m_reports.filter(text).size(); };
    const qsizetype unconfirmed = said(QStringLiteral("the removal cannot be confirmed"));
    EXPECT_EQ(said(QStringLiteral("waiting for the keyring to be unlocked")) + unconfirmed, 2);
    EXPECT_EQ(said(QStringLiteral("the keyring stayed locked")) + unconfirmed, 2);

    // Still stored: once the keyring is unlocked, the same value comes back, and a removal goes through.
    unlockWithPassword();
    EXPECT_EQ(await(keychain().password(account)).value, QStringLiteral("fixture-token"));
    EXPECT_TRUE(await(keychain().removePassword(account)));
    EXPECT_EQ(await(keychain().password(account)).value, std::nullopt);
    EXPECT_TRUE(keychain().isPersistent());
}

// The start reads the credentials ahead on a thread while it builds the window. Each text found comes once; one
// written since, or not found, comes from the service as ever.
TEST_F(GnomeKeyring, AReadAheadHandsOutWhatItFoundOnceAndLeavesTheRestToTheService) {
    const QString refresh = QStringLiteral("CurrentUserRefreshToken");
    const QString user = QStringLiteral("CurrentUserId");
    const QString missing = QStringLiteral("Missing");
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-refresh"), refresh)));
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-user"), user)));

    hv::SecretServiceKeychain reader(schemaName, QStringLiteral("Tests"));
    reader.readAhead({account, refresh, user, missing});
    ASSERT_TRUE(await(reader.setPassword(QStringLiteral("rewritten-user"), user)));
    EXPECT_EQ(await(reader.password(account)).value, QStringLiteral("fixture-token"));
    EXPECT_EQ(await(reader.password(user)).value, QStringLiteral("rewritten-user"));

    // With the service gone, only what was read ahead still comes, and only once.
    m_daemon.terminate();
    m_daemon.waitForFinished();
    EXPECT_EQ(await(reader.password(refresh)).value, QStringLiteral("fixture-refresh"));
    EXPECT_EQ(await(reader.password(refresh)).value, std::nullopt);
    EXPECT_EQ(await(reader.password(missing)).value, std::nullopt);
}

// A keychain may go while its read ahead runs and a read waits for it: the read resumes with nothing, touching none
// of it, and the next keychain of the process reads the service as ever.
TEST_F(GnomeKeyring, AKeychainThatGoesWhileItReadsAheadLeavesTheNextOneWorking) {
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    auto reader = std::make_unique<hv::SecretServiceKeychain>(schemaName, QStringLiteral("Tests"));
    reader->readAhead({account});
    QCoro::Task<hv::Keychain::Read> waiting = reader->password(account);
    reader.reset();
    EXPECT_EQ(await(std::move(waiting)).value, std::nullopt);

    hv::SecretServiceKeychain next(schemaName, QStringLiteral("Tests"));
    EXPECT_EQ(await(next.password(account)).value, QStringLiteral("fixture-token"));
    EXPECT_TRUE(next.isPersistent());
}

// A locked keyring is never read ahead: the read asks for the unlock as it would without it.
TEST_F(GnomeKeyring, AReadAheadOfALockedKeyringLeavesTheUnlockToTheRead) {
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    lock();
    hv::SecretServiceKeychain reader(schemaName, QStringLiteral("Tests"));
    reader.readAhead({account});
    const hv::Keychain::Read read = await(reader.password(account));
    EXPECT_TRUE(read.locked);
    EXPECT_EQ(read.value, std::nullopt);
    unlockWithPassword();
    EXPECT_EQ(await(reader.password(account)).value, QStringLiteral("fixture-token"));
}

// A keyring the daemon loaded from its file while locked cannot match the items' schema, and answers a search with
// nothing: the read unlocks it and searches again, and says so when it stays locked, read ahead or not.
TEST_F(GnomeKeyring, AKeyringLoadedLockedIsUnlockedBeforeItsEmptyAnswerCounts) {
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    m_keychain.reset();
    restartDaemon();
    ASSERT_TRUE(collectionLocked());

    for (const bool readAhead : {false, true}) {
        m_reports.clear();
        hv::SecretServiceKeychain reader(schemaName, QStringLiteral("Tests"));
        if (readAhead) {
            reader.readAhead({account});
        }
        // No prompter answers yet, so the daemon's unlock prompt fails at once.
        const hv::Keychain::Read read = await(reader.password(account));
        EXPECT_TRUE(read.locked) << readAhead;
        EXPECT_EQ(read.value, std::nullopt) << readAhead;
        EXPECT_EQ(m_reports.filter(QStringLiteral("keyring locked")).size(), 1) << readAhead;
        EXPECT_TRUE(reader.isPersistent()) << readAhead;
    }

    hv::test::KeyringPrompter &prompter = servePrompts();
    hv::SecretServiceKeychain reader(schemaName, QStringLiteral("Tests"));
    std::optional<hv::Keychain::Read> read;
    auto reading = hv::test::resultInto(reader.password(account), read);
    ASSERT_TRUE(hv::test::spinUntil([&] { return prompter.shown == 1; }, 10000));
    prompter.answer("keyring-password");
    ASSERT_TRUE(hv::test::spinUntil([&] { return read.has_value(); }, 10000));
    EXPECT_FALSE(read->locked);
    EXPECT_EQ(read->value, QStringLiteral("fixture-token"));
    EXPECT_FALSE(collectionLocked());
}

TEST_F(GnomeKeyring, ARemovalThatALockedKeyringCannotConfirmFails) {
    // A locked keyring's search can come back empty while it still holds the item: only an unlocked keyring's
    // empty answer means that nothing is stored.
    const QString missing = QStringLiteral("never-stored");
    lock();
    EXPECT_FALSE(await(keychain().removePassword(missing)));
    EXPECT_EQ(m_reports.filter(QStringLiteral("the removal cannot be confirmed")).size(), 1);

    unlockWithPassword();
    EXPECT_TRUE(await(keychain().removePassword(missing)));
}

TEST_F(GnomeKeyring, AnOpenUnlockPromptIsWaitedForWithTheMainLoopTurning) {
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    lock();
    hv::test::KeyringPrompter &prompter = servePrompts();

    std::optional<hv::Keychain::Read> read;
    auto reading = hv::test::resultInto(keychain().password(account), read);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    // Longer than any deadline a call to the service could have: a person typing a password takes time.
    hv::test::spinFor(6500);
    EXPECT_EQ(prompter.shown, 1);
    EXPECT_FALSE(read);
    EXPECT_GE(ticks, 50);
    EXPECT_EQ(m_reports.filter(QStringLiteral("waiting for the keyring to be unlocked")).size(), 1);

    // The user closes the prompt without an answer: locked, and the value is still there.
    prompter.dismiss();
    ASSERT_TRUE(hv::test::spinUntil([&] { return read.has_value(); }, 10000));
    EXPECT_TRUE(read->locked);
    EXPECT_EQ(read->value, std::nullopt);
    EXPECT_TRUE(collectionLocked());
    EXPECT_EQ(m_reports.filter(QStringLiteral("the keyring stayed locked")).size(), 1);
    unlockWithPassword();
    EXPECT_EQ(await(keychain().password(account)).value, QStringLiteral("fixture-token"));
}

TEST_F(GnomeKeyring, AnAnsweredUnlockPromptReadsTheStoredValue) {
    ASSERT_TRUE(await(keychain().setPassword(QStringLiteral("fixture-token"), account)));
    lock();
    hv::test::KeyringPrompter &prompter = servePrompts();

    std::optional<hv::Keychain::Read> read;
    auto reading = hv::test::resultInto(keychain().password(account), read);
    ASSERT_TRUE(hv::test::spinUntil([&] { return prompter.shown == 1; }, 10000));
    hv::test::spinFor(300);
    EXPECT_FALSE(read);

    // The user types the keyring's password: the read goes on with the value, and the prompt is closed.
    prompter.answer("keyring-password");
    ASSERT_TRUE(hv::test::spinUntil([&] { return read.has_value(); }, 10000));
    EXPECT_FALSE(read->locked);
    EXPECT_EQ(read->value, QStringLiteral("fixture-token"));
    EXPECT_FALSE(collectionLocked());
    EXPECT_TRUE(hv::test::spinUntil([&] { return prompter.done == 1; }, 5000));
    EXPECT_EQ(prompter.shown, 1);
    EXPECT_TRUE(m_reports.filter(QStringLiteral("stayed locked")).isEmpty());
}
