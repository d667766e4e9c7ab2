#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Networking/NetworkManager.h"
#include "Platform/HelperWebSignInWindow.h"
#include "Platform/SingleInstanceChannel.h"
#include "Scenes/Auth/AuthManager.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Auth/CaptchaService.h"
#include "Scenes/Auth/OAuthService.h"
#include "Scenes/Auth/SamlService.h"

#include "TestPaths.h"
#include "stand-in/StandInService.h"
#include "support/CoroutineTest.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInIdentityProvider.h"
#include "support/TestBrowser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <unistd.h>

namespace hv::test {
namespace {

NetworkSettings settingsOf(const StandInService &service) {
    NetworkSettings settings = NetworkSettings::withFrontendURL(service.frontendURL());
    settings.baseURL = service.readBaseURL();
    settings.writeEndpointURL = service.writeBaseURL();
    return settings;
}

// The names and values of a query in their order, as they stand in the address.
QList<std::pair<QString, QString>> queryItems(const QUrl &url) {
    // A list and not a map, because both the order and repeated names matter to the tests. A query
    // without any text gives one pair of empty strings.
    QList<std::pair<QString, QString>> items;
    for (const QString &item : url.query(QUrl::FullyEncoded).split(u'&')) {
        // The value is everything after the first equals sign, so a=b=c gives a and b=c. It stays
        // percent-encoded, as FullyEncoded delivered it.
        items.append({item.section(u'=', 0, 0), item.section(u'=', 1)});
    }
    return items;
}

// Where the system would open an address: the small browser, which hands the callback over as a second start.
class SystemBrowser : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the name of its method, which is why open is a slot and the class
    // has Q_OBJECT. The host table leads idp.test to the local provider, so an https address
    // without a port still arrives there.
    explicit SystemBrowser(const StandInIdentityProvider &idp) {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        browser.hosts.insert(QStringLiteral("idp.test"), QUrl(idp.baseURL()));
        browser.onForeignScheme = [this](const QUrl &url) {
            // Noted before it is delivered, so a test can see that a callback came even when no
            // attempt accepts it.
            callbacks.append(url);
            SystemBrowserAuthenticationSession::deliver(url);
        };
    }
    // Qt keeps a bare pointer to the handler for the whole process, so it must be taken out before
    // this object goes.
    ~SystemBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    TestBrowser browser;
    QList<QUrl> opened;
    QList<QUrl> callbacks;
    // When false, an address is noted in opened but not loaded. The attempt then stays open until
    // the test delivers a callback of its own or cancels it.
    bool follows = true;

public slots:
    void open(const QUrl &url) {
        opened.append(url);
        if (follows) {
            browser.load(url);
        }
    }
};

class WebSignIn : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the service can be given its redirect
    // and the presenter can point at alerts.
    WebSignIn() {
        TestBrowser::install();
        StandInIdentityProvider::serveFrontEndRedirect(service);
        AlertService::shared().setPresenter(&alerts);
    }
    // The body runs before the members are destroyed, so the shared alert service lets go of
    // alerts while it still exists.
    ~WebSignIn() override {
        AlertService::shared().setPresenter(nullptr);
        TestBrowser::uninstall();
    }

    struct Alerts final : AlertPresenter {
        // Answers at once with 0, so that no alert holds up the loop, and keeps the alert for the
        // test to look at.
        std::optional<int> runModal(const Alert &alert) override {
            shown.append(alert);
            return 0;
        }
        QList<Alert> shown;
    };

    // The query alone differs between tests: client_id=c1 makes a configuration that works, and
    // scope=x one without a client id, which cannot be used.
    LoginConfiguration::OAuth oAuth(const QString &query) const {
        // The provider's address has no port: the authorisation address keeps none.
        return {.active = true,
                .url = "https://idp.test/authorize?" + query,
                .logoutUrl = std::nullopt,
                .logoUrl = std::nullopt,
                .forceSSO = false};
    }

