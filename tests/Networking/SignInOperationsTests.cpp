#include "Networking/OperationsFixture.h"
#include "Networking/Printers.h"

#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>

using hv::AuthResponse;
using hv::HourvaneError;
using hv::LoginConfiguration;
using hv::LoginSettings;
using hv::NetworkManager;
using hv::Token;
using hv::test::Answer;
using Identifier = LoginConfiguration::Identifier;
using OAuth = LoginConfiguration::OAuth;
using Server = HourvaneError::Server;

namespace {

class SignInOperations : public hv::test::Operations {
protected:
    SignInOperations() { model.users["user-1"].email = email; }

    // Every log line so far, none of which may hold what a sign-in sends.
    void expectNothingSecretIn(hv::test::LogCapture &log, const QStringList &secrets) {
        for (const QString &entry : log.entries()) {
            for (const QString &secret : secrets) {
                EXPECT_FALSE(entry.contains(secret)) << entry.toStdString();
            }
        }
    }

    const QString email = "first.last+tag@example.com";
    const QByteArray encodedEmail = "first.last%2Btag%40example.com";
};

QJsonObject object(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST_F(SignInOperations, LoginSettingsAreReadLeniently) {
    struct Case {
        const char *json;
        std::optional<LoginSettings> settings; // nothing: the read fails
    };
    const auto settings = [](auto fill) {
        LoginSettings s;
        fill(s);
        return std::optional(s);
    };
    const Case cases[] = {
        {R"({"loginPreferences": ["NATIVE_LOGIN", "OAUTH2", "NATIVE_LOGIN", "LATER_METHOD"]})",
         settings([](LoginSettings &s) {
             s.preferences = {Identifier::native, Identifier::oAuth2};
         })},
        {R"({"oAuthConfiguration": {"url": "https://sso.example"}})", LoginSettings{}},
        {R"({"oAuthConfiguration": {"url": "https://sso.example", "forceSSO": true, "active": false,
             "logoutUrl": "https://sso.example/out", "logoUri": "https://sso.example/logo.png"}})",
         settings([](LoginSettings &s) {
             s.oAuth =
                 OAuth{true, "https://sso.example", "https://sso.example/out", "https://sso.example/logo.png", true};
         })},
        {R"({"logoURL": "https://front.example/logo.svg", "googleConfiguration": {"url": "https://g.example",
             "forceSSO": false, "logoUri": "https://g.example/own.png"}, "microsoftConfiguration": "not an object"})",
         settings([](LoginSettings &s) {
             s.google = OAuth{true, "https://g.example", std::nullopt, "https://front.example/logo.svg", false};
         })},
        {R"({"appleConfiguration": {"url": "https://apple.example", "forceSSO": true, "logoUri": "x"}})",
         settings([](LoginSettings &s) {
             s.apple = OAuth{true, "https://apple.example", {}, {}, false};
         })},
        {R"({"saml2Settings": {"loginUrl": "https://idp.example"}})", LoginSettings{}},
        {R"({"logoURL": "https://front.example/l.svg", "saml2Settings": {"loginUrl": "https://idp.example",
             "samlRequest": "req", "active": false}})",
         settings([](LoginSettings &s) {
             s.saml2 = LoginConfiguration::SAML2{true, "https://idp.example", {}, "req", "https://front.example/l.svg"};
         })},
        {R"({"logoURL": 7})", std::nullopt},
        {R"({"loginPreferences": "NATIVE_LOGIN"})", std::nullopt},
        {R"({"loginPreferences": [1]})", std::nullopt},
    };
    for (const Case &c : cases) {
        model.loginSettings = object(c.json);
        try {
            EXPECT_EQ(std::optional(hv::test::await(client.getLoginSettings())), c.settings) << c.json;
        } catch (const HourvaneError &error) {
            EXPECT_EQ(c.settings, std::nullopt) << c.json;
            EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON) << c.json;
        }
        EXPECT_EQ(last().path, "/api/v1/system-settings/login-settings");
        EXPECT_EQ(last().header("X-Auth-Token"), std::nullopt);
    }
    service.on("GET", "/api/v1/system-settings/login-settings", Answer::json(QJsonArray()), false);
    EXPECT_EQ(failure(client.getLoginSettings()).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
}

