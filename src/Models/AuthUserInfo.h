#pragma once

#include "Models/Organization.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// Who is signing in, carried through the sign-in steps until a workspace is chosen or created.
struct AuthUserInfo {
    struct WithOrganizationsAndRegions;
    struct WithWorkspace;

    QString email;
    std::optional<QString> name;
    bool hasAcceptedTerms = false;

    static AuthUserInfo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// The answer of the memberships look-up: the user's organisations with the workspaces of every region.
struct AuthUserInfo::WithOrganizationsAndRegions {
    AuthUserInfo info;
    QList<Organization> organizations;
};

// The answer of the invitation look-up: the invitation, the invited user and the workspace.
struct AuthUserInfo::WithWorkspace {
    QString id;
    AuthUserInfo info;
    Organization::Workspace workspace;
};

} // namespace hv
