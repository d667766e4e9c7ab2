#include "Platform/WebEngine/WebEngineSignInWindow.h"
#include "Scenes/Auth/CaptchaService.h"
#include "Scenes/Auth/SamlService.h"

#include "support/CoroutineTest.h"
#include "support/StandInIdentityProvider.h"

#include <gtest/gtest.h>

const QString ownScheme = QStringLiteral("com.norvo.hourvane");

// The pages are shown on the display that xvfb-run gives, without WebEngine's sandbox (the CI runs as root);
// WebEngine shares its OpenGL context with the application's and learns the application's scheme before the
// application exists.
void hvTestBeforeApplication() {
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Without a session bus, D-Bus would start one by forking this threaded process, and under the address
    // sanitizer the child can hang for good on a lock another thread held: no bus is tried at all.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    hv::WebEngineSignInWindow::registerSchemes({ownScheme});
}

namespace hv::test {
namespace {

// The web sign-ins in the WebEngine window, against the stand-in identity provider.
class WebEngineSignIn : public ::testing::Test {
protected:
    WebEngineSignIn() { WebEngineSignInWindow::install({ownScheme}); }
    ~WebEngineSignIn() override { WebSignInWindow::setFactory(nullptr); }

    StandInIdentityProvider idp;
};

TEST_F(WebEngineSignIn, SamlEndsAtTheServerRedirectToTheApplicationsAddress) {
    idp.samlRedirect = QStringLiteral("com.norvo.hourvane://oauth?exchangeToken=E1&token=T1");
    SamlService saml({.active = true,
                      .loginUrl = idp.baseURL() + "/saml/login",
                      .logoutUrl = QStringLiteral("https://idp.example/logout"),
                      .samlRequest = QStringLiteral("PHNhbWw+"),
                      .logoUrl = std::nullopt},
                     QStringLiteral("acme"), std::nullopt);
    const SamlService::Result result = await(saml.request());
    ASSERT_TRUE(std::holds_alternative<SamlService::Exchange>(result));
    EXPECT_EQ(std::get<SamlService::Exchange>(result).token, "E1");
    ASSERT_EQ(idp.samlForms.size(), 1);
    EXPECT_TRUE(idp.samlForms.first().startsWith("SAMLRequest=PHNhbWw%2B&RelayState=%7B%22location%22"));
}

TEST_F(WebEngineSignIn, TheCaptchaPageAnswersWithTheTokenOfItsNavigation) {
    idp.captchaPageRunsScript = true;
    idp.captchaQuery = QStringLiteral("token=solved%20by%20page");
    CaptchaService captcha({.enabled = true,
                            .pageUrl = URLString::absolute(idp.baseURL() + "/captcha"),
                            .preferredVersion = Captcha::Version::turnstile,
                            .key = QStringLiteral("site-key")},
                           QStringLiteral("https://app.example"));
    const std::optional<Captcha> answer = await(captcha.request());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->parameters(), (QMap<QString, QString>{{"version", "TURNSTILE"}, {"response", "solved by page"}}));
}

} // namespace
} // namespace hv::test
