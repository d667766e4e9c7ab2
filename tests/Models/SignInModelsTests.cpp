#include "Models/Captcha.h"
#include "Models/LoginConfiguration.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"

#include "AccountFixtures.h"

using hv::LoginConfiguration;
using Identifier = hv::LoginConfiguration::Identifier;
using namespace hv::test::account;

TEST(LoginConfiguration, IdentifiersFromJson) {
    const std::pair<const char *, Identifier> cases[] = {
        {"NATIVE_LOGIN", Identifier::native},
        {"OAUTH2", Identifier::oAuth2},
        {"SAML2", Identifier::saml2},
        {"saml2", Identifier::native},
        {"", Identifier::native},
        {"google_not_confirmed", Identifier::google},
        {"microsoft_not_confirmed", Identifier::microsoft},
        {"apple_not_confirmed", Identifier::apple},
        {"APPLE_NOT_CONFIRMED", Identifier::native},
    };
    for (const auto &[text, identifier] : cases) {
        EXPECT_EQ(LoginConfiguration::identifierFromJson(QString(text)), identifier) << text;
    }
    decodingFailure([] { LoginConfiguration::identifierFromJson(2); });
    decodingFailure([] { LoginConfiguration::identifierFromJson(QJsonValue::Null); });
    EXPECT_EQ(hv::rawValue(Identifier::google), "google_not_confirmed");
}

TEST(LoginConfiguration, IdentifierAndLogoOfEachCase) {
    const LoginConfiguration::OAuth oAuth{true, "https://idp/auth", std::nullopt, "https://idp/logo.svg", false};
    const LoginConfiguration::SAML2 saml{true, "https://idp/login", std::nullopt, "request", "https://idp/saml.svg"};
    struct Case {
        LoginConfiguration configuration;
        Identifier identifier;
        std::optional<QString> logoUrl;
    };
    const Case cases[] = {
        {LoginConfiguration::oAuth(oAuth), Identifier::oAuth2, "https://idp/logo.svg"},
        {LoginConfiguration::saml(saml), Identifier::saml2, "https://idp/saml.svg"},
        {LoginConfiguration::google(oAuth), Identifier::google, "https://idp/logo.svg"},
        {LoginConfiguration::microsoft(oAuth), Identifier::microsoft, "https://idp/logo.svg"},
        {LoginConfiguration::apple(LoginConfiguration::OAuth{}), Identifier::apple, std::nullopt},
        {LoginConfiguration::native(), Identifier::native, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.configuration.identifier(), c.identifier);
        EXPECT_EQ(c.configuration.logoUrl(), c.logoUrl);
    }
    EXPECT_NE(LoginConfiguration::google(oAuth), LoginConfiguration::microsoft(oAuth));
    EXPECT_EQ(LoginConfiguration::saml(saml).samlSettings()->loginUrl, "https://idp/login");
    EXPECT_EQ(LoginConfiguration::saml(saml).oAuthSettings(), nullptr);
}

TEST(Captcha, AnswersByVersion) {
    using Version = hv::Captcha::Version;
    const auto turnstile = hv::Captcha::answer(Version::turnstile, "T0k");
    ASSERT_TRUE(turnstile);
    EXPECT_EQ(turnstile->parameters(), (QMap<QString, QString>{{"version", "TURNSTILE"}, {"response", "T0k"}}));
    const auto enterprise = hv::Captcha::answer(Version::enterprise, "E1");
    EXPECT_EQ(enterprise->parameters(),
              (QMap<QString, QString>{{"version", "ENTERPRISE_CHALLENGE"}, {"response", "E1"}}));
}

TEST(Captcha, DevelopmentAnswerOnlyForTheDevelopmentServices) {
    using Version = hv::Captcha::Version;
    hv::test::ScopedEnvironment token("HOURVANE_DEV_CAPTCHA_TOKEN", "throwaway-test-token");
    for (const char *environment : {"dev", "feat"}) {
        const auto first = hv::Captcha::answer(Version::dev, "page token", environment);
        const auto second = hv::Captcha::answer(Version::dev, "another", environment);
        ASSERT_TRUE(first && second) << environment;
        EXPECT_EQ(first->parameters(),
                  (QMap<QString, QString>{{"version", "DEV"}, {"response", "throwaway-test-token"}}));
        EXPECT_EQ(second->parameters(), first->parameters());
    }
    for (const char *environment : {"stage", "prod", "DEV", ""}) {
        EXPECT_EQ(hv::Captcha::answer(Version::dev, "page token", environment), std::nullopt) << environment;
    }
}

