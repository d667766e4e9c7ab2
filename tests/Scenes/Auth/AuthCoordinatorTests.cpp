#include "Networking/NetworkManager.h"
#include "Scenes/Auth/AuthCoordinator.h"
#include "Scenes/Auth/SignInHosts.h"

#include "stand-in/StandInService.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

using Workspace = Organization::Workspace;

NetworkSettings settingsOf(const StandInService &service) {
    NetworkSettings settings = NetworkSettings::withFrontendURL(service.frontendURL());
    settings.baseURL = service.readBaseURL();
    settings.writeEndpointURL = service.writeBaseURL();
    return settings;
}

// The refresh token is derived from the token, so "regional-login" comes with
// "regional-login-refresh". A distinct token for each endpoint lets a test tell from the result
// which call supplied the access.
QJsonObject accessJson(const QString &token) {
    return {{"token", token}, {"refreshToken", token + "-refresh"}, {"id", "user-1"}, {"name", "N"}, {"email", "e@x"}};
}

// Four kinds of answer a sign-in can end with. They differ in what they can be used for: the
// access carries a refresh token and a user, the specific access a bare token, and the exchange a
// token for someone who still needs an account.
const AuthResponse accessResponse = AuthResponse::Access{
    .token = "sign-in-token", .refreshToken = "sign-in-refresh", .user = {.id = "user-1", .name = "N", .email = "e@x"}};
const AuthResponse specificResponse = AuthResponse::SpecificAccess{.token = "specific-token"};
const AuthResponse exchangeResponse = AuthResponse::Exchange{.token = "exchange-token", .defaultUsername = "ann"};
const AuthResponse verificationResponse = AuthResponse::SubdomainVerification{.token = "v", .email = "e@x"};

// The sign-in's own server and a regional one, with the answers of the exchange calls scripted.
class SignInFlow : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this also puts the configured front end
    // back after a test that changed it. That setting is static and would otherwise carry over.
    SignInFlow() {
        SignInHosts::setConfiguredFrontendURL(global.frontendURL());
        globalProvider = std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(global)));
        regionalProvider = std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(regional)));
        // The first leg of entering a regional workspace: the global server trades the sign-in's
        // token for "vuro-1". The second leg goes to one of the two regional endpoints below, the
        // login for members or the invitation for invited people.
        global.on("POST", "/write/v1/vuro/exchange-native", Answer::json(QJsonObject{{"vuroExchangeToken", "vuro-1"}}),
                  false);
        regional.on("POST", "/write/v1/vuro/login/exchange-native", Answer::json(accessJson("regional-login")), false);
        regional.on("PUT", "/write/v1/invitations/regions", Answer::json(accessJson("invitation-access")), false);
        // Results are collected instead of opening a session. The co_return makes the lambda a
        // coroutine, which the callback's task type needs.
        coordinator = std::make_unique<AuthCoordinator>(nullptr, std::nullopt,
                                                        [this](AuthCoordinator::Result result) -> QCoro::Task<> {
                                                            results.append(std::move(result));
                                                            co_return;
                                                        });
    }

    Workspace workspace(const QString &region, bool onSubdomain = false, bool invited = false) const {
        Workspace w;
        w.id = "w1";
        w.name = "Studio";
        w.region = region;
        w.isOnSubdomain = onSubdomain;
        // The address is the regional server's whatever the region says, so a workspace marked
        // "global" still boots there when it is selected.
        w.url = regional.frontendURL();
        // The presence of an invitation, not its contents, is what the tests vary to tell an
        // invited person from a member.
        if (invited) {
            w.invitation = Workspace::Invitation{
                .id = "i1", .code = "c", .inviter = "x", .notificationId = "n", .userId = "user-1"};
        }
        return w;
    }

    // Keeps the order of arrival, so comparing the lists checks the sequence and that nothing else
    // was sent.
    static QStringList paths(const StandInService &service) {
        QStringList result;
        for (const RecordedRequest &request : service.requests()) {
            result.append(request.path);
        }
        return result;
    }

    // The servers come first and the coordinator last. Members are destroyed in reverse order, so
    // the coordinator goes before the results its callback writes to and before the servers its
    // providers talk to.
    StandInService global;
    StandInService regional;
    AuthCoordinator::Provider globalProvider;
    AuthCoordinator::Provider regionalProvider;
    QList<AuthCoordinator::Result> results;
    std::unique_ptr<AuthCoordinator> coordinator;
};

