#include "Models/LoginConfiguration.h"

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