    StandInService service;
    StandInIdentityProvider idp;
    Alerts alerts;
    // Declared after service, since members are built in the order of their declaration and this
    // one reads the service's addresses.
    std::shared_ptr<AuthProvider> provider =
        std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(service)));
};

TEST_F(WebSignIn, TheAuthorizationAddressCarriesTheEightItemsInOrder) {
    struct Row {
        QString configured;
        QStringList names;
        QString clientId;
        QString scope;
    };
    // The names every address must have, in this order. Google's host adds prompt at the end and
    // Apple's adds response_mode.
    const QStringList eight{"redirect_uri", "access_type", "response_type", "client_id",
                            "nonce",        "state",       "scope",         "include_granted_scopes"};
    // In the first row the last of two client ids counts, the port 8443 goes, and the scope falls
    // back to email. In the second the configured scope is encoded once more, so %20 becomes
    // %2520, while redirect_uri and state do not appear a second time beside the program's own.
    const QList<Row> rows{
        {"https://login.example:8443/oauth?client_id=a&client_id=b", eight, "b", "email"},
        {"https://login.example/o?client_id=a&scope=openid%20x&redirect_uri=evil&state=s", eight, "a", "openid%2520x"},
        {"https://accounts.google.com/o/oauth2/auth?client_id=g", eight + QStringList{"prompt"}, "g", "email"},
        {"https://appleid.apple.com/auth/authorize?client_id=p", eight + QStringList{"response_mode"}, "p", "email"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.configured.toStdString());
        const auto request = OAuthService::authorizationRequest(
            {.active = true, .url = row.configured, .logoutUrl = {}, .logoUrl = {}, .forceSSO = false},
            "https://app.example/login/ios/oauth2");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->url.port(), -1);
        // The list checks order and repetition, which the map beside it cannot show; the map is
        // for looking up single values.
        QStringList names;
        QMap<QString, QString> values;
        for (const auto &[name, value] : queryItems(request->url)) {
            names.append(name);
            values.insert(name, value);
        }
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(values.value("client_id"), row.clientId);
        EXPECT_EQ(values.value("scope"), row.scope);
        EXPECT_EQ(values.value("state"), base64Encoded(request->state));
        // The request keeps the raw state, and the address carries it in Base64: 36 bytes are 12
        // groups of three, each of which becomes four characters, so 48 without padding.
        EXPECT_EQ(request->state.size(), 36);
        EXPECT_EQ(values.value("state").size(), 48);
    }
    // No request is made when the address or the client id is absent.
    EXPECT_FALSE(OAuthService::authorizationRequest({}, "r"));
    EXPECT_FALSE(OAuthService::authorizationRequest({.url = "https://login.example/o?scope=x"}, "r"));
}

TEST_F(WebSignIn, OAuthEndsWithTheCodeThatTheFrontEndHandsBack) {
    // Must exist before the request starts, because it catches the address that the request opens.
    SystemBrowser system(idp);
    OAuthService oauth(nullptr);
    auto settings = settingsOf(service);
    // Can be awaited directly: the browser follows the redirects and delivers the callback while
    // the loop turns.
    const auto response = await(oauth.request(oAuth("client_id=c1"), settings, OAuthService::Provider::oAuth));
    EXPECT_EQ(response.code, idp.code);
    EXPECT_EQ(response.redirectUri, service.frontendURL() + "/login/ios/oauth2");
    ASSERT_EQ(idp.authorizeQueries.size(), 1);
    // The response holds the raw state and nonce, so they are encoded again to compare them with
    // what the provider was sent.
    EXPECT_EQ(idp.authorizeQueries.first().queryItemValue("state", QUrl::FullyDecoded), base64Encoded(response.state));
    EXPECT_EQ(idp.authorizeQueries.first().queryItemValue("nonce", QUrl::FullyDecoded), base64Encoded(response.nonce));
    // The callback is taken once; later ones find no attempt.
    ASSERT_EQ(system.callbacks.size(), 1);
    EXPECT_FALSE(SystemBrowserAuthenticationSession::deliver(system.callbacks.first()));
}

