/*
 * Checks how clients, custom fields and feedback behave with and without a network. Online the
 * service's answer counts; offline, clients and custom fields come from the local store, while
 * feedback is refused. The tests fill the service's model and the store separately, so that a
 * result shows which of the two it came from.
 */
#include "support/DataProviderFixture.h"

#include <QUrlQuery>

namespace hv::test {
namespace {

class Clients : public DataProviderTest {};

TEST_F(Clients, OnlineTheServicesClientIsReturnedAndOfflineTheLocalOneIsStored) {
    const Client typed = provider->newClient(QStringLiteral("  Acme Corp "));
    EXPECT_EQ(typed.name, QStringLiteral("  Acme Corp "));
    // A colon marks an id made locally; the ids the service gives have none, which the checks
    // below use to tell the two apart.
    EXPECT_TRUE(typed.id.contains(u':'));

    const Client online = await(provider->create(typed));
    EXPECT_FALSE(online.id.contains(u':'));
    // The typed name keeps its spaces up to the request; the client that comes back has them
    // trimmed.
    EXPECT_EQ(online.name, QStringLiteral("Acme Corp"));
    // Creating a client online does not add it to what the provider can look up by id.
    EXPECT_FALSE(provider->client(online.id));

    setReachable(false);
    const Client offline = await(provider->create(provider->newClient(QStringLiteral("Offline Ltd"))));
    EXPECT_TRUE(offline.id.contains(u':'));
    // The offline client is stored under the create status, which marks it as not yet known to the
    // service.
    EXPECT_EQ(idsOf(provider->dbAdapter().getClients(OfflineStatus::create)), QStringList{offline.id});
}

TEST_F(Clients, TheSearchTextGoesToTheServiceOrFiltersTheStore) {
    model.addClient(QStringLiteral("w1"), QStringLiteral("Acme Corp"));
    model.addClient(QStringLiteral("w1"), QStringLiteral("Globex"));
    // The stored clients get ids of their own, so c1 in the offline result proves that it was read
    // from the store.
    ASSERT_TRUE(provider->dbAdapter().add(
        Client{QStringLiteral("c1"), QStringLiteral("w1"), QStringLiteral("Acme Corp"), false}));
    ASSERT_TRUE(
        provider->dbAdapter().add(Client{QStringLiteral("c2"), QStringLiteral("w1"), QStringLiteral("Globex"), false}));

    const QList<Client> online = await(provider->clients(1, QStringLiteral("acme")));
    ASSERT_EQ(online.size(), 1);
    const auto sent = requestsTo(QStringLiteral("/api/v1/v1/workspaces/w1/clients"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(sent.first().query)).queryItemValue(QStringLiteral("name")),
              QStringLiteral("acme"));

    setReachable(false);
    // The store matches as the service does, without regard to case: acme finds Acme Corp and
    // leaves out Globex.
    EXPECT_EQ(idsOf(await(provider->clients(1, QStringLiteral("acme")))), QStringList{QStringLiteral("c1")});
    EXPECT_EQ(await(provider->clients(1)).size(), 2);
}

TEST_F(Clients, CustomFieldsOfAWorkspaceWithoutTheFeatureAreGoneEverywhere) {
    CoreDataDBAdapter &store = provider->dbAdapter();
    ASSERT_TRUE(store.add(CustomField::fromJson(model.addCustomField(QStringLiteral("w1"), QStringLiteral("Here")))));
    // A field of a workspace other than the current one: without the feature the fetch removes the
    // stored fields of both, and sends no request.
    ASSERT_TRUE(store.add(CustomField::fromJson(model.addCustomField(QStringLiteral("w9"), QStringLiteral("There")))));

    EXPECT_TRUE(await(provider->fetchCustomFields()).isEmpty());
    EXPECT_TRUE(store.getCustomFields(QStringLiteral("w1")).isEmpty());
    EXPECT_TRUE(store.getCustomFields(QStringLiteral("w9")).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Clients, FetchedCustomFieldsReplaceTheWorkspacesStoredOnes) {
    setFeatures({QStringLiteral("CUSTOM_FIELDS")});
    ASSERT_TRUE(provider->dbAdapter().add(
        CustomField::fromJson(model.addCustomField(QStringLiteral("w1"), QStringLiteral("Old")))));
    // From here Old exists only in the store, so its absence after the fetch means the stored
    // fields were replaced, not merged.
    model.customFields.clear();
    model.addCustomField(QStringLiteral("w1"), QStringLiteral("Cost centre"), true);
    model.addCustomField(QStringLiteral("w1"), QStringLiteral("Notes"));

    EXPECT_EQ(await(provider->fetchCustomFields()).size(), 2);
    QStringList names;
    for (const CustomField &field : provider->customFields()) {
        names.append(field.name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Cost centre"), QStringLiteral("Notes")}));
    ASSERT_EQ(provider->requiredCustomFields().size(), 1);

    setReachable(false);
    // Offline the same call answers with the two stored fields instead of an error.
    EXPECT_EQ(await(provider->fetchCustomFields()).size(), 2);
}

TEST_F(Clients, FeedbackNeedsTheNetwork) {
    setReachable(false);
    EXPECT_EQ(failure(provider->feedbackOptions()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(failure(provider->sendFeedback(QStringLiteral("Great"), QStringLiteral("platform.desktop"),
                                             QStringLiteral("category.idea"), true))
                  .kind(),
              HourvaneError::Kind::noInternetConnection);
    EXPECT_TRUE(service.requests().isEmpty());

    setReachable(true);
    await(provider->sendFeedback(QStringLiteral("Great"), QStringLiteral("platform.desktop"),
                                 QStringLiteral("category.idea"), true));
    // Only the online attempt arrived; the refused one was not delivered later.
    ASSERT_EQ(model.feedback.size(), 1);
}

} // namespace
} // namespace hv::test
