/*
 * Shows a captcha page in a window of its own and turns the outcome into one value for a waiting
 * coroutine. request() sets up the window and suspends on m_continuation; decide(), the window's
 * signal handlers and the destructor resume it, and whichever comes first settles the answer.
 * Since resume() only queues the coroutine, these callers return before it goes on.
 */
#include "Scenes/Auth/CaptchaService.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/QueryItems.h"
#include "Scenes/Auth/WebSignInFailure.h"

namespace hv {

CaptchaService::CaptchaService(Captcha::Config config, QString frontendURL, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_frontendURL(std::move(frontendURL)) {}

CaptchaService::~CaptchaService() {
    // The coroutine runs on after this object is gone, so request() must touch no member after its
    // co_await.
    m_continuation.resume(std::nullopt);
    WebSignInWindow::closeLater(m_window);
}

QCoro::Task<std::optional<Captcha>> CaptchaService::request() {
    if (m_config.preferredVersion == Captcha::Version::dev) {
        co_return Captcha::dev();
    }
    m_window = WebSignInWindow::make();
    if (!m_window) {
        co_return std::nullopt;
    }
    // Set before load(), so that the first navigation already passes through decide().
    m_window->navigationPolicy = [this](const WebSignInWindow::Navigation &navigation) { return decide(navigation); };
    connect(m_window.get(), &WebSignInWindow::closedByUser, this, [this] {
        m_continuation.resume(std::nullopt);
        WebSignInWindow::closeLater(m_window);
    });
    // The answer is nothing, as for a closed window, but the user is told why no page came.
    connect(m_window.get(), &WebSignInWindow::failed, this, [this](const QString &reason) {
        AlertService::shared().show(localized("Something went wrong"), webSignInFailureMessage(reason),
                                    AlertService::Action::ok());
        m_continuation.resume(std::nullopt);
        WebSignInWindow::closeLater(m_window);
    });
    m_window->show({.title = QString(), .size = windowSize, .resizable = false});
    const QUrl page(m_config.url(m_frontendURL), QUrl::StrictMode);
    if (page.isValid() && !page.scheme().isEmpty()) {
        m_window->load(page);
    }
    auto answer = m_continuation.wait();
    co_return co_await answer;
}

WebSignInWindow::Policy CaptchaService::decide(const WebSignInWindow::Navigation &navigation) {
    const std::optional<QString> token = firstQueryItemValue(navigation.url, QStringLiteral("token"));
    // A navigation to "?token=abc" ends the request with "abc" and is itself cancelled, while
    // "?token" without "=" gives no value and loads like any other page.
    if (!token) {
        return WebSignInWindow::Policy::allow;
    }
    m_continuation.resume(Captcha::answer(m_config.preferredVersion, *token));
    WebSignInWindow::closeLater(m_window);
    return WebSignInWindow::Policy::cancel;
}

} // namespace hv
