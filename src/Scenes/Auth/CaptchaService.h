#pragma once

#include "Models/Captcha.h"
#include "Platform/WebSignInWindow.h"
#include "Scenes/Auth/OneShotResumption.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace hv {

// The answer to the service's captcha for one sign-in request: a window of its own shows the front end's
// captcha page for the configured site key and waits until the page navigates to an address whose query
// carries the answer as "token". The development version answers at once, without a window, outside the
// production service only. One request() per service.
class CaptchaService : public QObject {
    Q_OBJECT

public:
    CaptchaService(Captcha::Config config, QString frontendURL, QObject *parent = nullptr);
    // A request still waiting ends with nothing.
    ~CaptchaService() override;

    // The answer, or nothing when the window was closed, the service destroyed, or no development answer is
    // allowed; also nothing when the window could not start or went away by itself, which an alert explains.
    // Never throws.
    QCoro::Task<std::optional<Captcha>> request();

    static constexpr QSize windowSize{500, 500};

private:
    WebSignInWindow::Policy decide(const WebSignInWindow::Navigation &navigation);

    Captcha::Config m_config;
    QString m_frontendURL;
    std::unique_ptr<WebSignInWindow> m_window;
    OneShotResumption<std::optional<Captcha>> m_continuation;
};

} // namespace hv
