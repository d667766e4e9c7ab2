#include "ExtensionsAndHelpers/AlertService.h"
#include "Platform/HelperWebSignInWindow.h"
#include "Platform/WebEngine/WebEngineSignInWindow.h"
#include "Scenes/Auth/CaptchaService.h"
#include "Scenes/Auth/SamlService.h"

#include "Scenes/RecordingAlerts.h"
#include "TestPaths.h"
#include "support/CoroutineTest.h"
#include "support/StandInIdentityProvider.h"

#include <gtest/gtest.h>

#include <signal.h>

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

// Where the WebEngine window runs: in this process, or in the helper program, as the application shows it.
enum class Shown { inThisProcess, inTheHelper };

void installWindows(Shown shown) {
    if (shown == Shown::inThisProcess) {
        WebEngineSignInWindow::install({ownScheme});
    } else {
        HelperWebSignInWindow::install(QStringLiteral(HV_WEB_SIGN_IN_HELPER), {ownScheme});
    }
}

// The web sign-ins in the WebEngine window, against the stand-in identity provider.
class WebEngineSignIn : public ::testing::TestWithParam<Shown> {
protected:
    WebEngineSignIn() { installWindows(GetParam()); }
    ~WebEngineSignIn() override { WebSignInWindow::setFactory(nullptr); }

    StandInIdentityProvider idp;
};

INSTANTIATE_TEST_SUITE_P(Windows, WebEngineSignIn, ::testing::Values(Shown::inThisProcess, Shown::inTheHelper),
                         [](const ::testing::TestParamInfo<Shown> &info) {
                             return info.param == Shown::inThisProcess ? "InThisProcess" : "InTheHelper";
                         });

TEST_P(WebEngineSignIn, SamlEndsAtTheServerRedirectToTheApplicationsAddress) {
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

TEST_P(WebEngineSignIn, TheCaptchaPageAnswersWithTheTokenOfItsNavigation) {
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

// The helper's window is gone when the helper is: the flow ends as if the user had closed it, and the next
// window starts a helper again.
// The alerts a test's flows show, kept instead of opened.
class ShownAlerts {
public:
    ShownAlerts() { AlertService::shared().setPresenter(&m_alerts); }
    ~ShownAlerts() { AlertService::shared().setPresenter(nullptr); }
    ShownAlerts(const ShownAlerts &) = delete;
    ShownAlerts &operator=(const ShownAlerts &) = delete;

    // The message of the first alert, once one was shown.
    QString firstMessage() {
        spinUntil([this] { return !m_alerts.alerts.isEmpty(); });
        return m_alerts.alerts.isEmpty() ? QString() : m_alerts.alerts.first().message;
    }

private:
    AnsweringAlerts m_alerts;
};

TEST(WebEngineSignInHelper, AHelperThatEndsClosesItsWindowsAndTheNextWindowStartsAnother) {
    StandInIdentityProvider idp;
    ShownAlerts alerts;
    installWindows(Shown::inTheHelper);
    // A page without the captcha's answer: the window stays open.
    CaptchaService captcha({.enabled = true,
                            .pageUrl = URLString::absolute(idp.baseURL() + "/no-captcha-here"),
                            .preferredVersion = Captcha::Version::turnstile,
                            .key = QStringLiteral("site-key")},
                           QStringLiteral("https://app.example"));
    QCoro::Task<std::optional<Captcha>> answer = captcha.request();
    ASSERT_TRUE(spinUntil([] { return HelperWebSignInWindow::helperProcessId() != 0; }));
    const qint64 first = HelperWebSignInWindow::helperProcessId();
    ASSERT_EQ(kill(pid_t(first), SIGKILL), 0);
    EXPECT_EQ(await(std::move(answer)), std::nullopt);
    EXPECT_EQ(alerts.firstMessage(), "The sign-in window could not start: it crashed");

    idp.captchaPageRunsScript = true;
    CaptchaService again({.enabled = true,
                          .pageUrl = URLString::absolute(idp.baseURL() + "/captcha"),
                          .preferredVersion = Captcha::Version::turnstile,
                          .key = QStringLiteral("site-key")},
                         QStringLiteral("https://app.example"));
    const std::optional<Captcha> solved = await(again.request());
    EXPECT_TRUE(solved);
    EXPECT_NE(HelperWebSignInWindow::helperProcessId(), first);
    WebSignInWindow::setFactory(nullptr);
}

TEST(WebEngineSignInHelper, AHelperThatCannotStartEndsTheFlowAndSaysWhy) {
    ShownAlerts alerts;
    HelperWebSignInWindow::install(QStringLiteral("/nonexistent/HourvaneDesktopWebSignIn"), {ownScheme});
    CaptchaService captcha({.enabled = true,
                            .pageUrl = URLString::absolute(QStringLiteral("http://127.0.0.1:9/captcha")),
                            .preferredVersion = Captcha::Version::turnstile,
                            .key = QStringLiteral("site-key")},
                           QStringLiteral("https://app.example"));
    EXPECT_EQ(await(captcha.request()), std::nullopt);
    EXPECT_TRUE(alerts.firstMessage().startsWith("The sign-in window could not start: "))
        << alerts.firstMessage().toStdString();
    WebSignInWindow::setFactory(nullptr);
}

} // namespace
} // namespace hv::test
