/*
 * Keeps the sign-in's navigation state as six independent optional items and announces each
 * assignment with a signal. Work started from the window goes through perform(), which runs it in
 * m_tasks under a wrapper that turns a HourvaneError into an alert. A redirect given at
 * construction is opened at most once, by filling the sub-domain item. succeed() is the way out:
 * it passes the finished result to the function the shell supplied.
 */
#include "Scenes/Auth/AuthCoordinator.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Scenes/Auth/SignInTasks.h"

namespace hv {

namespace {

// The function is taken by value so that it lives in this coroutine's frame. A lambda that is
// itself a coroutine reads its captures from the function object, so that object must outlast the
// task it returned.
QCoro::Task<> reportingFailures(std::function<QCoro::Task<>()> operation) {
    try {
        // Called inside the try, so a HourvaneError thrown before a task even exists is shown as
        // well.
        QCoro::Task<> task = operation();
        co_await std::move(task);
    } catch (const HourvaneError &error) {
        // The failure ends here: the awaiting side sees a normal finish. Exceptions of other types
        // leave through the task.
        AlertService::shared().show(error);
    }
}

} // namespace

// Each construction draws a fresh id, so two items with equal contents still count as different
// steps, while a copy keeps the id of its source.
AuthCoordinator::TwoFactorNavItem::TwoFactorNavItem(
    Provider provider, QString email, std::optional<AuthResponse> response,
    std::optional<std::pair<Organization::Workspace, AuthUserInfo>> workspaceInfo)
    : id(QUuid::createUuid()), provider(std::move(provider)), email(std::move(email)), response(std::move(response)),
      workspaceInfo(std::move(workspaceInfo)) {}

AuthCoordinator::WorkspacePickerNavItem::WorkspacePickerNavItem(Provider provider, AuthResponse response,
                                                                AuthUserInfo info, QList<Organization> organizations)
    : id(QUuid::createUuid()), provider(std::move(provider)), response(std::move(response)), info(std::move(info)),
      organizations(std::move(organizations)) {}

AuthCoordinator::SubdomainNavItem::SubdomainNavItem(Provider provider, AuthUserInfo info,
                                                    Organization::Workspace workspace)
    : id(QUuid::createUuid()), provider(std::move(provider)), info(std::move(info)), workspace(std::move(workspace)) {}

AuthCoordinator::CreateAccountNavItem::CreateAccountNavItem(Provider provider, Provider globalProvider,
                                                            AuthResponse::Exchange exchange, AuthUserInfo info,
                                                            Organization::Workspace workspace)
    : id(QUuid::createUuid()), provider(std::move(provider)), globalProvider(std::move(globalProvider)),
      exchange(std::move(exchange)), info(std::move(info)), workspace(std::move(workspace)) {}

AuthCoordinator::CreateOrganizationNavItem::CreateOrganizationNavItem(Provider provider,
                                                                      AuthResponse::Exchange exchange,
                                                                      AuthUserInfo info)
    : id(QUuid::createUuid()), provider(std::move(provider)), exchange(std::move(exchange)), info(std::move(info)) {}

AuthCoordinator::CreateWorkspaceNavItem::CreateWorkspaceNavItem(Provider provider, AuthResponse::Exchange exchange,
                                                                AuthUserInfo info, QList<Organization> organizations)
    : id(QUuid::createUuid()), provider(std::move(provider)), exchange(std::move(exchange)), info(std::move(info)),
      organizations(std::move(organizations)) {}

AuthCoordinator::AuthCoordinator(QWidget *window, std::optional<Redirect> redirect, OnSuccess onSuccess,
                                 QObject *parent)
    : QObject(parent), m_window(window), m_redirect(std::move(redirect)), m_onSuccess(std::move(onSuccess)),
      m_tasks(new SignInTasks(this)) {}

void AuthCoordinator::perform(std::function<QCoro::Task<>()> operation) {
    // The stored function is copied into reportingFailures() when the task runs, so the task does
    // not depend on the lambda that started it.
    m_tasks->run([operation = std::move(operation)] { return reportingFailures(operation); });
}

void AuthCoordinator::setTwoFactorNavItem(std::optional<TwoFactorNavItem> item) {
    // Stored before the signal goes out, so a directly connected slot that reads the getter
    // already finds the new item; std::nullopt closes the step. The other five setters keep the
    // same order.
    m_twoFactorNavItem = std::move(item);
    emit twoFactorNavItemChanged();
}

void AuthCoordinator::setWorkspacePickerNavItem(std::optional<WorkspacePickerNavItem> item) {
    m_workspacePickerNavItem = std::move(item);
    emit workspacePickerNavItemChanged();
}

void AuthCoordinator::setSubdomainNavItem(std::optional<SubdomainNavItem> item) {
    m_subdomainNavItem = std::move(item);
    emit subdomainNavItemChanged();
}

void AuthCoordinator::setCreateAccountNavItem(std::optional<CreateAccountNavItem> item) {
    m_createAccountNavItem = std::move(item);
    emit createAccountNavItemChanged();
}

void AuthCoordinator::setCreateOrganizationNavItem(std::optional<CreateOrganizationNavItem> item) {
    m_createOrganizationNavItem = std::move(item);
    emit createOrganizationNavItemChanged();
}

void AuthCoordinator::setCreateWorkspaceNavItem(std::optional<CreateWorkspaceNavItem> item) {
    m_createWorkspaceNavItem = std::move(item);
    emit createWorkspaceNavItemChanged();
}

void AuthCoordinator::showRedirectOnFirstAppearance() {
    if (m_redirectShown || !m_redirect) {
        return;
    }
    // Set before the setter emits, so a slot that calls this method again returns at the check
    // above.
    m_redirectShown = true;
    // The item is copied, so redirect() still holds it and the opened step carries the same id.
    setSubdomainNavItem(m_redirect->subdomain);
}

QCoro::Task<> AuthCoordinator::succeed(Result result) {
    // The shell's function may end the sign-in and with it this coordinator: keep it alive for the call.
    const OnSuccess onSuccess = m_onSuccess;
    // No member is touched from here on, since the coordinator may be gone when the call returns.
    // An exception from the function passes to whoever awaits succeed().
    co_await onSuccess(std::move(result));
}

} // namespace hv