TEST_F(SignInOperations, ACodeIsSentToTheAddressAndSignsInOnceWithoutLeavingATrace) {
    hv::test::LogCapture log;
    hv::test::await(client.sendVerificationCode(email, std::nullopt, std::nullopt));
    EXPECT_EQ(last().path.toLatin1(), "/write/v1/auth/verification/code/" + encodedEmail);
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"terms", QJsonArray()}}));
    const auto code = model.issuedCode(email);
    ASSERT_TRUE(code);

    const auto wrong = failure(client.validateVerificationCode(email, "000000", std::nullopt));
    EXPECT_TRUE(wrong.isServerError(Server::verificationInvalidCode));
    EXPECT_EQ(wrong.message(), "Invalid code");

    const AuthResponse response = hv::test::await(client.validateVerificationCode(email, *code, std::nullopt));
    EXPECT_EQ(last().path, "/write/v1/auth/verification/code/validate");
    EXPECT_EQ(last().query, "email=" + encodedEmail + "&code=" + code->toLatin1() + "&canCreateVuroOrganization=true");
    EXPECT_EQ(last().jsonBody(), QJsonObject());
    ASSERT_TRUE(response.accessPayload());
    EXPECT_EQ(response.accessPayload()->user.email, email);
    // A code serves once.
    EXPECT_TRUE(failure(client.validateVerificationCode(email, *code, std::nullopt))
                    .isServerError(Server::verificationInvalidCode));

    expectNothingSecretIn(log, {email, QString::fromLatin1(encodedEmail), *code, response.accessPayload()->token,
                                response.accessPayload()->refreshToken});
    EXPECT_TRUE(log.contains("NW: /auth/verification/code/{email}"));
}

TEST_F(SignInOperations, FiveWrongCodesSpendACodeSoThatOnlyANewCodeSignsIn) {
    const auto wrongFor = [](const QString &code) { return code == "111111" ? QString("222222") : QString("111111"); };
    hv::test::await(client.sendVerificationCode(email, std::nullopt, std::nullopt));
    const QString code = *model.issuedCode(email);
    for (int attempt = 1; attempt < 5; ++attempt) {
        EXPECT_TRUE(failure(client.validateVerificationCode(email, wrongFor(code), std::nullopt))
                        .isServerError(Server::verificationInvalidCode))
            << attempt;
    }
    // The fifth wrong code, and the right one after it, are told why: the code screen shows the service's words.
    for (const QString &tried : {wrongFor(code), code}) {
        const HourvaneError spent = failure(client.validateVerificationCode(email, tried, std::nullopt));
        EXPECT_TRUE(spent.isServerError(Server::tooManyRequests)) << tried.toStdString();
        EXPECT_EQ(spent.message(), "Too many wrong codes: this code no longer works. Send a new code and try again.");
    }

    // A new code starts its own count.
    hv::test::await(client.sendVerificationCode(email, std::nullopt, std::nullopt));
    const QString fresh = *model.issuedCode(email);
    EXPECT_TRUE(failure(client.validateVerificationCode(email, wrongFor(fresh), std::nullopt))
                    .isServerError(Server::verificationInvalidCode));
    EXPECT_TRUE(hv::test::await(client.validateVerificationCode(email, fresh, std::nullopt)).accessPayload());
}

TEST_F(SignInOperations, ACodeExpiresAndAnUnknownAddressGoesOnToTheSignUp) {
    model.signInCodeLifetimeSeconds = -1;
    hv::test::await(client.sendVerificationCode(email, std::nullopt, std::nullopt));
    EXPECT_TRUE(failure(client.validateVerificationCode(email, *model.issuedCode(email), std::nullopt))
                    .isServerError(Server::verificationExpiredCode));

    model.signInCodeLifetimeSeconds = 600;
    const QString newcomer = "new person@example.com";
    const AuthResponse previous = AuthResponse::Exchange{"earlier-exchange", std::nullopt};
    const auto captcha = hv::Captcha::turnstile("captcha-answer");
    hv::test::await(client.sendVerificationCode(newcomer, captcha, previous));
    EXPECT_EQ(last().path, "/write/v1/auth/verification/code/new%20person%40example.com");
    EXPECT_EQ(last().jsonBody(),
              (QJsonObject{{"exchangeToken", "earlier-exchange"},
                           {"terms", QJsonArray()},
                           {"captchaValue", QJsonObject{{"version", "TURNSTILE"}, {"response", "captcha-answer"}}}}));

    const auto response =
        hv::test::await(client.validateVerificationCode(newcomer, *model.issuedCode(newcomer), previous));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"exchangeToken", "earlier-exchange"}}));
    const auto *exchange = std::get_if<AuthResponse::Exchange>(&response.payload());
    ASSERT_TRUE(exchange);
    EXPECT_EQ(model.exchangeTokens.value(exchange->token), newcomer);
    EXPECT_EQ(exchange->defaultUsername, "new person");
}

