#include "Networking/AccountResponses.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonArray>
#include <QMap>

namespace hv {

namespace {

using Workspaces = QMap<QString, QList<Organization::Workspace>>;

void appendByOrganization(Workspaces &into, const UserMembershipResponse::WorkspaceDTO &entry,
                          const std::optional<Organization::Workspace::Invitation> &invitation) {
    const auto workspace = entry.workspace(invitation);
    if (workspace && entry.vuroOrganizationId) {
        into[*entry.vuroOrganizationId].append(*workspace);
    }
}

} // namespace

QJsonArray acceptedTerms() {
    return QJsonArray{QJsonObject{{QStringLiteral("term"), QStringLiteral("Vuro")}}};
}

UserMembershipResponse::UserInfoDTO UserMembershipResponse::UserInfoDTO::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    return {reader.string(QStringLiteral("email")), reader.boolean(QStringLiteral("isTermsAccepted")),
            reader.optionalString(QStringLiteral("userName"))};
}

AuthUserInfo UserMembershipResponse::UserInfoDTO::authUserInfo() const {
    return AuthUserInfo{email, userName, isTermsAccepted};
}

UserMembershipResponse::OrganizationDTO UserMembershipResponse::OrganizationDTO::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    return {reader.string(QStringLiteral("vuroOrganizationId")), reader.string(QStringLiteral("vuroOrganizationName")),
            reader.stringList(QStringLiteral("vuroOrganizationPermissions"))};
}

UserMembershipResponse::WorkspaceDetailsDTO
UserMembershipResponse::WorkspaceDetailsDTO::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    WorkspaceDetailsDTO details;
    details.workspaceId = reader.optionalString(QStringLiteral("workspaceId"));
    details.workspaceName = reader.optionalString(QStringLiteral("workspaceName"));
    details.workspaceImageUrl = reader.optionalString(QStringLiteral("workspaceImageUrl"));
    details.requireSSO = reader.optionalBool(QStringLiteral("requireSSO"));
    details.workspaceUrl = reader.optionalString(QStringLiteral("workspaceUrl"));
    details.isOnSubdomain = reader.optionalBool(QStringLiteral("isOnSubdomain"));
    details.workspaceStatus = reader.optionalString(QStringLiteral("workspaceStatus"));
    details.region = reader.optionalString(QStringLiteral("region"));
    return details;
}

UserMembershipResponse::WorkspaceDTO UserMembershipResponse::WorkspaceDTO::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    WorkspaceDTO entry;
    entry.vuroOrganizationId = reader.optionalString(QStringLiteral("vuroOrganizationId"));
    entry.invitationId = reader.optionalString(QStringLiteral("invitationId"));
    entry.invitationCode = reader.optionalString(QStringLiteral("invitationCode"));
    entry.userId = reader.optionalString(QStringLiteral("userId"));
    entry.invitedBy = reader.optionalString(QStringLiteral("invitedBy"));
    entry.notificationId = reader.optionalString(QStringLiteral("notificationId"));
    entry.workspaceDetail = reader.record<WorkspaceDetailsDTO>(QStringLiteral("workspaceDetail"));
    return entry;
}

Organization::Workspace::Invitation UserMembershipResponse::WorkspaceDTO::invitation() const {
    return {invitationId.value_or(QString()), invitationCode.value_or(QString()), invitedBy.value_or(QString()),
            notificationId.value_or(QString()), userId.value_or(QString())};
}

std::optional<Organization::Workspace> UserMembershipResponse::WorkspaceDTO::workspace(
    const std::optional<Organization::Workspace::Invitation> &invitation) const {
    const WorkspaceDetailsDTO &details = workspaceDetail;
    if (!details.workspaceId || !details.workspaceName) {
        return std::nullopt;
    }
    Organization::Workspace workspace;
    workspace.id = *details.workspaceId;
    workspace.name = *details.workspaceName;
    workspace.status = Organization::Workspace::statusFromOptionalRawValue(details.workspaceStatus);
    workspace.url = details.workspaceUrl.value_or(QString());
    workspace.imageUrl = details.workspaceImageUrl.value_or(QString());
    workspace.isOnSubdomain = details.isOnSubdomain.value_or(false);
    workspace.requireSSO = details.requireSSO.value_or(false);
    workspace.invitation = invitation;
    workspace.region = details.region.value_or(QString());
    return workspace;
}

UserMembershipResponse UserMembershipResponse::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    return {reader.record<UserInfoDTO>(QStringLiteral("userInfo")),
            reader.records<OrganizationDTO>(QStringLiteral("vuroOrganizations")),
            reader.records<WorkspaceDTO>(QStringLiteral("pendingInvitations")),
            reader.records<WorkspaceDTO>(QStringLiteral("workspaceDetails"))};
}

AuthUserInfo::WithOrganizationsAndRegions UserMembershipResponse::withOrganizations() const {
    Workspaces invited;
    for (const WorkspaceDTO &entry : pendingInvitations) {
        appendByOrganization(invited, entry, entry.invitation());
    }
    Workspaces member;
    for (const WorkspaceDTO &entry : workspaceDetails) {
        appendByOrganization(member, entry, std::nullopt);
    }
    QList<Organization> organizations;
    for (const OrganizationDTO &dto : vuroOrganizations) {
        const QString &id = dto.vuroOrganizationId;
        organizations.append(Organization{id, dto.vuroOrganizationName, invited.value(id) + member.value(id),
                                          !dto.vuroOrganizationPermissions.isEmpty()});
    }
    return {userInfo.authUserInfo(), organizations};
}

UserInvitationResponse UserInvitationResponse::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    return {reader.string(QStringLiteral("id")),
            reader.record<UserMembershipResponse::UserInfoDTO>(QStringLiteral("userInfo")),
            reader.record<UserMembershipResponse::WorkspaceDTO>(QStringLiteral("invitation"))};
}

AuthUserInfo::WithWorkspace UserInvitationResponse::withWorkspace() const {
    const auto workspace = invitation.workspace(invitation.invitation());
    if (!workspace) {
        throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
    }
    return {id, userInfo.authUserInfo(), *workspace};
}

UserRolesResponse UserRolesResponse::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    UserRolesResponse response;
    const QJsonArray entries = reader.array(QStringLiteral("userRoles"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entryPath = QStringLiteral("userRoles[") + QString::number(i) + u']';
        if (!entries.at(i).isObject()) {
            throw HourvaneError::decoding(entryPath + QStringLiteral(" is not an object"));
        }
        const JsonReader entry(entries.at(i).toObject(), entryPath);
        const auto role = entry.enumValue<UserRole>(QStringLiteral("role"));
        const QJsonArray entities = entry.array(QStringLiteral("entities"));
        for (qsizetype j = 0; j < entities.size(); ++j) {
            const QString entityPath = entry.pathOf(QStringLiteral("entities[") + QString::number(j) + u']');
            if (!entities.at(j).isObject()) {
                throw HourvaneError::decoding(entityPath + QStringLiteral(" is not an object"));
            }
            response.roles.append(
                UserRoleItem(role, JsonReader(entities.at(j).toObject(), entityPath).string(QStringLiteral("id"))));
        }
    }
    return response;
}

ExchangeTokenResponse ExchangeTokenResponse::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    const QString preferred = QStringLiteral("exchangeToken");
    return {reader.string(reader.has(preferred) ? preferred : QStringLiteral("token"))};
}

VuroExchangeTokenResponse VuroExchangeTokenResponse::fromJson(const QJsonObject &object) {
    return {JsonReader(object).string(QStringLiteral("vuroExchangeToken"))};
}

} // namespace hv
