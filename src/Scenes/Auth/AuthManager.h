#pragma once

#include "Models/AuthResponse.h"
#include "Models/LoginConfiguration.h"
#include "Scenes/Auth/AuthProvider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace hv {

class AlertService;

// The two sign-in steps that the screens await as one operation each: the e-mail code request behind the
// front end's captcha, and the company sign-in by SAML2.
class AuthManager {
public:
    enum class Error { cancel };

    explicit AuthManager(std::shared_ptr<AuthProvider> loginManager);
    AuthManager(std::shared_ptr<AuthProvider> loginManager, AlertService &alertService);

    // Returns when the screen should go on to the code entry; throws Error::cancel when it should stay: the
    // captcha was not answered, the service refused too many attempts, or the failure was of another kind than
    // HourvaneError. The service's other refusals are shown as alerts, and the screen goes on.
    QCoro::Task<> sendCode(QString email) const;
    // The answer of a SAML2 sign-in; every failure as a HourvaneError (closing the window: loginCanceled).
    QCoro::Task<AuthResponse> samlSignIn(LoginConfiguration::SAML2 configuration,
                                         std::optional<QString> invitationWorkspaceId) const;

private:
    std::shared_ptr<AuthProvider> m_loginManager;
    AlertService *m_alertService;
};

} // namespace hv