// Every path of a known workspace into the session.
TEST_F(SignInFlow, EntersAWorkspaceByTheKindOfAnswerTheWorkspaceAndTheGlobalProvider) {
    // A success appends one result, createAccount sets the navigation item and sends nothing, and
    // invalid throws. The three checks after the call are exclusive, so a row also fails if two of
    // these happen together.
    enum class End { success, createAccount, invalid };
    struct Row {
        const char *name;
        AuthResponse response;
        // Compared without regard to case: "GLOBAL" and "global" both count as the global region,
        // and "eu" as a regional one.
        QString region;
        // A sub-domain sends even a global workspace through the exchange when the answer is an
        // access. The row "access, sub-domain" therefore ends with "regional-login" where "access,
        // global" keeps "sign-in-token".
        bool onSubdomain;
        bool invited;
        // Without the global provider the exchange cannot be made. An access then keeps its own
        // token, an invitation is accepted with what the sign-in gave, and an exchange answer for
        // a member is invalid.
        bool withGlobal;
        // Matters for an exchange answer with an invitation: with the terms still open the person
        // is sent to create an account before either server is asked.
        bool termsAccepted;
        QStringList globalPaths;
        QStringList regionalPaths;
        End end;
        // Names the call that supplied the access: "sign-in-token" when the sign-in's own was
        // kept, "regional-login" from the login and "invitation-access" from the invitation.
        QString accessToken; // of the result
    };
    const QString exchange = "/write/v1/vuro/exchange-native";
    const QString login = "/write/v1/vuro/login/exchange-native";
    const QString invitation = "/write/v1/invitations/regions";
    // clang-format off
    const QList<Row> rows{
        {"access, global", accessResponse, "GLOBAL", false, false, true, true, {}, {}, End::success, "sign-in-token"},
        {"access, regional", accessResponse, "eu", false, false, true, true, {exchange}, {login}, End::success, "regional-login"},
        {"access, sub-domain", accessResponse, "global", true, false, true, true, {exchange}, {login}, End::success, "regional-login"},
        {"access, regional, no global", accessResponse, "eu", false, false, false, true, {}, {}, End::success, "sign-in-token"},
        {"specific, invited regional", specificResponse, "eu", false, true, true, true, {exchange}, {invitation}, End::success, "invitation-access"},
        {"access, invited, no global", accessResponse, "eu", false, true, false, true, {}, {invitation}, End::success, "invitation-access"},
        {"specific, regional", specificResponse, "eu", false, false, true, true, {exchange}, {login}, End::success, "regional-login"},
        {"specific, global", specificResponse, "global", false, false, true, true, {}, {}, End::invalid, ""},
        {"exchange, invited, terms open", exchangeResponse, "eu", false, true, true, false, {}, {}, End::createAccount, ""},
        {"exchange, invited regional", exchangeResponse, "eu", false, true, true, true, {exchange}, {invitation}, End::success, "invitation-access"},
        {"exchange, invited global", exchangeResponse, "global", false, true, true, true, {}, {invitation}, End::success, "invitation-access"},
        {"exchange, regional", exchangeResponse, "eu", false, false, true, true, {exchange}, {login}, End::success, "regional-login"},
        {"exchange, regional, no global", exchangeResponse, "eu", false, false, false, true, {}, {}, End::invalid, ""},
        {"exchange, global", exchangeResponse, "global", true, false, true, true, {}, {}, End::invalid, ""},
        {"verification", verificationResponse, "eu", false, false, true, true, {}, {}, End::invalid, ""},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // One coordinator and one pair of servers serve all the rows, so the logs, the results and
        // the navigation item must be emptied or a row would see what the previous one left.
        global.clearRequests();
        regional.clearRequests();
        results.clear();
        coordinator->setCreateAccountNavItem(std::nullopt);
        const AuthUserInfo info{.email = "e@x", .name = std::nullopt, .hasAcceptedTerms = row.termsAccepted};
        std::optional<HourvaneError> failure;
        try {
            // The regional provider is the workspace's own in every row, including those in the
            // global region. The row varies the second provider, the one the exchange goes to.
            await(coordinator->enter(workspace(row.region, row.onSubdomain, row.invited), info, row.response,
                                     regionalProvider, row.withGlobal ? globalProvider : nullptr));
        } catch (const HourvaneError &error) {
            // Kept rather than left to end the test, so that a row expecting an error can still
            // check which requests were sent.
            failure = error;
        }
        EXPECT_EQ(paths(global), row.globalPaths);
        EXPECT_EQ(paths(regional), row.regionalPaths);
        EXPECT_EQ(results.size(), row.end == End::success ? 1 : 0);
        EXPECT_EQ(coordinator->createAccountNavItem().has_value(), row.end == End::createAccount);
        EXPECT_EQ(failure.has_value(), row.end == End::invalid);
        // The size check above does not stop the test, so the emptiness is checked again before
        // the first result is read.
        if (row.end == End::success && !results.isEmpty()) {
            EXPECT_EQ(results.first().workspaceId, "w1");
            EXPECT_EQ(results.first().access.token, row.accessToken);
            // The session has to go on with the workspace's provider, even where the token came
            // straight from the sign-in.
            EXPECT_EQ(results.first().provider, regionalProvider);
        }
    }
}

