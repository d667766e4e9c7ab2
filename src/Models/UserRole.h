#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QString>

namespace hv {

// A role the user holds in the workspace; the permission questions of the client are answered from them.
enum class UserRole { workspaceOwner, admin, teamManager, projectManager, unknown };

template <> struct RawValues<UserRole> {
    static constexpr std::array cases{
        std::pair{UserRole::workspaceOwner, "WORKSPACE_OWN"}, std::pair{UserRole::admin, "WORKSPACE_ADMIN"},
        std::pair{UserRole::teamManager, "TEAM_MANAGER"}, std::pair{UserRole::projectManager, "PROJECT_MANAGER"},
        std::pair{UserRole::unknown, "unknown"}};
    static constexpr UserRole defaultCase = UserRole::unknown;
};

// One role for one entity, a workspace or a project. (An enumeration cannot hold a nested type in C++, so the
// item is a type of its own beside the role.)
struct UserRoleItem {
    // Made on this device: the service gives role items no identifier.
    QString id;
    UserRole role = UserRole::unknown;
    QString entityId;

    UserRoleItem() = default;
    UserRoleItem(QString id, UserRole role, QString entityId)
        : id(std::move(id)), role(role), entityId(std::move(entityId)) {}
    // An item of the service's role list, with a new identifier.
    UserRoleItem(UserRole role, QString entityId);
};

} // namespace hv
