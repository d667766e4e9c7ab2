#pragma once

#include "Scenes/Auth/Screens/AuthSubdomainStore.h"

#include <QList>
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
    using OnSuccess = AuthSubdomainStore::OnSuccess;

    AuthSubdomainView(std::shared_ptr<AuthProvider> provider, QString subdomain, AuthUserInfo info,
                      Organization::Workspace workspace, OnSuccess onSuccess, std::function<void()> onCancel,
                      QWidget *parent = nullptr);

    AuthSubdomainStore &store() const { return *m_store; }
    const QList<LoginConfiguration> &configurations() const { return m_store->configurations(); }
    // In the order of the configurations; none for the methods this screen does not offer.
    QList<AuthButton *> buttons() const { return m_buttonList; }
    AuthScreenWrapperView *wrapper() const { return m_wrapper; }
    ScreenTasks *tasks() const { return m_tasks; }
    OAuthService *oAuthService() const { return m_store->oAuthService(); }

    void continueWithOAuth(const LoginConfiguration::OAuth &configuration);
    void continueWithSAML(const LoginConfiguration::SAML2 &configuration);

private:
    void showButtons();

    AuthSubdomainStore *m_store;
    std::function<void()> m_onCancel;

    AuthScreenWrapperView *m_wrapper;
    QVBoxLayout *m_buttons;
    QList<AuthButton *> m_buttonList;
    ScreenTasks *m_tasks;
};

} // namespace hv
