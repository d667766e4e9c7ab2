/*
 * Two helpers for sign-in steps: one shows an alert, the other awaits the captcha and reports its
 * outcome.
 */
#include "Scenes/Auth/SignInSteps.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/Auth/CaptchaService.h"

namespace hv::signInSteps {

void alert(const QString &title, const QString &message) {
    AlertService::shared().show(title, message, AlertService::Action::ok());
}

QCoro::Task<CaptchaStep> solveCaptcha(NetworkSettings settings) {
    if (!settings.captcha || !settings.captcha->enabled) {
        co_return CaptchaStep{};
    }
    // The service is a local of the coroutine, so it stays alive in the suspended frame until the
    // answer comes.
    CaptchaService service(*settings.captcha, settings.frontendURL);
    QCoro::Task<std::optional<Captcha>> solving = service.request();
    std::optional<Captcha> answer = co_await std::move(solving);
    const bool cancelled = !answer.has_value();
    co_return CaptchaStep{.cancelled = cancelled, .answer = std::move(answer)};
}

} // namespace hv::signInSteps
