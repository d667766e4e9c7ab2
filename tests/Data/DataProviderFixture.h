#pragma once

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/AuthInfo.h"
#include "Networking/LogCapture.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/Keychain.h"
#include "Storage/CoreDataDBAdapter.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"
#include "support/StandInModel.h"
#include "support/StandInService.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace hv::test {

// What the provider handed to the usage-event sink.
struct RecordingSink final : UsageEventSink {
    QList<std::pair<DataAnalyticsEvent, QString>> events;
    QMap<QString, QString> properties;
    bool collectionEnabled = false;

    void store(const DataAnalyticsEvent &event, const QString &sessionId) override {
        events.append({event, sessionId});
    }
    void setUserProperty(const QString &name, const QString &value) override { properties.insert(name, value); }
    void setCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
};

// The stand-in service seeded with the signed-in user, an organisation and its workspace w1; a provider over a
// real store of the test's own, defaults of the test's own, an in-memory keychain and a network whose
// reachability the test sets.
class DataProviderTest : public ::testing::Test {
protected:
    DataProviderTest() {
        accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
        refreshToken = service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30));
        model.addUser(StandInService::userId, StandInService::userName, StandInService::userEmail);
        model.addOrganization(QStringLiteral("org-1"), QStringLiteral("Acme")).adminIds.append(StandInService::userId);
        model.addWorkspace(QStringLiteral("w1"), QStringLiteral("Acme Studio"), QStringLiteral("org-1"))
            .memberIds.append(StandInService::userId);
    }

    void SetUp() override {
        Keychain::setInstance(&keychain);
        defaults = std::make_unique<UserDefaults>(home.filePath(QStringLiteral("defaults.cbor")));
        provider = makeProvider();
    }

    void TearDown() override {
        provider.reset();
        Keychain::setInstance(nullptr);
    }

    // A new store for every provider, so that no test (nor a repetition of one) sees another's rows.
    static QString storeId(const QString &suffix = {}) {
        static int serial = 0;
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        QString id = QString::fromLatin1(info->test_suite_name()) + u'-' + QString::fromLatin1(info->name()) + suffix +
                     u'-' + QString::number(++serial);
        return id.replace(u'/', u'-');
    }

    std::unique_ptr<DataProvider> makeProvider(const QString &storeSuffix = {}) {
        auto client = std::make_unique<NetworkManager>(settingsFor(service));
        client->setReachability(&reachability);
        auto store = std::make_unique<CoreDataDBAdapter>(storeId(storeSuffix));
        User user;
        user.id = QString::fromLatin1(StandInService::userId);
        user.email = QString::fromLatin1(StandInService::userEmail);
        Workspace workspace;
        workspace.id = QStringLiteral("w1");
        workspace.organizationId = QStringLiteral("org-1");
        workspace.settings.id = QStringLiteral("settings-w1");
        workspace.settings.workspaceId = workspace.id;
        return std::make_unique<DataProvider>(AuthInfo(accessToken, refreshToken, user.id), std::move(client),
                                              std::move(store), user, workspace, &reachability, *defaults);
    }

    void setReachable(bool reachable) { monitor->kind = reachable ? ConnectionKind::wifi : ConnectionKind::none; }

    // The workspace with these features, as the provider holds it; the service's copy gets them too.
    void setFeatures(const QStringList &features) {
        Workspace workspace = provider->workspace();
        workspace.features = featureSet(features);
        provider->setWorkspace(workspace);
        model.workspaces[QStringLiteral("w1")].json.insert(QStringLiteral("features"),
                                                           QJsonArray::fromStringList(features));
    }

    // The error a call ends with; a call that succeeds fails the test.
    template <typename T> HourvaneError failure(QCoro::Task<T> &&task) {
        try {
            await(std::move(task));
        } catch (const HourvaneError &error) {
            return error;
        }
        ADD_FAILURE() << "the call succeeded";
        return HourvaneError(HourvaneError::Kind::loginCanceled);
    }

    QList<RecordedRequest> requestsTo(const QString &path) const { return service.requestsTo(path); }

    // Makes every write to the store's table fail, as a full disk would.
    void failStoreWritesTo(const char *table) {
        for (const char *event : {"INSERT", "UPDATE"}) {
            provider->dbAdapter()
                .viewContext()
                .run(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON \"%1\" BEGIN SELECT RAISE(ABORT, "
                                    "'disk is full'); END")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(event)),
                     {})
                .finish();
        }
    }

    // An entry of the signed-in user in w1 on the service, started and ended the given seconds from now.
    StoredTimeEntry &addServiceEntry(const QString &id, qint64 startOffset, std::optional<qint64> endOffset,
                                     std::optional<QString> projectId = std::nullopt) {
        StoredTimeEntry entry;
        entry.id = id;
        entry.workspaceId = QStringLiteral("w1");
        entry.userId = QString::fromLatin1(StandInService::userId);
        entry.start = QDateTime::currentDateTimeUtc().addSecs(startOffset);
        if (endOffset) {
            entry.end = QDateTime::currentDateTimeUtc().addSecs(*endOffset);
        }
        entry.projectId = std::move(projectId);
        service.model().timeEntries.entries.append(entry);
        return service.model().timeEntries.entries.last();
    }

    // The same entry as the client keeps it.
    static TimeEntry localEntry(const QString &id, qint64 startOffset, std::optional<qint64> endOffset,
                                std::optional<Project> project = std::nullopt) {
        TimeEntry entry;
        entry.id = id;
        entry.userId = QString::fromLatin1(StandInService::userId);
        entry.workspaceId = QStringLiteral("w1");
        entry.start = QDateTime::currentDateTimeUtc().addSecs(startOffset);
        if (endOffset) {
            entry.end = QDateTime::currentDateTimeUtc().addSecs(*endOffset);
        }
        if (project) {
            entry.projectId = project->id;
        }
        entry.project = std::move(project);
        return entry;
    }

    template <typename T> static QStringList idsOf(const QList<T> &records) {
        QStringList ids;
        for (const T &record : records) {
            ids.append(record.id);
        }
        return ids;
    }

    StandInService service;
    StandInAccountModel &model = service.account;
    // The monitor belongs to the reachability manager.
    FakeNetworkMonitor *monitor = new FakeNetworkMonitor();
    ReachabilityManager reachability{std::unique_ptr<NetworkMonitor>(monitor)};
    MemoryKeychain keychain;
    QTemporaryDir home;
    std::unique_ptr<UserDefaults> defaults;
    QString accessToken;
    QString refreshToken;
    RecordingSink sink;
    std::unique_ptr<DataProvider> provider;
};

} // namespace hv::test
