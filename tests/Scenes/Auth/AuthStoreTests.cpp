/*
 * Covers the first sign-in screen's store: booting a server, sending the e-mail code, switching
 * the front end and starting a provider's sign-in. A boot gives the store its auth manager,
 * without which the e-mail step cannot send a code. The fixture counts what the store hands to its
 * shell and can make the boot fail at will. Several tests check that nothing happened, and so let
 * the screens settle first to give a late alert or request its chance.
 */
#include "StoreTestSupport.h"

#include "Scenes/Auth/Screens/AuthStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

const QString storeEmail = "ann@example.com";
// The address is part of the path and therefore percent-encoded, with the @ written as %40.
const QString storeSendPath = "/write/v1/auth/verification/code/ann%40example.com";

class SignInStore : public StoreTest {
protected:
    // Called without a provider, the store starts with no auth manager and has to boot before it
    // can send anything.
    std::unique_ptr<AuthStore> makeStore(std::shared_ptr<AuthProvider> given = nullptr) {
        return std::make_unique<AuthStore>(
            std::move(given), std::nullopt,
            AuthStore::Shell{.onSuccess = [this](AuthResponse, AuthStore::Provider) { ++successes; },
                             .onPasswordless =
                                 [this](QString email, AuthStore::Provider provider) {
                                     passwordless.append(email);
                                     codeProviders.append(provider);
                                 }});
    }

    // Replaces the service's whole fault rule on each call, so failBoot(false) lifts an earlier
    // failure. Requests other than the boot go through in both cases. The flag is captured by
    // value because the rule outlives this call.
    void failBoot(bool fails) {
        service.connectionFault = [fails](const RecordedRequest &request) {
            return fails && request.path == "/web/boot" ? StandInService::ConnectionFault::beforeApplying
                                                        : StandInService::ConnectionFault::none;
        };
    }

    int successes = 0;
    QStringList passwordless;
    QList<AuthStore::Provider> codeProviders;
};

// The screen's own boot says nothing when it fails; the e-mail step boots again and says why it cannot go on.
TEST_F(SignInStore, TheEmailStepBootsTheServerItLacksOrStaysWithTheBootsError) {
    failBoot(true);
    auto store = makeStore();
    // This is the boot the screen makes on its own. Its failure leaves the store without an auth
    // manager and shows no alert.
    store->useServer(service.frontendURL());
    ASSERT_TRUE(idle(store->tasks()));
    EXPECT_FALSE(store->hasAuthManager());
    settleScreens();
    EXPECT_TRUE(alerts.alerts.isEmpty());

    // The person has now asked for something, so the same failure is shown. The step stops there:
    // no code is requested and the shell is not called.
    store->continueWithEmail(storeEmail);
    ASSERT_TRUE(idle(store->tasks()));
    ASSERT_TRUE(waitUntil([this] { return alerts.alerts.size() == 1; }));
    EXPECT_TRUE(passwordless.isEmpty());
    EXPECT_TRUE(service.requestsTo(storeSendPath).isEmpty());

    // The same store recovers: the next attempt boots, sends one code and moves on, with no state
    // left over from the two failures.
    failBoot(false);
    store->continueWithEmail(storeEmail);
    ASSERT_TRUE(idle(store->tasks()));
    EXPECT_TRUE(store->hasAuthManager());
    EXPECT_EQ(passwordless, QStringList{storeEmail});
    ASSERT_EQ(codeProviders.size(), 1);
    // The code screen must receive the provider the boot produced, as the code was requested from
    // that server.
    EXPECT_EQ(codeProviders.first(), store->provider());
    EXPECT_EQ(service.requestsTo(storeSendPath).size(), 1);
}

// Only a change of front end changes the frame's subtitle; the configured one has none.
TEST_F(SignInStore, ADevelopersFrontEndSetsTheSubtitleOnce) {
    auto store = makeStore(provider());
    QSignalSpy subtitles(store.get(), &AuthStore::subtitleChanged);
    // Each call makes a new network manager with the same front end, so the single change below
    // shows that the address is compared and not the object.
    const auto developers = [this] { return std::make_shared<NetworkManager>(settingsOf(service)); };
    store->applyDeveloperEnvironment(developers());
    store->applyDeveloperEnvironment(developers());
    EXPECT_EQ(subtitles.size(), 1);
    EXPECT_EQ(store->subtitle(), service.frontendURL());
    EXPECT_TRUE(store->hasAuthManager());

    // The address is the same as before, but coming through useServer it counts as the configured
    // front end. The subtitle goes away, which is the second change.
    store->useServer(service.frontendURL());
    ASSERT_TRUE(idle(store->tasks()));
    EXPECT_EQ(subtitles.size(), 2);
    EXPECT_EQ(store->subtitle(), std::nullopt);
}

// With no window of the program active the web pages have nothing to show over: nothing is asked.
TEST_F(SignInStore, AProviderSignInWithoutAnActiveWindowAsksNothing) {
    auto store = makeStore(provider());
    // All three are started without waiting in between, so a request from any one of them would
    // show up in the shared log.
    for (const auto kind :
         {AuthStore::ProviderSignIn::google, AuthStore::ProviderSignIn::microsoft, AuthStore::ProviderSignIn::apple}) {
        store->signIn(kind);
    }
    ASSERT_TRUE(idle(store->tasks()));
    settleScreens();
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

} // namespace
} // namespace hv::test