// Looks at the contents of the calls where the table looks at their paths. The workspace travels
// in the query of the exchange. The login then carries the exchanged token together with the
// sign-in's own pair, which the access answer alone can supply.
TEST_F(SignInFlow, TheExchangeCarriesTheWorkspaceAndTheLoginTheLocalTokens) {
    const AuthUserInfo info{.email = "e@x", .name = "Ann", .hasAcceptedTerms = true};
    await(coordinator->enter(workspace("eu"), info, accessResponse, regionalProvider, globalProvider));
    const RecordedRequest exchange = global.requests().last();
    EXPECT_EQ(exchange.query, "workspaceId=w1");
    EXPECT_EQ(exchange.jsonBody(), QJsonObject({{"hourvaneAccessToken", "sign-in-token"}}));
    EXPECT_EQ(regional.requests().last().jsonBody(), QJsonObject({{"vuroExchangeToken", "vuro-1"},
                                                                  {"localAuthToken", "sign-in-token"},
                                                                  {"localRefreshToken", "sign-in-refresh"}}));

    regional.clearRequests();
    // With no global provider the exchange is skipped, so the invitation carries the sign-in's
    // "exchange-token" itself, under limboTokenRequest.
    await(coordinator->enter(workspace("eu", false, true), info, exchangeResponse, regionalProvider, nullptr));
    const QJsonObject accepted = regional.requests().last().jsonBody();
    EXPECT_EQ(accepted.value("limboTokenRequest").toObject(), QJsonObject({{"exchangeToken", "exchange-token"}}));
    EXPECT_EQ(accepted.value("name"), "Ann");
    // The terms were accepted before, so the request has no entry for them.
    EXPECT_FALSE(accepted.contains("terms"));
}

// Selecting first boots the server at the workspace's address and then decides. A workspace that
// requires SSO stops at a navigation item holding the new provider, and the access at hand is not
// used. Without that requirement the same call goes on into the workspace.
TEST_F(SignInFlow, SelectBootsTheWorkspacesServerAndStopsAtItsOwnSignIn) {
    Workspace sso = workspace("global");
    sso.requireSSO = true;
    const AuthUserInfo info{.email = "e@x", .name = std::nullopt, .hasAcceptedTerms = true};
    await(coordinator->select(sso, info, accessResponse, globalProvider));
    ASSERT_TRUE(coordinator->subdomainNavItem());
    // The item's provider must point at the workspace's server, not at the one the person signed
    // in to, since the next sign-in goes there.
    EXPECT_EQ(coordinator->subdomainNavItem()->provider->networkManager().settings().frontendURL,
              regional.frontendURL());
    EXPECT_EQ(paths(regional), QStringList{"/web/boot"});
    EXPECT_TRUE(results.isEmpty());

    await(coordinator->select(workspace("global"), info, accessResponse, globalProvider));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().access.token, "sign-in-token");
    // The result holds a provider made for the workspace's address, although the token is still
    // the sign-in's. The global server has been asked nothing in either call.
    EXPECT_NE(results.first().provider, globalProvider);
    EXPECT_TRUE(paths(global).isEmpty());
}

TEST_F(SignInFlow, AWorkspaceAddressOutsideTheServicesDomainIsRefusedBeforeAnythingIsSent) {
    // One address for each reason to refuse: a foreign domain, the right host without https, and
    // text that is no web address.
    for (const QString &url : {QStringLiteral("https://app.elsewhere.example"),
                               QStringLiteral("http://app.hourvane.com"), QStringLiteral("notaurl")}) {
        SCOPED_TRACE(url.toStdString());
        SignInHosts::setConfiguredFrontendURL("https://app.hourvane.com");
        Workspace w = workspace("global");
        w.url = url;
        EXPECT_THROW(await(coordinator->select(w, {}, accessResponse, globalProvider)), HourvaneError);
        EXPECT_TRUE(results.isEmpty());
    }
    const SignInHosts hosts("https://app.hourvane.com");
    // Both a host below the configured one and a sibling under the same parent domain are
    // admitted, and a path makes no difference.
    EXPECT_TRUE(hosts.admits(QStringLiteral("https://eu.app.hourvane.com")));
    EXPECT_TRUE(hosts.admits(QStringLiteral("https://acme.hourvane.com/path")));
    // The parent domain has to be the end of the host name: here it is just the beginning, and the
    // host belongs to another domain. An address with a user name before the host is refused even
    // though the host itself would be admitted.
    EXPECT_FALSE(hosts.admits(QStringLiteral("https://hourvane.com.evil.example")));
    EXPECT_FALSE(hosts.admits(QStringLiteral("https://user@acme.hourvane.com")));
}

