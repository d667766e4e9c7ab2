#include "Data/DataProvider.h"
#include "Networking/NetworkManager.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/ServerConfigurationManager.h"
#include "Platform/Keychain.h"
#include "Storage/CoreDataDBAdapter.h"
#include "TestPaths.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace hv::test {
namespace {

const QString demoEmail = QStringLiteral("demo@hourvane.localhost");

// The program as scripts/run starts it, in a process of its own over a data folder of the test's.
class LocalServiceProgram {
public:
    // Without a port, as scripts/run starts it.
    explicit LocalServiceProgram(const QString &dataFolder, std::optional<int> port = 0) {
        m_process.setProgram(QStringLiteral(HV_LOCAL_SERVICE));
        QStringList arguments{QStringLiteral("--data-dir"), dataFolder};
        if (port) {
            arguments += {QStringLiteral("--port"), QString::number(*port)};
        }
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~LocalServiceProgram() { stop(); }

    // The first match of the pattern's group in what the program printed, waiting for it.
    QString awaitLine(const QString &pattern) {
        const QRegularExpression expression(pattern);
        QString found;
        spinUntil([&] {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            const auto match = expression.match(m_output);
            if (match.hasMatch()) {
                found = match.captured(1);
            }
            return match.hasMatch() || m_process.state() == QProcess::NotRunning;
        });
        return found;
    }

    QString output() const { return m_output; }

    int stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(30000);
        }
        return m_process.exitCode();
    }

    // The exit status once the program ended by itself; nothing while it runs on.
    std::optional<int> awaitExit() {
        if (!m_process.waitForFinished(30000)) {
            return std::nullopt;
        }
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_process.exitCode();
    }

private:
    QProcess m_process;
    QString m_output;
};

// The client's side of the first start: the sign-in by e-mail code with the code from the program's output, the
// workspaces and the user, then the provider's boot over a store of its own.
class LocalServiceSession : public ::testing::Test {
protected:
    void SetUp() override { Keychain::setInstance(&keychain); }
    void TearDown() override {
        provider.reset();
        Keychain::setInstance(nullptr);
    }

    void signInAndBoot(LocalServiceProgram &program) {
        auto client = std::make_unique<NetworkManager>();
        client->setReachability(&reachability);
        await(client->boot());
        await(client->sendVerificationCode(demoEmail, std::nullopt, std::nullopt));
        const QString code = program.awaitLine(QStringLiteral("Sign-in code for demo@hourvane\\.localhost: (\\d{6})"));
        ASSERT_FALSE(code.isEmpty()) << program.output().toStdString();
        const AuthResponse response = await(client->validateVerificationCode(demoEmail, code, std::nullopt));
        const auto access = response.accessPayload();
        ASSERT_TRUE(access);
        EXPECT_EQ(access->user.email, demoEmail);
        const QList<Workspace> workspaces = await(client->getWorkspaces(access->token));
        ASSERT_EQ(workspaces.size(), 5);
        const User user = await(client->getUser(access->user.id, access->token));
        defaults = std::make_unique<UserDefaults>(home.filePath(QStringLiteral("defaults-%1.cbor").arg(++serial)));
        provider = std::make_unique<DataProvider>(
            AuthInfo(*access), std::move(client),
            std::make_unique<CoreDataDBAdapter>(QStringLiteral("local-service-%1").arg(serial)), user,
            workspaces.first(), &reachability, *defaults);
        await(provider->boot());
    }

    MemoryKeychain keychain;
    FakeNetworkMonitor *monitor = new FakeNetworkMonitor();
    ReachabilityManager reachability{std::unique_ptr<NetworkMonitor>(monitor)};
    QTemporaryDir home;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<DataProvider> provider;
    int serial = 0;
};

