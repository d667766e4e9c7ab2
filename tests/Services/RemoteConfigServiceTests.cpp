#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Networking/LogCapture.h"
#include "Services/RemoteConfigService.h"
#include "stand-in/StandInService.h"
#include "support/CoroutineTest.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace hv::test {
namespace {

using Record = RemoteConfigService::DateTimeLastDownloadedConfigData;

const QString documentPath = QStringLiteral("/downloads/hourvane_config_macos.json");
const QDateTime start(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

QJsonObject document(const QString &minimumVersion, bool user1Logs) {
    return {{"minimumAppVersion", minimumVersion},
            {"featureFlags", QJsonObject{{"someFlag", true}}},
            {"usersConfig",
             QJsonObject{{"user-1", QJsonObject{{"additionalLogs", user1Logs}}}, {"user-2", QJsonObject()}}}};
}

// The document's file host is the stand-in; the clock, the defaults and the fallback document are the test's.
class RemoteConfig : public ::testing::Test {
protected:
    void SetUp() override {
        setNow(start);
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.cbor")));
        serve(Answer::json(document(QStringLiteral("2.4.0"), true)));
    }
    void TearDown() override { Clock::reset(); }

    static void setNow(const QDateTime &now) {
        Clock::setSource([now] { return now; });
    }

    void serve(const Answer &answer) { host.on("GET", documentPath, answer, false); }

    QString localConfig(const QByteArray &content) {
        const QString path = dir.filePath(QStringLiteral("LocalConfig.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    std::unique_ptr<RemoteConfigService> makeService(const QString &localConfigPath = QStringLiteral("/nonexistent")) {
        auto made =
            std::make_unique<RemoteConfigService>(host.frontendURL() + documentPath, *defaults, localConfigPath);
        made->setUserId([this] { return signedIn; });
        return made;
    }

    bool fetch(RemoteConfigService &service) { return await(service.fetchConfig()); }
    qsizetype downloads() const { return host.requestsTo(documentPath).size(); }

    std::optional<Record> record() const {
        return defaults->codable<Record>(QString::fromLatin1(RemoteConfigService::lastDownloadedConfigKey));
    }
    void setRecord(const std::optional<Record> &value) {
        defaults->setCodable(value, QString::fromLatin1(RemoteConfigService::lastDownloadedConfigKey));
    }
    std::optional<QByteArray> storedConfig() const {
        return defaults->dataForKey(QString::fromLatin1(RemoteConfigService::remoteConfigKey));
    }
    void setStoredConfig(const QByteArray &json) {
        defaults->setObject(json, QString::fromLatin1(RemoteConfigService::remoteConfigKey));
    }

    StandInService host;
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::optional<QString> signedIn = QStringLiteral("user-1");
};

TEST_F(RemoteConfig, DownloadsOnlyWhenNoneIsRecordedTheUserChangedOrTheIntervalPassed) {
    const struct {
        const char *name;
        std::optional<Record> record;
        std::optional<QString> signedIn;
        bool downloads;
    } cases[] = {
        {"no record", std::nullopt, "user-1", true},
        {"same user, 17999 s ago", Record{start.addSecs(-17999), "user-1"}, "user-1", false},
        {"same user, 18000 s ago", Record{start.addSecs(-18000), "user-1"}, "user-1", true},
        {"another user, just now", Record{start, "user-2"}, "user-1", true},
        {"record without a user", Record{start, std::nullopt}, "user-1", true},
        {"nobody signed in", Record{start, "user-1"}, std::nullopt, true},
        {"record from the future", Record{start.addSecs(600), "user-1"}, "user-1", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        setRecord(test.record);
        signedIn = test.signedIn;
        const auto service = makeService();
        const qsizetype before = downloads();

        EXPECT_EQ(fetch(*service), test.downloads);
        EXPECT_EQ(downloads() - before, test.downloads ? 1 : 0);
        if (test.downloads) {
            EXPECT_EQ(record(), test.signedIn ? std::optional(Record{start, test.signedIn}) : std::nullopt);
        } else {
            EXPECT_EQ(record(), test.record);
        }
    }
}

TEST_F(RemoteConfig, AnAcceptedDocumentGivesTheUsersSwitchesAndIsStoredWithItsRecord) {
    const auto service = makeService();
    ASSERT_TRUE(fetch(*service));

    EXPECT_EQ(service->config().minimumAppVersion, "2.4.0");
    EXPECT_TRUE(service->additionalLogs());
    ASSERT_TRUE(storedConfig());
    EXPECT_EQ(parseJsonObject(*storedConfig()), (QJsonObject{{"minimumAppVersion", "2.4.0"},
                                                             {"features", QJsonObject()},
                                                             {"user", QJsonObject{{"additionalLogs", true}}}}));
    EXPECT_EQ(record(), (Record{start, "user-1"}));

    const RecordedRequest request = host.requestsTo(documentPath).constLast();
    EXPECT_EQ(request.method, "GET");
    EXPECT_FALSE(request.header("X-Auth-Token"));

    // A user without an entry gets the default switches.
    signedIn = QStringLiteral("user-3");
    ASSERT_TRUE(fetch(*service));
    EXPECT_FALSE(service->additionalLogs());
}

TEST_F(RemoteConfig, AnAnswerThatIsNotTheDocumentChangesNothing) {
    const struct {
        const char *name;
        Answer answer;
    } cases[] = {
        {"an HTML page", Answer{200, "<html><body>Down for maintenance</body></html>"}},
        {"a truncated body", Answer{200, R"({"minimumAppVersion": "9.0.0", "featureFl)"}},
        {"a document without usersConfig",
         Answer::json(QJsonObject{{"minimumAppVersion", "9.0.0"}, {"featureFlags", QJsonObject()}})},
        // An error page is an answer too: the download happened, and what it brought does not decode.
        {"an error page", Answer{503, "<html>Service Unavailable</html>"}},
    };
    const auto service = makeService();
    ASSERT_TRUE(fetch(*service));
    const auto storedBefore = storedConfig();
    const auto recordBefore = record();

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        setNow(start.addSecs(18000));
        serve(test.answer);
        LogCapture log;

        EXPECT_TRUE(fetch(*service));
        EXPECT_EQ(service->config().minimumAppVersion, "2.4.0");
        EXPECT_TRUE(service->additionalLogs());
        EXPECT_EQ(storedConfig(), storedBefore);
        EXPECT_EQ(record(), recordBefore);
        EXPECT_TRUE(log.messages().contains(QStringLiteral("Problem with decoding RemoteConfigItem data")));
    }
}

TEST_F(RemoteConfig, AFailedDownloadRecordsNothingSoTheNextTriggerTriesAgain) {
    auto service = std::make_unique<RemoteConfigService>(QStringLiteral("http://127.0.0.1:1") + documentPath, *defaults,
                                                         QStringLiteral("/nonexistent"));
    service->setUserId([this] { return signedIn; });
    EXPECT_FALSE(fetch(*service));
    EXPECT_FALSE(record());
    EXPECT_FALSE(storedConfig());

    service = makeService();
    EXPECT_TRUE(fetch(*service));
}

TEST_F(RemoteConfig, EveryDownloadComesFromTheHostNeverFromACache) {
    serve(Answer::json(document(QStringLiteral("2.4.0"), true)).withHeader("Cache-Control", "public, max-age=86400"));
    const auto service = makeService();
    ASSERT_TRUE(fetch(*service));

    setNow(start.addSecs(18000));
    serve(Answer::json(document(QStringLiteral("2.5.0"), false)).withHeader("Cache-Control", "public, max-age=86400"));
    ASSERT_TRUE(fetch(*service));
    EXPECT_EQ(downloads(), 2);
    EXPECT_EQ(service->config().minimumAppVersion, "2.5.0");
    EXPECT_FALSE(service->additionalLogs());
}

TEST_F(RemoteConfig, TheFirstReadFallsBackFromTheStoredConfigurationToTheLocalDocumentToBuiltInValues) {
    const QByteArray local = R"({"minimumAppVersion": "2.3.0", "featureFlags": {},
                                 "usersConfig": {"user-1": {"additionalLogs": true}}})";
    const struct {
        const char *name;
        std::optional<QByteArray> stored;
        std::optional<QByteArray> localDocument;
        const char *minimumVersion;
        bool additionalLogs;
        bool logsDecodingProblem;
    } cases[] = {
        {"nothing at all", std::nullopt, std::nullopt, "1.0.0", false, false},
        {"the local document alone", std::nullopt, local, "2.3.0", false, false},
        {"a local document that does not decode", std::nullopt, QByteArray("{\"minimumAppVersion\": 2}"), "1.0.0",
         false, true},
        {"a stored configuration", QByteArray(R"({"minimumAppVersion": "3.1.0", "features": {}, "user":
             {"additionalLogs": true}})"),
         local, "3.1.0", true, false},
        {"stored features but no whole configuration", QByteArray(R"({"minimumAppVersion": 3, "features": {}})"), local,
         "1.0.0", false, false},
        {"a stored value without features", QByteArray(R"({"minimumAppVersion": "3.1.0", "user": {}})"), local, "2.3.0",
         false, false},
        {"a stored value that is no JSON", QByteArray("\x01\x02"), local, "2.3.0", false, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        defaults->removeObject(QString::fromLatin1(RemoteConfigService::remoteConfigKey));
        if (test.stored) {
            setStoredConfig(*test.stored);
        }
        const QString localPath =
            test.localDocument ? localConfig(*test.localDocument) : QStringLiteral("/nonexistent");
        LogCapture log;

        const auto service = makeService(localPath);
        EXPECT_EQ(service->config().minimumAppVersion, test.minimumVersion);
        EXPECT_EQ(service->additionalLogs(), test.additionalLogs);
        EXPECT_EQ(log.messages().contains(QStringLiteral("Problem with decoding RemoteConfigItem data")),
                  test.logsDecodingProblem);
        EXPECT_EQ(storedConfig(), test.stored) << "the first read writes nothing back";
    }
}

TEST_F(RemoteConfig, TheApplicationsLocalDocumentDecodes) {
    LogCapture log;
    RemoteConfigService service(host.frontendURL() + documentPath, *defaults);
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(RemoteConfigService::localConfigResource)));
    EXPECT_FALSE(service.config().minimumAppVersion.isEmpty());
    EXPECT_FALSE(log.messages().contains(QStringLiteral("Problem with decoding RemoteConfigItem data")));
}

TEST_F(RemoteConfig, SignOutResetsTheSwitchesAndRenewsTheRecordForWhoeverIsSignedInThen) {
    {
        const auto service = makeService();
        service->resetUserConfig();
        EXPECT_FALSE(storedConfig());
        EXPECT_FALSE(record());
    }

    const auto service = makeService();
    ASSERT_TRUE(fetch(*service));
    setNow(start.addSecs(100));
    service->resetUserConfig();
    EXPECT_EQ(service->config().minimumAppVersion, "2.4.0");
    EXPECT_FALSE(service->additionalLogs());
    EXPECT_EQ(parseJsonObject(*storedConfig()).value("user"), (QJsonObject{{"additionalLogs", false}}));
    EXPECT_EQ(record(), (Record{start.addSecs(100), "user-1"}));

    // The same user signing in again within the interval keeps the default switches.
    EXPECT_FALSE(fetch(*service));
    EXPECT_FALSE(service->additionalLogs());

    signedIn.reset();
    service->resetUserConfig();
    EXPECT_FALSE(record());
    signedIn = QStringLiteral("user-1");
    EXPECT_TRUE(fetch(*service));
    EXPECT_TRUE(service->additionalLogs());
}

TEST(RemoteConfigAddress, IsTheProductionDocumentInProdAndTheStagingOneElsewhere) {
    using E = ServerConfigurationManager::Environment;
    const QUrl production(RemoteConfigService::configURL(E::prod));
    EXPECT_EQ(production.scheme(), "https");
    EXPECT_FALSE(production.host().isEmpty());
    EXPECT_EQ(production.path(), "/downloads/hourvane_config_macos.json");
    for (const E environment : {E::dev, E::feat, E::stage}) {
        const QUrl staging(RemoteConfigService::configURL(environment));
        EXPECT_EQ(staging.scheme(), "https");
        EXPECT_EQ(staging.path(), "/appledev/hourvane_config_macos_stage.json");
    }
}

TEST(RemoteConfigDocument, RejectsAMissingOrMistypedMemberWholeAndIgnoresTheRest) {
    const struct {
        const char *json;
        bool accepted;
        bool user1Logs;
    } cases[] = {
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {}, "usersConfig": {}})", true, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {}, "usersConfig": {"user-1": {}}})", true, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {},
             "usersConfig": {"user-1": {"additionalLogs": null}}})",
         true, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": [1, 2],
             "usersConfig": {"user-1": {"additionalLogs": true}}, "extra": {"x": 1}})",
         true, true},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": 7, "usersConfig": {}})", true, false},
        {R"({"minimumAppVersion": "2.0.0", "usersConfig": {}})", false, false},
        {R"({"minimumAppVersion": 2, "featureFlags": {}, "usersConfig": {}})", false, false},
        {R"({"featureFlags": {}, "usersConfig": {}})", false, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {}, "usersConfig": []})", false, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {}, "usersConfig": {"user-1": null}})", false, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {}, "usersConfig": {"user-1": true}})", false, false},
        {R"({"minimumAppVersion": "2.0.0", "featureFlags": {},
             "usersConfig": {"user-1": {"additionalLogs": "true"}}})",
         false, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.json);
        try {
            const auto item = RemoteConfigService::RemoteConfigItem::fromJson(parseJsonObject(test.json));
            EXPECT_TRUE(test.accepted);
            EXPECT_EQ(item.usersConfig.value("user-1").additionalLogs, test.user1Logs);
            EXPECT_EQ(RemoteConfigService::RemoteConfigItem::fromJson(item.toJson()), item);
        } catch (const HourvaneError &) {
            EXPECT_FALSE(test.accepted);
        }
    }
}

TEST(RemoteConfigDownloadRecord, NeedsItsDateButNotItsUser) {
    const auto withoutUser = Record::fromJson(parseJsonObject(R"({"dateTime": 788918400.5})"));
    EXPECT_EQ(withoutUser.dateTime, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(500));
    EXPECT_FALSE(withoutUser.userId);
    EXPECT_FALSE(withoutUser.toJson().contains("userId"));
    EXPECT_THROW(Record::fromJson(parseJsonObject(R"({"userId": "user-1"})")), HourvaneError);
}

} // namespace
} // namespace hv::test