TEST_F(WebSignIn, ACallbackWithAnotherStateOrNoneIsDroppedAndTheAttemptWaitsOn) {
    SystemBrowser system(idp);
    // The provider answers with this text in place of the state it was given, so the browser's own
    // callback does not match the attempt.
    idp.answeredState = "forged";
    OAuthService oauth(nullptr);
    std::optional<OAuthService::Response> response;
    // Lets the request run while the test goes on; response stays empty until the request has
    // ended with a value.
    auto task =
        resultInto(oauth.request(oAuth("client_id=c1"), settingsOf(service), OAuthService::Provider::apple), response);
    ASSERT_TRUE(spinUntil([&] { return !system.callbacks.isEmpty(); }));
    // The callback has been handed over by now. The extra turns would let a wrongly accepted
    // answer come through before the check.
    spinFor(50);
    EXPECT_FALSE(response);
    // Taken decoded from the opened address and encoded again for the callback below, so that
    // Base64 characters such as + and / arrive unchanged.
    const QString state = QUrlQuery(system.opened.first()).queryItemValue("state", QUrl::FullyDecoded);
    // Four ways of not matching: another state, none, an empty one, and the bare name without an
    // equals sign.
    for (const char *stranger :
         {"com.norvo.hourvane://oauth?code=x&state=other", "com.norvo.hourvane://oauth?code=x",
          "com.norvo.hourvane://oauth?code=x&state=", "com.norvo.hourvane://oauth?code=x&state"}) {
        EXPECT_FALSE(SystemBrowserAuthenticationSession::deliver(QUrl(stranger))) << stranger;
    }
    // The scheme is checked too: an https address is not taken as a callback.
    EXPECT_FALSE(SystemBrowserAuthenticationSession::deliver(QUrl("https://app.example/?code=x")));
    // Accepted after all the refusals, which shows that none of them ended the attempt.
    EXPECT_TRUE(SystemBrowserAuthenticationSession::deliver(
        QUrl("com.norvo.hourvane://oauth?code=right&state=" + QUrl::toPercentEncoding(state))));
    ASSERT_TRUE(spinUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->code, "right");
    // With Apple as the provider the redirect goes to a path of its own, not to the
    // /login/ios/oauth2 of the general OAuth sign-in.
    EXPECT_EQ(response->redirectUri, service.frontendURL() + "/api/auth/sso/apple-native/callback");
}

TEST_F(WebSignIn, ANewAttemptEndsTheOneBeforeItAndTakesTheCallback) {
    SystemBrowser system(idp);
    // Both addresses are noted and neither is loaded, so the two attempts overlap for as long as
    // the test needs.
    system.follows = false;
    OAuthService oauth(nullptr);
    std::optional<OAuthService::Response> first;
    std::optional<OAuthService::Response> second;
    auto firstTask =
        resultInto(oauth.request(oAuth("client_id=c1"), settingsOf(service), OAuthService::Provider::oAuth), first);
    auto secondTask =
        resultInto(oauth.request(oAuth("client_id=c2"), settingsOf(service), OAuthService::Provider::oAuth), second);
    // Both requests have to have opened their address, as the last one is read next and must
    // belong to the second attempt.
    ASSERT_TRUE(spinUntil([&] { return system.opened.size() == 2; }));
    const QString state = QUrlQuery(system.opened.last()).queryItemValue("state", QUrl::FullyDecoded);
    EXPECT_TRUE(SystemBrowserAuthenticationSession::deliver(
        QUrl("com.norvo.hourvane://oauth?code=late&state=" + QUrl::toPercentEncoding(state))));
    ASSERT_TRUE(spinUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second->code, "late");
    EXPECT_FALSE(first); // it ended as cancelled
}