// With an exchange answer, no organisations lead to creating one, and organisations without
// workspaces lead to creating a workspace. With an access, a single workspace without an
// invitation is entered at once. An empty list, an invitation or several workspaces open the
// picker, since there the person has something to decide or to see.
TEST_F(SignInFlow, RoutesOnTheOrganisationsAndTheKindOfAnswer) {
    Organization empty{.id = "o0", .name = "Empty", .workspaces = {}, .isAdmin = false};
    Organization one{.id = "o1", .name = "One", .workspaces = {workspace("global")}, .isAdmin = false};
    Organization invited{.id = "o2", .name = "Inv", .workspaces = {workspace("global", false, true)}, .isAdmin = false};
    Organization two{.id = "o3",
                     .name = "Two",
                     .workspaces = {workspace("global"), workspace("global", false, true)},
                     .isAdmin = false};
    const AuthUserInfo info{.email = "e@x", .name = std::nullopt, .hasAcceptedTerms = true};

    await(coordinator->route({}, info, exchangeResponse, globalProvider));
    ASSERT_TRUE(coordinator->createOrganizationNavItem());
    // The suggested user name comes from the exchange answer and has to survive into the next
    // screen.
    EXPECT_EQ(coordinator->createOrganizationNavItem()->exchange.defaultUsername, "ann");

    await(coordinator->route({empty, empty}, info, exchangeResponse, globalProvider));
    ASSERT_TRUE(coordinator->createWorkspaceNavItem());
    EXPECT_EQ(coordinator->createWorkspaceNavItem()->organizations.size(), 2);
    EXPECT_FALSE(coordinator->workspacePickerNavItem());

    for (const auto &organizations : {QList<Organization>{}, QList<Organization>{invited}, QList<Organization>{two}}) {
        // The item outlasts a call to route, so it is cleared to show that each list opens the
        // picker by itself.
        coordinator->setWorkspacePickerNavItem(std::nullopt);
        await(coordinator->route(organizations, info, accessResponse, globalProvider));
        ASSERT_TRUE(coordinator->workspacePickerNavItem());
        EXPECT_EQ(coordinator->workspacePickerNavItem()->organizations, organizations);
    }
    coordinator->setWorkspacePickerNavItem(std::nullopt);
    // The empty organisation does not count as a choice: one workspace in total is left, so it is
    // entered and a result arrives without the picker.
    await(coordinator->route({one, empty}, info, accessResponse, globalProvider));
    EXPECT_FALSE(coordinator->workspacePickerNavItem());
    EXPECT_EQ(results.size(), 1);
}

// The fixture scripts no answer for the memberships. The error has to reach the caller, with no
// screen opened and no result handed on.
TEST_F(SignInFlow, AFailingMembershipsCallChangesNothing) {
    EXPECT_THROW(await(coordinator->handle(accessResponse, globalProvider)), HourvaneError);
    EXPECT_FALSE(coordinator->workspacePickerNavItem());
    EXPECT_FALSE(coordinator->createOrganizationNavItem());
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(SignInFlow, ItemsAreFreshStepsAndTheRedirectOpensOnce) {
    const AuthUserInfo info{.email = "e@x", .name = std::nullopt, .hasAcceptedTerms = true};
    // Two items built from the same data still differ in id, so opening the same step again counts
    // as a new one.
    const AuthCoordinator::SubdomainNavItem item(regionalProvider, info, workspace("global"));
    EXPECT_NE(item.id, AuthCoordinator::SubdomainNavItem(regionalProvider, info, workspace("global")).id);
    // The redirect is held back at construction and shown when the screen first appears. This
    // coordinator has an empty callback, as nothing here gets as far as a result.
    AuthCoordinator redirected(nullptr, AuthCoordinator::Redirect{item}, {});
    EXPECT_FALSE(redirected.subdomainNavItem());
    int changes = 0;
    QObject::connect(&redirected, &AuthCoordinator::subdomainNavItemChanged, [&] { ++changes; });
    redirected.showRedirectOnFirstAppearance();
    ASSERT_TRUE(redirected.subdomainNavItem());
    EXPECT_EQ(redirected.subdomainNavItem()->id, item.id);
    redirected.setSubdomainNavItem(std::nullopt);
    // The second appearance must not reopen what the person has closed. Hence two changes in all:
    // one for showing the item and one for clearing it.
    redirected.showRedirectOnFirstAppearance();
    EXPECT_FALSE(redirected.subdomainNavItem());
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace hv::test
