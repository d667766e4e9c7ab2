#pragma once

#include "Models/AuthUserInfo.h"
#include "Models/Organization.h"
#include "Models/UserRole.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// The acceptance of the terms as the sign-in and invitation bodies carry it: [{"term": "Vuro"}].
QJsonArray acceptedTerms();

// The service's answer to the memberships read: the person, the organisations they belong to, and the
// workspaces they are invited to or are a member of, each naming its organisation. Read only.
struct UserMembershipResponse {
    struct UserInfoDTO {
        QString email;
        bool isTermsAccepted = false;
        std::optional<QString> userName;
        static UserInfoDTO fromJson(const QJsonObject &object);
        AuthUserInfo authUserInfo() const;
    };

    struct OrganizationDTO {
        QString vuroOrganizationId;
        QString vuroOrganizationName;
        QStringList vuroOrganizationPermissions;
        static OrganizationDTO fromJson(const QJsonObject &object);
    };

    // Every field is optional: a workspace without an id or a name is dropped when mapped.
    struct WorkspaceDetailsDTO {
        std::optional<QString> workspaceId;
        std::optional<QString> workspaceName;
        std::optional<QString> workspaceImageUrl;
        std::optional<bool> requireSSO;
        std::optional<QString> workspaceUrl;
        std::optional<bool> isOnSubdomain;
        std::optional<QString> workspaceStatus;
        std::optional<QString> region;
        static WorkspaceDetailsDTO fromJson(const QJsonObject &object);
    };

    // A workspace of the person, or a pending invitation to one.
    struct WorkspaceDTO {
        std::optional<QString> vuroOrganizationId;
        std::optional<QString> invitationId;
        std::optional<QString> invitationCode;
        std::optional<QString> userId;
        std::optional<QString> invitedBy;
        std::optional<QString> notificationId;
        WorkspaceDetailsDTO workspaceDetail;
        static WorkspaceDTO fromJson(const QJsonObject &object);
        // The invitation the entry describes; absent texts become empty ones.
        Organization::Workspace::Invitation invitation() const;
        // Nothing when the details lack an id or a name.
        std::optional<Organization::Workspace>
        workspace(const std::optional<Organization::Workspace::Invitation> &invitation) const;
    };

    UserInfoDTO userInfo;
    QList<OrganizationDTO> vuroOrganizations;
    QList<WorkspaceDTO> pendingInvitations;
    QList<WorkspaceDTO> workspaceDetails;

    static UserMembershipResponse fromJson(const QJsonObject &object);
    // Every listed organisation, in order, with its invitations first and then its member workspaces; entries
    // that name no listed organisation are left out.
    AuthUserInfo::WithOrganizationsAndRegions withOrganizations() const;
};

// The service's answer to the invitation read. Read only; every key is required.
struct UserInvitationResponse {
    QString id;
    UserMembershipResponse::UserInfoDTO userInfo;
    UserMembershipResponse::WorkspaceDTO invitation;

    static UserInvitationResponse fromJson(const QJsonObject &object);
    // Throws cantCreateObjectFromJSON when the invited workspace has no id or no name.
    AuthUserInfo::WithWorkspace withWorkspace() const;
};

// The person's roles in a workspace, flattened from the service's role entries with their entities: one item
// per role and entity, in the service's order. A role that applies to no entity gives no item.
struct UserRolesResponse {
    QList<UserRoleItem> roles;
    static UserRolesResponse fromJson(const QJsonObject &object);
};

// The answer of the two exchange-token reads: the token is under "exchangeToken", or else under "token".
struct ExchangeTokenResponse {
    QString exchangeToken;
    static ExchangeTokenResponse fromJson(const QJsonObject &object);
};

// The answer of the native exchange.
struct VuroExchangeTokenResponse {
    QString vuroExchangeToken;
    static VuroExchangeTokenResponse fromJson(const QJsonObject &object);
};

} // namespace hv