TEST_F(WebSignIn, ASecondStartForwardsTheCallbackToTheRunningProgram) {
    QTemporaryDir folder;
    // The channel lies in a temporary folder, so runs at the same time, or a running program, do
    // not meet on it.
    SingleInstanceChannel channel(folder.filePath("channel"));
    ASSERT_TRUE(channel.listen());
    // A second listener on the same path is turned down, and that is how a second start learns
    // that the program already runs. The forwarding below still has to work after this attempt.
    EXPECT_FALSE(SingleInstanceChannel(folder.filePath("channel")).listen());
    // Connects the channel to the session, so that an address arriving there is treated like one
    // delivered in this process.
    SystemBrowserAuthenticationSession::receiveCallbacks(channel);
    SystemBrowser system(idp);
    system.follows = false;
    OAuthService oauth(nullptr);
    std::optional<OAuthService::Response> response;
    auto task =
        resultInto(oauth.request(oAuth("client_id=c1"), settingsOf(service), OAuthService::Provider::oAuth), response);
    ASSERT_TRUE(spinUntil([&] { return !system.opened.isEmpty(); }));
    const QString state = QUrlQuery(system.opened.first()).queryItemValue("state", QUrl::FullyDecoded);
    QProcess second;
    // A process of its own, given the path of the channel and the callback's address, as a second
    // start of the program would be.
    second.start(QStringLiteral(HV_CALLBACK_FORWARDER_PROBE),
                 {folder.filePath("channel"),
                  "com.norvo.hourvane://oauth?code=forwarded&state=" + QUrl::toPercentEncoding(state)});
    // Turns the loop instead of blocking on the process, because this same loop has to take in
    // what the other side sends.
    ASSERT_TRUE(spinUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(spinUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->code, "forwarded");
}

TEST_F(WebSignIn, GivingUpInTheBrowserOrAnUnusableConfigurationEndsAsLoginCanceled) {
    SystemBrowser system(idp);
    system.follows = false;
    auto owned = std::make_unique<SystemBrowserAuthenticationSession>();
    // Ownership moves into the service on the next line. The plain pointer is kept to cancel the
    // session and to ask for its state, and it is good for as long as the service lives.
    SystemBrowserAuthenticationSession *session = owned.get();
    OAuthService oauth(nullptr, std::move(owned));
    // Fires while the first request is being awaited. With the session as its context, the timer
    // is dropped if the session goes first.
    QTimer::singleShot(20, session, [session] { session->cancel(); });
    // The first configuration works and is ended by the timer. The empty one and the one without a
    // client id must end in the same way by themselves.
    for (const auto &configuration : {oAuth("client_id=c1"), LoginConfiguration::OAuth{}, oAuth("scope=x")}) {
        try {
            await(oauth.request(configuration, settingsOf(service), OAuthService::Provider::oAuth));
            ADD_FAILURE() << "the sign-in succeeded";
        } catch (const HourvaneError &error) {
            EXPECT_EQ(error.kind(), HourvaneError::Kind::loginCanceled);
        }
    }
    // One address for three requests: an unusable configuration is turned away before a browser is
    // opened.
    EXPECT_EQ(system.opened.size(), 1);
    EXPECT_FALSE(session->isRunning());
}

TEST_F(WebSignIn, TheRelayStateAndTheFormAreTheBytesTheProviderReads) {
    {
        // The relay state contains the time zone, so it is fixed for this block and the expected
        // bytes hold on any machine.
        const ScopedTimeZone berlin("Europe/Berlin");
        // The spaces around w1 are trimmed, the quotation mark is escaped, and the keys come in a
        // fixed order because the result is compared as bytes.
        EXPECT_EQ(SamlService::makeRelayState("com.norvo.hourvane://oauth", "ac\"me", std::optional<QString>(" w1 ")),
                  QByteArray(R"({"location":"com.norvo.hourvane://oauth","organizationName":"ac\"me",)"
                             R"("invitationWorkspace":"w1","appName":"desktop-mac","timeZone":"Europe/Berlin"})"));
        // An organisation name of blanks and an absent workspace leave their keys out; they are
        // not written as empty values.
        EXPECT_EQ(SamlService::makeRelayState("l", "   ", std::nullopt),
                  QByteArray(R"({"location":"l","appName":"desktop-mac","timeZone":"Europe/Berlin"})"));
    }
    // A plus must become %2B, since a form reader would take it for a space, and a space becomes
    // %20. The characters /, ? and ~ stay as they are.
    EXPECT_EQ(SamlService::percentEncoded({{"SAMLRequest", "a+b=/c d~"}, {"RelayState", "{\"k\":\"?\"}"}}),
              QByteArray("SAMLRequest=a%2Bb%3D/c%20d~&RelayState=%7B%22k%22%3A%22?%22%7D"));
    // The message is escaped before it goes into the page, so markup in it is shown as text.
    EXPECT_EQ(SamlService::errorPage("<b>x</b>"),
              "<p style=\"text-align:center;font:'helvetica neue', sans-serif;color:red\">&lt;b&gt;x&lt;/b&gt;</p>");
}

TEST_F(WebSignIn, TheFinalRedirectNamesTheResultOrTheError) {
    using R = SamlService::Result;
    struct Row {
        QString query;
        std::variant<R, HourvaneError> expected;
    };
    const QString thanks = "Thank you for attempting to log in. If your email is registered, we will send a secure "
                           "login link shortly.";
    const QString permission = "You don't have permission to perform this action.";
    // The order of precedence, row by row: an exchange token goes before a token, and a subdomain
    // token counts only together with error 1036. An error that is no number is ignored, while
    // 1020 beats a token beside it. An unknown number such as 77 still gives an error with a text,
    // and a query with none of these names counts as cancelled. An empty token is still a token.
    const QList<Row> rows{
        {"token=T", R(SamlService::Access{"T"})},
        {"token=", R(SamlService::Access{""})},
        {"exchangeToken=E&token=T", R(SamlService::Exchange{"E"})},
        {"error=1036&subdomainVerificationToken=S&email=a%40b.c", R(SamlService::SubdomainVerification{"S", "a@b.c"})},
        {"subdomainVerificationToken=S&token=T", R(SamlService::Access{"T"})},
        {"error=word&token=T", R(SamlService::Access{"T"})},
        {"error=1020&token=T", HourvaneError::server(HourvaneError::Server::accountNotRegistered, thanks)},
        {"error=403", HourvaneError::server(HourvaneError::Server::forbidden, permission)},
        {"error=77", HourvaneError::unknown(permission)},
        {"other=1", HourvaneError(HourvaneError::Kind::loginCanceled)},
        {"", HourvaneError(HourvaneError::Kind::loginCanceled)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.query.toStdString());
        const auto outcome = SamlService::readRedirect("com.norvo.hourvane://oauth?" + row.query);
        if (const auto *error = std::get_if<HourvaneError>(&row.expected)) {
            ASSERT_TRUE(std::holds_alternative<HourvaneError>(outcome));
            EXPECT_EQ(std::get<HourvaneError>(outcome), *error);
        } else {
            ASSERT_TRUE(std::holds_alternative<R>(outcome));
            // The index says which kind of result it is; the tokens are compared after that, since
            // equal tokens could belong to different kinds.
            EXPECT_EQ(std::get<R>(outcome).index(), std::get<R>(row.expected).index());
            // One lambda reads the token of every alternative, which works because each of them
            // has a member of that name.
            const auto token = [](const R &r) { return std::visit([](const auto &v) { return v.token; }, r); };
            EXPECT_EQ(token(std::get<R>(outcome)), token(std::get<R>(row.expected)));
        }
    }
}

TEST_F(WebSignIn, SamlSignInFollowsTheProviderToTheApplicationsAddress) {
    LoginConfiguration::SAML2 config{.active = true,
                                     .loginUrl = idp.baseURL() + "/saml/login",
                                     .logoutUrl = "https://idp.example/logout",
                                     .samlRequest = "PHNhbWw+",
                                     .logoUrl = std::nullopt};
    // The SAML flow ends with a token that still has to be turned into the user's access; this is
    // the answer to that second step.
    service.on(
        "POST", "/write/v1/auth/token/refresh",
        Answer::json(QJsonObject{{"token", "a"}, {"refreshToken", "r"}, {"id", "u"}, {"name", "n"}, {"email", "e"}}),
        false);
    // The temporary manager lives until the end of the whole expression, and so for as long as the
    // await takes.
    const AuthResponse response = await(AuthManager(provider, AlertService::shared()).samlSignIn(config, "w9"));
    ASSERT_TRUE(response.accessPayload());
    EXPECT_EQ(service.requestsTo("/write/v1/auth/token/refresh").first().jsonBody().value("refreshToken"),
              "saml-token");
    ASSERT_EQ(idp.samlForms.size(), 1);
    // The plus at the end of the configured request has become %2B, and the relay state opens with
    // the encoded brace of its JSON.
    EXPECT_TRUE(idp.samlForms.first().startsWith("SAMLRequest=PHNhbWw%2B&RelayState=%7B"));
    EXPECT_EQ(TestBrowser::latest, nullptr); // the window went once the flow ended

    // A provider that sends the user back to its sign-in page: an error ends the flow, a token does not count.
    idp.samlRedirect = "/saml/login?error=403";
    // Uses the service without the manager, so the error is seen as the SAML flow itself throws
    // it.
    SamlService refused(config, "acme", std::nullopt);
    try {
        await(refused.request());
        ADD_FAILURE() << "the sign-in succeeded";
    } catch (const HourvaneError &error) {
        EXPECT_TRUE(error.isServerError(HourvaneError::Server::forbidden));
    }

    LoginConfiguration::SAML2 incomplete = config;
    // Without a request to post there is nothing to send to the provider, so the sign-in has to
    // end with an error.
    incomplete.samlRequest.reset();
    SamlService broken(incomplete, "acme", std::nullopt);
    EXPECT_THROW(await(broken.request()), HourvaneError);
}

TEST_F(WebSignIn, ClosingTheSamlWindowCancelsTheSignIn) {
    // Leads to an ordinary page and not to the program's address, so the flow does not end by
    // itself and the window stays open.
    idp.samlRedirect = "/somewhere";
    SamlService saml({.active = true,
                      .loginUrl = idp.baseURL() + "/saml/login",
                      .logoutUrl = " ",
                      .samlRequest = "r",
                      .logoUrl = {}},
                     "acme", std::nullopt);
    std::optional<SamlService::Result> result;
    std::optional<HourvaneError> error;
    // The lambda is kept in a variable because its captures live in the lambda object, not in the
    // coroutine. Calling a temporary one would leave the coroutine with captures that are gone
    // after the first suspension.
    auto run = [&]() -> QCoro::Task<> {
        try {
            result = co_await saml.request();
        } catch (const HourvaneError &caught) {
            error = caught;
        }
    };
    auto task = run();
    // Waits for a loaded page, so that the window is closed in the middle of a running flow.
    ASSERT_TRUE(spinUntil([&] { return TestBrowser::latest && !TestBrowser::latest->html.isEmpty(); }));
    EXPECT_EQ(TestBrowser::latest->clearedWebsiteData, 0);
    EXPECT_EQ(TestBrowser::latest->style.title, "SAML2 Login");
    TestBrowser::latest->closeByUser();
    ASSERT_TRUE(spinUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->kind(), HourvaneError::Kind::loginCanceled);
}

// A sign-in window whose helper cannot start, or ends by itself, says why; it is never taken for a sign-in the user
// cancelled. As root, the web engine keeps its sandbox on and refuses to run: the text names what allows it.
TEST_F(WebSignIn, ASamlWindowThatCannotRunSaysWhy) {
    // Both variables change how Qt WebEngine starts, so the test sets them itself and does not
    // depend on the machine's environment.
    const ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
    const ScopedEnvironment flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
    QTemporaryDir folder;
    // The first path does not exist, so the helper cannot start. The second starts and ends at
    // once with a failure status.
    for (const QString &helper : {folder.filePath("missing-helper"), QStringLiteral("/bin/false")}) {
        HelperWebSignInWindow::install(helper, {});
        SamlService saml({.active = true,
                          .loginUrl = idp.baseURL() + "/saml/login",
                          .logoutUrl = std::nullopt,
                          .samlRequest = "r",
                          .logoUrl = {}},
                         "acme", std::nullopt);
        std::optional<HourvaneError> error;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await saml.request();
            } catch (const HourvaneError &caught) {
                error = caught;
            }
        };
        auto task = run();
        ASSERT_TRUE(spinUntil([&] { return error.has_value(); })) << helper.toStdString();
        // Must differ from loginCanceled, or the failure would look like the user's own decision.
        EXPECT_EQ(error->kind(), HourvaneError::Kind::unknown) << helper.toStdString();
        EXPECT_TRUE(error->message().startsWith("The sign-in window could not start: "))
            << error->message().toStdString();
        // The hint has to be there for root and absent for everyone else, so the two truth values
        // are compared.
        EXPECT_EQ(error->message().contains("QTWEBENGINE_DISABLE_SANDBOX=1"), ::geteuid() == 0);
    }

    // The captcha's page gives no answer then, and an alert says why.
    CaptchaService captcha({.enabled = true,
                            .pageUrl = URLString::absolute(idp.baseURL() + "/captcha"),
                            .preferredVersion = Captcha::Version::enterprise,
                            .key = "site"},
                           service.frontendURL());
    // The outer optional says whether the request has ended, the inner one whether it brought a
    // captcha. The helper installed last in the loop, /bin/false, is still in place for this
    // request.
    std::optional<std::optional<Captcha>> answer;
    auto task = resultInto(captcha.request(), answer);
    ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    // The alert is shown on its own schedule and may follow the answer, so it is waited for
    // separately.
    ASSERT_TRUE(spinUntil([&] { return !alerts.shown.isEmpty(); }));
    EXPECT_TRUE(alerts.shown.first().message.startsWith("The sign-in window could not start: "));
}

