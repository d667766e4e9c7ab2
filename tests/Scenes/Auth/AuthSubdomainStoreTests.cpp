/*
 * Covers the store of a workspace's own sign-in step, which loads the login methods and then
 * starts SAML2 or OAuth. Loading has to come first, since it supplies the server and the
 * configurations. A failed load becomes an alert about the host and leaves the list empty. The
 * tests also call the sign-ins too early or without a window, where they must start no task.
 */
#include "StoreTestSupport.h"

#include "Scenes/Auth/Screens/AuthSubdomainStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

const QString loginSettingsPath = "/api/v1/system-settings/login-settings";

class SubdomainStore : public StoreTest {
protected:
    // The provider is the fixture's, so the service log shows all that the step asks. Successes
    // are merely counted.
    std::unique_ptr<AuthSubdomainStore> makeStore() {
        Organization::Workspace workspace;
        workspace.id = "w1";
        workspace.name = "Studio";
        return std::make_unique<AuthSubdomainStore>(
            provider(), AuthUserInfo{.email = "a@x.io", .name = std::nullopt, .hasAcceptedTerms = false}, workspace,
            [this](AuthResponse, Organization::Workspace) { ++successes; });
    }

    int successes = 0;
};

TEST_F(SubdomainStore, TheMethodsLoadOnceAskedOrTheHostIsSaidToBeUnknown) {
    auto store = makeStore();
    QSignalSpy loads(store.get(), &AuthSubdomainStore::configurationsChanged);
    // Before the step has loaded, the SAML2 sign-in has no server to go to.
    store->continueWithSAML(LoginConfiguration::SAML2{});
    // The early call must return without starting a task, or the step would cover itself for a
    // sign-in that cannot go anywhere.
    EXPECT_FALSE(store->tasks().isLoading());
    store->load();
    ASSERT_TRUE(idle(store->tasks()));
    EXPECT_EQ(loads.size(), 1);
    EXPECT_EQ(service.requestsTo(loginSettingsPath).size(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    // Takes the place of the default answer for the same path, so the store made next meets the
    // failure.
    service.on("GET", loginSettingsPath, Answer::error(500, 500, "Down"), false);
    // A new store, because the first one has already loaded: the empty list checked at the end
    // then belongs to the failed load alone.
    auto failing = makeStore();
    QSignalSpy failedLoads(failing.get(), &AuthSubdomainStore::configurationsChanged);
    failing->load();
    ASSERT_TRUE(idle(failing->tasks()));
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    // The title speaks of the host and not of the server's "Down", since at this step a failed
    // load means that the address typed or chosen is no use.
    EXPECT_EQ(alerts.alerts.first().title, "Invalid host");
    EXPECT_EQ(failedLoads.size(), 0);
    EXPECT_TRUE(failing->configurations().isEmpty());
}

// No window of the program is active: the company's page has nothing to show over, and nothing is asked.
TEST_F(SubdomainStore, AnOAuthSignInWithoutAnActiveWindowAsksNothing) {
    auto store = makeStore();
    store->continueWithOAuth(LoginConfiguration::OAuth{});
    // Checked before the event loop turns, so it shows that the call itself started nothing.
    // Settling afterwards covers work that might have been queued.
    EXPECT_FALSE(store->tasks().isLoading());
    settleScreens();
    EXPECT_TRUE(service.requests().isEmpty());
    // The web sign-in's service is not created either, so nothing is left waiting for an answer.
    EXPECT_EQ(store->oAuthService(), nullptr);
    EXPECT_EQ(successes, 0);
}

} // namespace
} // namespace hv::test
