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
#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"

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
    DataProviderTest();
    ~DataProviderTest() override;

    void SetUp() override;
    void TearDown() override;

    // A new store for every provider, so that no test (nor a repetition of one) sees another's rows.
    static QString storeId(const QString &suffix = {});

    std::unique_ptr<DataProvider> makeProvider(const QString &storeSuffix = {});

    void setReachable(bool reachable) { monitor->kind = reachable ? ConnectionKind::wifi : ConnectionKind::none; }

    // The workspace with these features, as the provider holds it; the service's copy gets them too.
    void setFeatures(const QStringList &features);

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

    // Makes every write to the store's table fail, as a full disk would, or with the store's reason given.
    void failStoreWritesTo(const char *table, const char *reason = "disk is full");

    // An entry of the signed-in user in w1 on the service, started and ended the given seconds from now.
    StoredTimeEntry &addServiceEntry(const QString &id, qint64 startOffset, std::optional<qint64> endOffset,
                                     std::optional<QString> projectId = std::nullopt);

    // The same entry as the client keeps it.
    static TimeEntry localEntry(const QString &id, qint64 startOffset, std::optional<qint64> endOffset,
                                std::optional<Project> project = std::nullopt);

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