TEST_F(WebSignIn, TheCaptchaAnswerComesFromTheTokenOfANavigation) {
    Captcha::Config config{.enabled = true,
                           .pageUrl = URLString::absolute(idp.baseURL() + "/captcha"),
                           .preferredVersion = Captcha::Version::enterprise,
                           .key = "site"};
    // Names are matched by case, so Token is passed over. The first token counts and is decoded,
    // which turns a%20b into a b, and the later one is ignored.
    idp.captchaQuery = "Token=no&token=a%20b&token=second";
    CaptchaService captcha(config, service.frontendURL());
    const auto answer = await(captcha.request());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->parameters(), (QMap<QString, QString>{{"version", "ENTERPRISE_CHALLENGE"}, {"response", "a b"}}));

    CaptchaService closed(config, service.frontendURL());
    // This navigation has no token, so the window stays open until the test closes it.
    idp.captchaQuery = "nothing=here";
    std::optional<std::optional<Captcha>> none;
    auto task = resultInto(closed.request(), none);
    ASSERT_TRUE(spinUntil([&] { return TestBrowser::latest && !TestBrowser::latest->html.isEmpty(); }));
    TestBrowser::latest->closeByUser();
    ASSERT_TRUE(spinUntil([&] { return none.has_value(); }));
    // The request has ended, as the outer optional shows, but without a captcha: closing the
    // window is an answer and not an error.
    EXPECT_FALSE(*none);
}

