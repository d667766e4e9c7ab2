#include "Scenes/Auth/AuthCoordinator.h"

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <algorithm>

namespace hv {

QCoro::Task<> AuthCoordinator::handle(AuthResponse response, Provider provider) {
    QPointer<AuthCoordinator> self(this);
    auto loading = provider->memberships(response.token());
    const auto answer = co_await loading;
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    auto routing = route(answer.organizations, answer.info, response, provider);
    co_await routing;
}

QCoro::Task<> AuthCoordinator::route(QList<Organization> organizations, AuthUserInfo info, AuthResponse response,
                                     Provider provider) {
    const auto *exchange = std::get_if<AuthResponse::Exchange>(&response.payload());
    if (exchange && organizations.isEmpty()) {
        setCreateOrganizationNavItem(CreateOrganizationNavItem(std::move(provider), *exchange, std::move(info)));
        co_return;
    }
    const bool noWorkspaces = std::ranges::all_of(
        organizations, [](const Organization &organization) { return organization.workspaces.isEmpty(); });
    if (exchange && noWorkspaces) {
        setCreateWorkspaceNavItem(
            CreateWorkspaceNavItem(std::move(provider), *exchange, std::move(info), std::move(organizations)));
        co_return;
    }
    QList<Organization::Workspace> workspaces;
    for (const Organization &organization : std::as_const(organizations)) {
        workspaces.append(organization.workspaces);
    }
    if (workspaces.size() == 1 && !workspaces.constFirst().hasInvitation()) {
        auto selecting = select(workspaces.constFirst(), info, response, provider);
        co_await selecting;
        co_return;
    }
    setWorkspacePickerNavItem(
        WorkspacePickerNavItem(std::move(provider), std::move(response), std::move(info), std::move(organizations)));
}

} // namespace hv
