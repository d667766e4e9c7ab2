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
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace hv {

class AuthButton;
class AuthScreenWrapperView;
class ScreenTasks;

// The sign-in of a workspace whose company signs its users in itself: one button for each company method of
// the workspace's server, OAuth2 and SAML2, in the server's order. When the server first wants the address
// verified, the code is sent to it and the verification goes back with the workspace.
class AuthSubdomainView : public QWidget {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(AuthResponse, Organization::Workspace)>;

    AuthSubdomainView(std::shared_ptr<AuthProvider> provider, QString subdomain, AuthUserInfo info,
                      Organization::Workspace workspace, OnSuccess onSuccess, std::function<void()> onCancel,
                      QWidget *parent = nullptr);

    const QList<LoginConfiguration> &configurations() const { return m_configurations; }
    // In the order of the configurations; none for the methods this screen does not offer.
    QList<AuthButton *> buttons() const { return m_buttonList; }
    AuthScreenWrapperView *wrapper() const { return m_wrapper; }
    ScreenTasks *tasks() const { return m_tasks; }
    OAuthService *oAuthService() const { return m_oAuthService; }

    void continueWithOAuth(const LoginConfiguration::OAuth &configuration);
    void continueWithSAML(const LoginConfiguration::SAML2 &configuration);

private:
    QCoro::Task<> loadConfigurations();
    QCoro::Task<> signInWithOAuth(LoginConfiguration::OAuth configuration, QPointer<QWidget> window);
    QCoro::Task<> signInWithSAML(LoginConfiguration::SAML2 configuration, AuthManager manager);
    // False when the verification must not go on: the captcha was closed, or the failure was no service's.
    QCoro::Task<bool> sendVerificationCode(QString email, AuthResponse response);
    // Goes on with a response after a sign-in, the verification first where it is one.
    QCoro::Task<> finish(AuthResponse response, Organization::Workspace workspace);
    std::optional<QString> invitationWorkspace() const;
    void showButtons();

    std::shared_ptr<AuthProvider> m_provider;
    AuthUserInfo m_info;
    Organization::Workspace m_workspace;
    OnSuccess m_onSuccess;
    std::function<void()> m_onCancel;
    QList<LoginConfiguration> m_configurations;
    std::optional<AuthManager> m_authManager;
    QPointer<OAuthService> m_oAuthService;

    AuthScreenWrapperView *m_wrapper;
    QVBoxLayout *m_buttons;
    QList<AuthButton *> m_buttonList;
    ScreenTasks *m_tasks;
};

} // namespace hv
