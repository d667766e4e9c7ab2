#include "StoreTestSupport.h"

#include "Scenes/Auth/Screens/DevConfigStore.h"

namespace hv::test {
namespace {

class DevConfigStoreTest : public StoreTest {
protected:
    DevConfigStoreTest() {
        DevConfigStore::setNetworkManagerFactory([this](const QString &frontendURL) {
            bootedAddresses.append(frontendURL);
            return std::make_shared<NetworkManager>(service.frontendURL());
        });
    }
    ~DevConfigStoreTest() override { DevConfigStore::setNetworkManagerFactory({}); }

    DevConfigStore store{[this](std::shared_ptr<NetworkManager> client) { clients.append(client); }};
    QStringList bootedAddresses;
    QList<std::shared_ptr<NetworkManager>> clients;
};

// Only a booted front end that is no company's sub-domain is handed over; every other outcome is said.
TEST_F(DevConfigStoreTest, ABootedFrontEndIsHandedOverUnlessItIsASubdomainOrFails) {
    service.bootDocument.insert("frontendUrl", "app.example.com");
    store.boot("https://dev.example.com");
    ASSERT_TRUE(idle(store.tasks()));
    ASSERT_TRUE(waitUntil([this] { return alerts.alerts.size() == 1; }));
    EXPECT_EQ(alerts.alerts[0].title, "Subdomain entered");
    EXPECT_TRUE(clients.isEmpty());

    service.bootDocument = service.defaultBootDocument();
    service.connectionFault = [](const RecordedRequest &request) {
        return request.path == "/web/boot" ? StandInService::ConnectionFault::beforeApplying
                                           : StandInService::ConnectionFault::none;
    };
    store.boot("https://dev.example.com");
    ASSERT_TRUE(idle(store.tasks()));
    ASSERT_TRUE(waitUntil([this] { return alerts.alerts.size() == 2; }));
    EXPECT_TRUE(clients.isEmpty());

    service.connectionFault = {};
    store.boot("https://dev.example.com");
    ASSERT_TRUE(idle(store.tasks()));
    ASSERT_EQ(clients.size(), 1);
    EXPECT_EQ(clients.first()->settings().frontendURL, service.frontendURL());
    EXPECT_EQ(bootedAddresses, QStringList(3, "https://dev.example.com"));
    EXPECT_EQ(alerts.alerts.size(), 2);
}

} // namespace
} // namespace hv::test
