#pragma once

#include "Models/AuthResponse.h"
#include "Models/AuthUserInfo.h"
#include "Models/Organization.h"
#include "Scenes/Auth/AuthProvider.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace hv {

class SignInTasks;

// The navigation state of the sign-in window and the hand-over to the signed-in session. The shell makes one
// whenever its main window shows the sign-in and drops it when the session has started. Each of the six items
// that is set makes one step visible; the sign-in screens read them, set and clear some of them, and call the
// operations below, which turn a sign-in answer into the next item or into the Result that goes to onSuccess.
//
// The screens show the items layered, bottom to top: the root sign-in screen, the workspace picker, the
// sub-domain sign-in, create account, create organization, create workspace; the e-mail code step is a
// window-modal sheet over whatever is visible, identified by its item's id. The items are independent: nothing
// here clears one when another is set, and the operations never clear one.
//
// The operations only throw (HourvaneError); they show and log nothing, unless run by perform(), which shows
// the service's refusal. A coordinator destroyed while an operation waits ends that operation with
// HourvaneError::cancelled.
class AuthCoordinator : public QObject {
    Q_OBJECT

public:
    using Provider = std::shared_ptr<AuthProvider>;

    struct TwoFactorNavItem {
        QUuid id;
        Provider provider;
        QString email;
        // The sub-domain verification that the code confirms.
        std::optional<AuthResponse> response;
        // The workspace and user of a sub-domain sign-in that the code confirms.
        std::optional<std::pair<Organization::Workspace, AuthUserInfo>> workspaceInfo;

        TwoFactorNavItem(Provider provider, QString email, std::optional<AuthResponse> response,
                         std::optional<std::pair<Organization::Workspace, AuthUserInfo>> workspaceInfo);
    };

    struct WorkspacePickerNavItem {
        QUuid id;
        Provider provider;
        AuthResponse response;
        AuthUserInfo info;
        QList<Organization> organizations;

        WorkspacePickerNavItem(Provider provider, AuthResponse response, AuthUserInfo info,
                               QList<Organization> organizations);
    };

    struct SubdomainNavItem {
        QUuid id;
        // Bound to the workspace's own server.
        Provider provider;
        AuthUserInfo info;
        Organization::Workspace workspace;

        SubdomainNavItem(Provider provider, AuthUserInfo info, Organization::Workspace workspace);
    };

    struct CreateAccountNavItem {
        QUuid id;
        Provider provider;
        // The server at which the user signed in, when the workspace came from that sign-in's memberships.
        Provider globalProvider;
        AuthResponse::Exchange exchange;
        AuthUserInfo info;
        Organization::Workspace workspace;

        CreateAccountNavItem(Provider provider, Provider globalProvider, AuthResponse::Exchange exchange,
                             AuthUserInfo info, Organization::Workspace workspace);
    };

    struct CreateOrganizationNavItem {
        QUuid id;
        Provider provider;
        AuthResponse::Exchange exchange;
        AuthUserInfo info;

        CreateOrganizationNavItem(Provider provider, AuthResponse::Exchange exchange, AuthUserInfo info);
    };

    struct CreateWorkspaceNavItem {
        QUuid id;
        Provider provider;
        AuthResponse::Exchange exchange;
        AuthUserInfo info;
        // Never empty; the screen works with the first.
        QList<Organization> organizations;

        CreateWorkspaceNavItem(Provider provider, AuthResponse::Exchange exchange, AuthUserInfo info,
                               QList<Organization> organizations);
    };

    // What the shell's session start receives.
    struct Result {
        // None after an organisation or a workspace was just created.
        std::optional<QString> workspaceId;
        AuthResponse::Access access;
        // Bound to the server the tokens belong to; the session is built on its network client.
        Provider provider;
    };

    // A step to open as soon as the sign-in window is first shown: the sign-in of one workspace.
    struct Redirect {
        SubdomainNavItem subdomain;
    };

    // The shell's session start. A failure is thrown to the operation that called it.
    using OnSuccess = std::function<QCoro::Task<>(Result)>;