TEST_F(SignInOperations, AVerificationValueIsCheckedWithoutBeingLogged) {
    hv::test::LogCapture log;
    model.verificationValues = {"good/value"};
    EXPECT_TRUE(hv::test::await(client.validateVerification("good/value")));
    EXPECT_EQ(last().path, "/api/v1/auth/verification/validate/good%2Fvalue");
    EXPECT_FALSE(hv::test::await(client.validateVerification("other")));
    expectNothingSecretIn(log, {"good", "other"});
}

TEST_F(SignInOperations, TheSingleSignOnExchangeSendsItsMembersAndRewordsTwoRefusals) {
    model.ssoCodes.insert("sso-code", email);
    const auto signedIn = hv::test::await(
        client.exchangeSSOCode("state", "nonce", "hourvane://callback", "sso-code", std::nullopt, std::nullopt));
    EXPECT_EQ(last().path, "/write/v1/auth/sso/code");
    EXPECT_EQ(
        last().jsonBody(),
        (QJsonObject{
            {"state", "state"}, {"nonce", "nonce"}, {"redirectURI", "hourvane://callback"}, {"code", "sso-code"}}));
    EXPECT_TRUE(signedIn.accessPayload());

    const auto refused = failure(client.exchangeSSOCode("s", "n", "r", "unknown", "w1", hv::OAuthLoginType::microsoft));
    EXPECT_EQ(last().jsonBody()["invitationWorkspace"], "w1");
    EXPECT_EQ(last().jsonBody()["loginType"], "MICROSOFT");
    EXPECT_EQ(last().jsonBody().size(), 6);
    EXPECT_TRUE(refused.isServerError(Server::accountNotRegistered));
    EXPECT_EQ(refused.message(), hv::localized("Thank you for attempting to log in. If your email is registered, we "
                                               "will send a secure login link shortly."));

    struct Case {
        Answer answer;
        Server code;
        QString message;
    };
    const Case cases[] = {
        {Answer::error(403, 403, "Nope"), Server::forbidden,
         hv::localized("You don't have permission to perform this action.")},
        {Answer::error(400, 501, "Bad state"), Server::badInput, "Bad state"},
    };
    for (const Case &c : cases) {
        service.on("POST", "/write/v1/auth/sso/code", c.answer, false);
        const auto error = failure(client.exchangeSSOCode("s", "n", "r", "c", std::nullopt, std::nullopt));
        EXPECT_TRUE(error.isServerError(c.code));
        EXPECT_EQ(error.message(), c.message);
    }
}

TEST_F(SignInOperations, TheAppleSignInSendsTheTimeZoneAndTheClientIdOnRequest) {
    model.appleCodes = {{"apple-1", email}, {"apple-2", email}};
    EXPECT_TRUE(hv::test::await(client.loginWithApple("apple-1", false)).accessPayload());
    EXPECT_EQ(last().path, "/write/v1/auth/sso/apple");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"authorizationCode", "apple-1"},
                                              {"canCreateVuroOrganization", true},
                                              {"timeZone", NetworkManager::timeZoneName()}}));
    EXPECT_FALSE(NetworkManager::timeZoneName().contains(' '));
    hv::test::await(client.loginWithApple("apple-2", true));
    EXPECT_EQ(last().jsonBody().size(), 4);
    EXPECT_EQ(last().jsonBody()["clientId"], hv::appIdentifier());
    EXPECT_TRUE(failure(client.loginWithApple("apple-1", true)).isServerError(Server::forbidden));
}