TEST_F(LocalServiceSession, TheClientSignsInByCodeAndBootsIntoTheSeededEntriesWhichOutliveARestart) {
    const QString data = home.filePath(QStringLiteral("service"));
    QString entryId;
    QString url;
    {
        LocalServiceProgram program(data);
        url = program.awaitLine(QStringLiteral("Serving on (http://127\\.0\\.0\\.1:\\d+)"));
        ASSERT_FALSE(url.isEmpty()) << program.output().toStdString();
        const QString keyFile = program.awaitLine(QStringLiteral("Request-signing key: (\\S+)"));
        EXPECT_TRUE(program.output().contains(QStringLiteral("(seeded)")));
        // As scripts/run hands them to the client; both are read once, on first use.
        qputenv("HOURVANE_FRONTEND_URL", url.toUtf8());
        qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE", keyFile.toUtf8());
        ASSERT_EQ(ServerConfigurationManager::frontendURL(), url);

        ASSERT_NO_FATAL_FAILURE(signInAndBoot(program));
        const QList<TimeEntry> entries = provider->storedTimeEntries(1);
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_TRUE(std::all_of(entries.cbegin(), entries.cend(), [](const TimeEntry &entry) {
            return entry.projectId.has_value() && entry.end.has_value();
        }));

        TimeEntry entry;
        entry.workspaceId = provider->workspace().id;
        entry.start = QDateTime::currentDateTimeUtc().addSecs(-1800);
        entry.end = QDateTime::currentDateTimeUtc().addSecs(-600);
        entry.description = QStringLiteral("Tried the local service");
        entry.projectId = entries.first().projectId;
        entryId = await(provider->networkManager()->createTimeEntry(provider->workspace().id, entry)).id;
        ASSERT_FALSE(entryId.isEmpty());
        provider.reset();
        EXPECT_EQ(program.stop(), 0);
    }

    // The client's front end is read once: the service comes back on its port, as a given port of scripts/run.
    LocalServiceProgram restarted(data, QUrl(url).port());
    ASSERT_EQ(restarted.awaitLine(QStringLiteral("Serving on (http://127\\.0\\.0\\.1:\\d+)")), url)
        << restarted.output().toStdString();
    // The line that says so follows the address; it may not have been read yet.
    EXPECT_EQ(restarted.awaitLine(QStringLiteral("Data: .* \\((\\w+)\\)")), QStringLiteral("restored"))
        << restarted.output().toStdString();
    ASSERT_NO_FATAL_FAILURE(signInAndBoot(restarted));
    const QStringList ids = [&] {
        QStringList result;
        for (const TimeEntry &entry : provider->storedTimeEntries(1)) {
            result.append(entry.id);
        }
        return result;
    }();
    EXPECT_TRUE(ids.contains(entryId));
}