    AuthCoordinator(QWidget *window, std::optional<Redirect> redirect, OnSuccess onSuccess, QObject *parent = nullptr);

    // The window the sign-in is shown in; the web sign-ins show their windows over it.
    QWidget *window() const { return m_window; }
    const std::optional<Redirect> &redirect() const { return m_redirect; }

    const std::optional<TwoFactorNavItem> &twoFactorNavItem() const { return m_twoFactorNavItem; }
    const std::optional<WorkspacePickerNavItem> &workspacePickerNavItem() const { return m_workspacePickerNavItem; }
    const std::optional<SubdomainNavItem> &subdomainNavItem() const { return m_subdomainNavItem; }
    const std::optional<CreateAccountNavItem> &createAccountNavItem() const { return m_createAccountNavItem; }
    const std::optional<CreateOrganizationNavItem> &createOrganizationNavItem() const {
        return m_createOrganizationNavItem;
    }
    const std::optional<CreateWorkspaceNavItem> &createWorkspaceNavItem() const { return m_createWorkspaceNavItem; }

    // Each assignment notifies, also of an unchanged value.
    void setTwoFactorNavItem(std::optional<TwoFactorNavItem> item);
    void setWorkspacePickerNavItem(std::optional<WorkspacePickerNavItem> item);
    void setSubdomainNavItem(std::optional<SubdomainNavItem> item);
    void setCreateAccountNavItem(std::optional<CreateAccountNavItem> item);
    void setCreateOrganizationNavItem(std::optional<CreateOrganizationNavItem> item);
    void setCreateWorkspaceNavItem(std::optional<CreateWorkspaceNavItem> item);

    // The sign-in view calls this when it is first shown: the redirect's sub-domain step opens, once.
    void showRedirectOnFirstAppearance();

    // Runs an operation (or the session start) as a task of the sign-in window; a HourvaneError is shown, any
    // other failure is dropped.
    void perform(std::function<QCoro::Task<>()> operation);
    // What perform() runs; the window is covered while any of it does.
    const SignInTasks &tasks() const { return *m_tasks; }

    // Hands the signed-in result to the shell.
    QCoro::Task<> succeed(Result result);

    // Loads the memberships that the response's token opens and routes on them.
    QCoro::Task<> handle(AuthResponse response, Provider provider);
    // The next step for the user's organisations: create an organisation or a workspace, enter the only
    // workspace, or pick one.
    QCoro::Task<> route(QList<Organization> organizations, AuthUserInfo info, AuthResponse response, Provider provider);
    // Enters a workspace on its own server (booted from its url), or opens its own sign-in when it requires one.
    QCoro::Task<> select(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                         Provider provider);
    // Obtains an access at the workspace's server and ends the sign-in with it.
    QCoro::Task<> enter(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response, Provider provider,
                        Provider globalProvider);

signals:
    void twoFactorNavItemChanged();
    void workspacePickerNavItemChanged();
    void subdomainNavItemChanged();
    void createAccountNavItemChanged();
    void createOrganizationNavItemChanged();
    void createWorkspaceNavItemChanged();

private:
    QCoro::Task<> finishSignIn(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                               Provider provider, Provider globalProvider);
    QCoro::Task<> completeInvitation(Organization::Workspace workspace, AuthUserInfo info,
                                     AuthResponse::Exchange exchange, Provider provider, Provider globalProvider);

    QPointer<QWidget> m_window;
    std::optional<Redirect> m_redirect;
    OnSuccess m_onSuccess;
    bool m_redirectShown = false;
    SignInTasks *m_tasks;

    std::optional<TwoFactorNavItem> m_twoFactorNavItem;
    std::optional<WorkspacePickerNavItem> m_workspacePickerNavItem;
    std::optional<SubdomainNavItem> m_subdomainNavItem;
    std::optional<CreateAccountNavItem> m_createAccountNavItem;
    std::optional<CreateOrganizationNavItem> m_createOrganizationNavItem;
    std::optional<CreateWorkspaceNavItem> m_createWorkspaceNavItem;
};

} // namespace hv