TEST(Captcha, NoDevelopmentAnswerWithoutAToken) {
    if (*hv::BuildInfo::developmentCaptchaToken) {
        GTEST_SKIP() << "this build was configured with a development captcha token";
    }
    hv::test::ScopedEnvironment token("HOURVANE_DEV_CAPTCHA_TOKEN", nullptr);
    EXPECT_EQ(hv::Captcha::dev("dev"), std::nullopt);
}

TEST(CaptchaConfig, PageAddress) {
    using Config = hv::Captcha::Config;
    using Version = hv::Captcha::Version;
    const QString frontend = "https://app.example.com";
    const auto relative = hv::URLString::fromString("/captcha/");
    const auto absolute = hv::URLString::fromString("https://captcha.example.com/page");

    EXPECT_EQ((Config{true, relative, Version::dev, ""}).url(frontend), "https://app.example.com/captcha");
    EXPECT_EQ((Config{true, absolute, Version::turnstile, "0x4AAA"}).url(frontend),
              "https://captcha.example.com/page/desktop-mac?siteKey=0x4AAA");
    EXPECT_EQ((Config{true, relative, Version::enterprise, "6Lc+k y/&z"}).url(frontend),
              "https://app.example.com/captcha/desktop-mac?siteKey=6Lc%2Bk%20y%2F%26z");
    EXPECT_EQ((Config{true, std::nullopt, Version::turnstile, "K"}).url(frontend), "");
    EXPECT_EQ((Config{false, std::nullopt, Version::dev, ""}).url(frontend), "");
    EXPECT_EQ((Config{true, absolute, Version::dev, "ignored"}).sitePath(), "");
}

TEST(CaptchaConfig, JsonForm) {
    using Config = hv::Captcha::Config;
    const Config read = Config::fromJson(object(R"({"enabled": true, "preferredVersion": "TURNSTILE"})"));
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.pageUrl, std::nullopt);
    EXPECT_EQ(read.preferredVersion, hv::Captcha::Version::turnstile);
    EXPECT_EQ(read.key, "");
    EXPECT_EQ(compact(read.toJson()), R"({"enabled":true,"key":"","preferredVersion":"TURNSTILE"})");

    const Config full = Config::fromJson(
        object(R"({"enabled": false, "pageUrl": "/captcha/", "preferredVersion": "ENTERPRISE", "key": "K"})"));
    EXPECT_EQ(full.pageUrl, hv::URLString::relative("/captcha"));
    EXPECT_EQ(Config::fromJson(full.toJson()), full);
    EXPECT_EQ(compact(full.toJson()),
              R"({"enabled":false,"key":"K","pageUrl":"/captcha","preferredVersion":"ENTERPRISE"})");
    // Addresses that lose their last "/" down to nothing, or to a bare prefix, still read back as they were.
    for (const char *address : {"/", "https://", "/captcha//"}) {
        const QString json = QStringLiteral(R"({"enabled": false, "pageUrl": "%1", "preferredVersion": "ENTERPRISE"})")
                                 .arg(QString::fromLatin1(address));
        const Config stored = Config::fromJson(object(json.toUtf8().constData()));
        EXPECT_EQ(Config::fromJson(stored.toJson()), stored) << address;
    }

    for (const char *json : {R"({"preferredVersion": "DEV"})", R"({"enabled": true, "preferredVersion": "turnstile"})",
                             R"({"enabled": true})", R"({"enabled": true, "preferredVersion": "DEV", "key": 1})",
                             R"({"enabled": true, "preferredVersion": "DEV", "pageUrl": "http://captcha"})",
                             R"({"enabled": true, "preferredVersion": "DEV", "pageUrl": 1})"}) {
        decodingFailure([&] { Config::fromJson(object(json)); });
    }
}
