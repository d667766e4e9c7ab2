/*
 * Checks the store behind the steps that create an organisation, create a workspace or join one.
 * Each request runs as a task of the store and hands its access to the closure given at
 * construction, so a test waits for the tasks to become idle before it reads what arrived.
 * Refusals go to the alert service and leave the closure uncalled. Joining a regional workspace
 * involves two servers: the exchange at the global one has to come before the invitation at the
 * regional one.
 */
#include "StoreTestSupport.h"

#include "Scenes/Auth/Screens/AuthCreateStore.h"

namespace hv::test {
namespace {

// The token names the endpoint that answered, so comparing it shows which request the store chose.
QJsonObject createdAccess(const QString &token) {
    return {{"token", token}, {"refreshToken", token + "-r"}, {"id", "user-1"}, {"name", "Ann"}, {"email", "a@x.io"}};
}

class CreateStore : public StoreTest {
protected:
    std::unique_ptr<AuthCreateStore> makeStore() {
        return std::make_unique<AuthCreateStore>(provider(), [this](AuthResponse::Access access) {
            // Reads the member, not the store under construction, so a test has to assign the
            // result to store for this to see the tasks. While the member is empty the flag
            // becomes false.
            loadingDuringSuccess = store && store->tasks().isLoading();
            accesses.append(access);
        });
    }

    std::unique_ptr<AuthCreateStore> store;
    QList<AuthResponse::Access> accesses;
    bool loadingDuringSuccess = false;
};

// Each create request goes to its own endpoint, and its access is handed on while the step still covers itself.
TEST_F(CreateStore, EachRequestHandsItsAccessOn) {
    service.on("POST", "/write/v1/auth/terms", Answer::json(createdAccess("terms")), false);
    service.on("POST", "/write/v1/auth/create-vuro-organization", Answer::json(createdAccess("created")), false);
    service.on("POST", "/write/v1/auth/signup-vuro-account", Answer::json(createdAccess("workspace")), false);
    // Whether the terms were accepted before decides the organisation's endpoint: false goes to
    // the terms call, which also takes the name, and true goes to the plain creation, here with an
    // empty name.
    const struct {
        const char *name;
        std::function<void(AuthCreateStore &)> create;
        QString token;
    } rows[] = {
        {"organisation with the terms", [](AuthCreateStore &s) { s.createOrganization("x", false, "Ann", "Acme"); },
         "terms"},
        {"organisation, terms accepted before", [](AuthCreateStore &s) { s.createOrganization("x", true, "", "Acme"); },
         "created"},
        {"workspace", [](AuthCreateStore &s) { s.createWorkspace("x", "o1", "Studio", true); }, "workspace"},
    };
    // One store serves all three rows, which also shows that it can take another request after a
    // success.
    store = makeStore();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        accesses.clear();
        row.create(*store);
        ASSERT_TRUE(idle(store->tasks()));
        ASSERT_EQ(accesses.size(), 1);
        EXPECT_EQ(accesses.first().token, row.token);
        // Still loading when the closure runs means there is no gap in which the form would be
        // usable again before the next screen takes over. The closure sets the flag on each
        // success, so no value from an earlier row is read.
        EXPECT_TRUE(loadingDuringSuccess);
    }
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// Joining and creating an organisation say a refusal in their own words; creating a workspace leaves it to the
// alert service.
TEST_F(CreateStore, ARefusalIsShownAndHandsNothingOn) {
    service.on("POST", "/write/v1/auth/terms", Answer::error(400, 400, "No terms"), false);
    service.on("POST", "/write/v1/auth/signup-vuro-account", Answer::error(400, 400, "Taken"), false);
    store = makeStore();
    store->createOrganization("x", false, "Ann", "Acme");
    // The first request has to finish before the second starts, because the alerts are compared by
    // position below.
    ASSERT_TRUE(idle(store->tasks()));
    store->createWorkspace("x", "o1", "Studio", true);
    ASSERT_TRUE(idle(store->tasks()));
    // The alerts may arrive after the tasks are idle, so they are waited for separately.
    ASSERT_TRUE(waitUntil([this] { return alerts.alerts.size() == 2; }));
    EXPECT_EQ(alerts.alerts[0].title, "Something went wrong");
    EXPECT_EQ(alerts.alerts[0].message, "No terms");
    EXPECT_EQ(alerts.alerts[1].message, "Taken");
    EXPECT_TRUE(accesses.isEmpty());
}

TEST_F(CreateStore, JoiningARegionalWorkspaceExchangesTheTokenAtTheGlobalServerFirst) {
    StandInService regional;
    regional.on("PUT", "/write/v1/invitations/regions", Answer::json(createdAccess("joined")), false);
    service.on("POST", "/write/v1/vuro/exchange-native", Answer::json(QJsonObject{{"vuroExchangeToken", "vuro-1"}}),
               false);
    // Built by hand because makeStore would use the fixture's provider, which plays the global
    // server here. The store gets the regional provider, and joinWorkspace is given the global
    // one.
    store = std::make_unique<AuthCreateStore>(
        std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(regional))),
        [this](AuthResponse::Access access) { accesses.append(access); });
    Organization::Workspace workspace;
    workspace.id = "w1";
    // Any region other than the global one calls for the exchange; here it is written in capitals.
    workspace.region = "EU";
    store->joinWorkspace(provider(), workspace, Token::exchange("x-1"), "Ann");
    ASSERT_TRUE(idle(store->tasks()));
    ASSERT_EQ(accesses.size(), 1);
    EXPECT_EQ(accesses.first().token, "joined");
    const auto joins = regional.requestsTo("/write/v1/invitations/regions");
    ASSERT_EQ(joins.size(), 1);
    // The invitation must carry the exchanged "vuro-1" and not the "x-1" the join started with.
    // That value exists nowhere but in the global server's answer, so finding it here also proves
    // the order of the two calls.
    EXPECT_EQ(joins.first().jsonBody().value("limboTokenRequest").toObject().value("vuroExchangeToken").toString(),
              "vuro-1");
}

} // namespace
} // namespace hv::test