TEST_F(WebSignIn, TheCodeRequestGoesOnOnlyWhenACodeWillCome) {
    // The address as the request path carries it.
    await(provider->sendCode("e@x.com", std::nullopt, std::nullopt));
    // Learned from a real request, so that the answers below are registered under the exact path
    // the program uses.
    const QString path = service.requests().last().path;
    struct Row {
        Answer answer;
        bool goesOn;
        QString alert;
    };
    // An address that is not registered and a refused permission show an alert and still go on.
    // Being asked too often stops the step.
    const QList<Row> rows{
        {Answer::empty(200), true, ""},
        {Answer::error(400, 1020, "no"), true,
         "Thank you for attempting to log in. If your email is registered, we will send a secure login link "
         "shortly."},
        {Answer::error(403, 403, "no"), true, "You don't have permission to perform this action."},
        {Answer::error(429, 429, "slow down"), false, "Too many attempts."},
    };
    for (const Row &row : rows) {
        // Each row looks at the first alert, so those of the row before must be gone.
        alerts.shown.clear();
        service.on("POST", path, row.answer, false);
        bool wentOn = true;
        try {
            await(AuthManager(provider, AlertService::shared()).sendCode("e@x.com"));
        } catch (AuthManager::Error) {
            wentOn = false;
        }
        EXPECT_EQ(wentOn, row.goesOn);
        // Ends at once for the row that expects no alert. The result of the wait is not needed,
        // because the comparison below fails if the text did not come.
        spinUntil([&] { return !alerts.shown.isEmpty() || row.alert.isEmpty(); }, 2000);
        EXPECT_EQ(alerts.shown.isEmpty() ? QString() : alerts.shown.first().message, row.alert);
        // The captcha is not configured yet at this point, so its field must be left out of the
        // body.
        EXPECT_FALSE(service.requestsTo(path).last().jsonBody().contains("captchaValue"));
    }

    // With the captcha on, a closed captcha window sends nothing.
    NetworkSettings settings = settingsOf(service);
    settings.captcha = Captcha::Config{
        .enabled = true, .pageUrl = std::nullopt, .preferredVersion = Captcha::Version::turnstile, .key = "k"};
    // Changes the settings of the network manager that the provider already uses, so the next
    // manager built on it sees the captcha.
    provider->networkManager().setSettings(settings);
    service.clearRequests();
    bool cancelled = false;
    // Turns the loop itself until the window is there. If none appears in time it closes nothing,
    // and the checks below report it.
    auto closeIt = [&] {
        spinUntil([&] { return TestBrowser::latest != nullptr; }, 5000);
        if (TestBrowser::latest) {
            TestBrowser::latest->closeByUser();
        }
    };
    // Queued before the await, which holds this function up until the request has ended; the
    // closing has to happen from inside that loop.
    QTimer::singleShot(0, closeIt);
    try {
        await(AuthManager(provider, AlertService::shared()).sendCode("e@x.com"));
    } catch (AuthManager::Error) {
        cancelled = true;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(WebSignIn, TheProviderListsTheMethodsInTheServersOrder) {
    using I = LoginConfiguration::Identifier;
    LoginSettings settings;
    settings.google = LoginConfiguration::OAuth{.active = false};
    // Google is given settings and native needs none. SAML and Microsoft have no settings here and
    // drop out, and the repeated entry stays. Five preferences thus give google, native, google.
    settings.preferences = {I::google, I::native, I::saml2, I::microsoft, I::google};
    const auto methods = AuthProvider::loginConfigurations(settings);
    QList<LoginConfiguration::Kind> kinds;
    for (const auto &method : methods) {
        kinds.append(method.kind());
    }
    using K = LoginConfiguration::Kind;
    // An inactive configuration is still listed: google was given active = false above.
    EXPECT_EQ(kinds, (QList<K>{K::google, K::native, K::google}));
    EXPECT_TRUE(AuthProvider::loginConfigurations(LoginSettings{}).isEmpty());

    // There is no googleConfiguration in this answer, so asking for it has to fail and not give an
    // empty one.
    service.account.loginSettings = QJsonObject{{"loginPreferences", QJsonArray{"NATIVE_LOGIN"}}};
    try {
        await(provider->googleConfiguration());
        ADD_FAILURE();
    } catch (const HourvaneError &error) {
        EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
    }
    const auto terms = AuthProvider::termsOfUseText();
    ASSERT_TRUE(terms.link);
    // The link is a start and a length within the text. They must cut out exactly these words, so
    // a change to the sentence has to move them along.
    EXPECT_EQ(terms.text.mid(terms.link->start, terms.link->length), "Terms of Use");
}

} // namespace
} // namespace hv::test

#include "WebSignInTests.moc"
