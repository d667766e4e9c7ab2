#pragma once

#include "Models/Captcha.h"
#include "Networking/NetworkSettings.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace hv::signInSteps {

// The alert of a sign-in step with the one Ok button; texts as given.
void alert(const QString &title, const QString &message);

// The answer to the server's captcha before a code is sent: none when the server asks for none, or cancelled
// when the user closed the captcha's window.
struct CaptchaStep {
    bool cancelled = false;
    std::optional<Captcha> answer = std::nullopt;
};
QCoro::Task<CaptchaStep> solveCaptcha(NetworkSettings settings);

} // namespace hv::signInSteps
