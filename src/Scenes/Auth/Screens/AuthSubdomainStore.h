#pragma once

#include "Models/AuthResponse.h"
#include "Models/AuthUserInfo.h"
#include "Models/LoginConfiguration.h"
#include "Models/Organization.h"
#include "Scenes/Auth/AuthManager.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Auth/OAuthService.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class SignInTasks;

// The work of a company's sign-in: the sign-in methods of the workspace's server, and the OAuth2 and SAML2
// sign-ins. When the server first wants the address verified, the code is sent to it and the verification goes
// on with the workspace. Main thread only.
class AuthSubdomainStore : public QObject {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(AuthResponse, Organization::Workspace)>;

    AuthSubdomainStore(std::shared_ptr<AuthProvider> provider, AuthUserInfo info, Organization::Workspace workspace,
                       OnSuccess onSuccess, QObject *parent = nullptr);

    // None until they have loaded.
    const QList<LoginConfiguration> &configurations() const { return m_configurations; }
    const SignInTasks &tasks() const { return *m_tasks; }
    OAuthService *oAuthService() const { return m_oAuthService; }

    // Loads the methods; the SAML2 sign-in is open from then on.
    void load();
    // Shows its page over the window that is active now; nothing starts without one.
    void continueWithOAuth(const LoginConfiguration::OAuth &configuration);
    void continueWithSAML(const LoginConfiguration::SAML2 &configuration);

signals:
    void configurationsChanged();

private:
    QCoro::Task<> loadConfigurations();
    QCoro::Task<> signInWithOAuth(LoginConfiguration::OAuth configuration, QPointer<QWidget> window);
    QCoro::Task<> signInWithSAML(LoginConfiguration::SAML2 configuration, AuthManager manager);
    // False when the verification must not go on: the captcha was closed, or the failure was no service's.
    QCoro::Task<bool> sendVerificationCode(QString email, AuthResponse response);
    // Goes on with a response after a sign-in, the verification first where it is one.
    QCoro::Task<> finish(AuthResponse response, Organization::Workspace workspace);
    std::optional<QString> invitationWorkspace() const;

    std::shared_ptr<AuthProvider> m_provider;
    AuthUserInfo m_info;
    Organization::Workspace m_workspace;
    OnSuccess m_onSuccess;
    QList<LoginConfiguration> m_configurations;
    std::optional<AuthManager> m_authManager;
    QPointer<OAuthService> m_oAuthService;
    SignInTasks *m_tasks;
};

} // namespace hv