// scripts/run starts the service without a port at every run: the next start serves on the ports of the last (the
// service's and its change feed's), so the addresses and the session a client stored still hold, and a client that
// runs meanwhile finds its feed again; a port taken meanwhile is replaced, and the terminal says so.
TEST_F(LocalServiceSession, ARestartWithoutAPortKeepsItsPortsAndTheStoredSessionHolds) {
    const QString data = home.filePath(QStringLiteral("service"));
    const QString serving = QStringLiteral("Serving on (http://127\\.0\\.0\\.1:\\d+)");
    const QString feeding = QStringLiteral("Change feed: (ws://127\\.0\\.0\\.1:\\d+)");
    const QString second = QStringLiteral("Second front end: (http://127\\.0\\.0\\.1:\\d+)");
    QString url;
    QString feed;
    QString secondUrl;
    NetworkSettings stored;
    AuthInfo credentials{QString(), QString(), QString()};
    {
        LocalServiceProgram program(data, std::nullopt);
        url = program.awaitLine(serving);
        ASSERT_FALSE(url.isEmpty()) << program.output().toStdString();
        feed = program.awaitLine(feeding);
        ASSERT_FALSE(feed.isEmpty()) << program.output().toStdString();
        secondUrl = program.awaitLine(second);
        ASSERT_FALSE(secondUrl.isEmpty()) << program.output().toStdString();
        qputenv("HOURVANE_FRONTEND_URL", url.toUtf8());
        qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE",
                program.awaitLine(QStringLiteral("Request-signing key: (\\S+)")).toUtf8());
        ASSERT_NO_FATAL_FAILURE(signInAndBoot(program));
        stored = provider->networkManager()->settings();
        EXPECT_TRUE(stored.websocketURL.startsWith(feed)) << stored.websocketURL.toStdString();
        credentials = provider->authInfo();
        provider.reset();
        EXPECT_EQ(program.stop(), 0);
    }

    {
        LocalServiceProgram restarted(data, std::nullopt);
        // Another program on a busy machine may take a port in the moment between the two starts; then the service
        // must say that it tried the port of the last start.
        const auto keeps = [&](const QString &pattern, QString &last) {
            const QString now = restarted.awaitLine(pattern);
            const QString tried = QStringLiteral("port %1 of the last start is in use").arg(QUrl(last).port());
            EXPECT_TRUE(now == last || (!now.isEmpty() && restarted.output().contains(tried, Qt::CaseInsensitive)))
                << restarted.output().toStdString();
            return std::exchange(last, now) == now;
        };
        const bool servesWhereItDid = keeps(serving, url);
        keeps(feeding, feed);
        keeps(second, secondUrl);
        // The restore's client: the stored addresses and the stored token, no new sign-in.
        if (servesWhereItDid) {
            NetworkManager client{std::optional<NetworkSettings>(stored)};
            client.setReachability(&reachability);
            EXPECT_EQ(await(client.getUser(credentials.userId, credentials.accessToken)).email, demoEmail);
        }
        EXPECT_EQ(restarted.stop(), 0);
    }

    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, quint16(QUrl(url).port())));
    QTcpServer feedHolder;
    ASSERT_TRUE(feedHolder.listen(QHostAddress::LocalHost, quint16(QUrl(feed).port())));
    LocalServiceProgram moved(data, std::nullopt);
    const QString elsewhere = moved.awaitLine(serving);
    EXPECT_FALSE(elsewhere.isEmpty() || elsewhere == url) << moved.output().toStdString();
    const QString feedElsewhere = moved.awaitLine(feeding);
    EXPECT_FALSE(feedElsewhere.isEmpty() || feedElsewhere == feed) << moved.output().toStdString();
    EXPECT_TRUE(moved.output().contains(QStringLiteral("in use; serving on a new port")))
        << moved.output().toStdString();
    EXPECT_TRUE(moved.output().contains(QStringLiteral("in use; the feed takes a new port")))
        << moved.output().toStdString();
}

// A service restarted by hand while scripts/run's still runs: two over one folder each serve and write from a memory
// of their own, so the second start says where the first serves and stops.
TEST_F(LocalServiceSession, ASecondStartOnTheSameFolderNamesTheRunningServiceAndStops) {
    const QString data = home.filePath(QStringLiteral("service"));
    const QString serving = QStringLiteral("Serving on (http://127\\.0\\.0\\.1:\\d+)");
    const QString keyLine = QStringLiteral("Request-signing key: (\\S+)");
    LocalServiceProgram first(data, std::nullopt);
    const QString url = first.awaitLine(serving);
    const QString key = first.awaitLine(keyLine);
    ASSERT_FALSE(url.isEmpty() || key.isEmpty()) << first.output().toStdString();

    LocalServiceProgram second(data, std::nullopt);
    EXPECT_EQ(second.awaitExit(), 3) << second.output().toStdString();
    EXPECT_EQ(second.awaitLine(serving), url) << second.output().toStdString();
    EXPECT_EQ(second.awaitLine(keyLine), key) << second.output().toStdString();

    qputenv("HOURVANE_FRONTEND_URL", url.toUtf8());
    qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE", key.toUtf8());
    ASSERT_NO_FATAL_FAILURE(signInAndBoot(first));
    provider.reset();
    EXPECT_EQ(first.stop(), 0);
    // The lock goes with its process.
    LocalServiceProgram third(data, std::nullopt);
    EXPECT_EQ(third.awaitLine(serving), url) << third.output().toStdString();
}

} // namespace
} // namespace hv::test
