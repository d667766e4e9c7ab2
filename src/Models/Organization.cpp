/*
 * Converts organisations, their workspaces and pending invitations to and from the JSON of a
 * stored list, and answers a few questions about a workspace. Each level encodes its own fields
 * and calls the level below, so an organisation's toJson produces the whole tree and fromJson
 * rebuilds it. The two directions must agree on every key, since what one writes the other reads
 * later.
 */
#include "Models/Organization.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

namespace {
// hv::Workspace is the service's workspace record; this one is the organisation's view of a workspace.
using OrganizationWorkspace = Organization::Workspace;
} // namespace

HV_NESTED_RECORD_COPIES_DEFAULTED(Organization, Workspace);

OrganizationWorkspace::Invitation OrganizationWorkspace::Invitation::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Invitation invitation;
    invitation.id = reader.string(QStringLiteral("id"));
    invitation.code = reader.string(QStringLiteral("code"));
    invitation.inviter = reader.string(QStringLiteral("inviter"));
    invitation.notificationId = reader.string(QStringLiteral("notificationId"));
    invitation.userId = reader.string(QStringLiteral("userId"));
    return invitation;
}

QJsonObject OrganizationWorkspace::Invitation::toJson() const {
    // All five texts are written even when empty, because fromJson reads each of them as a plain,
    // not an optional, text.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("code"), code},
            {QStringLiteral("inviter"), inviter},
            {QStringLiteral("notificationId"), notificationId},
            {QStringLiteral("userId"), userId}};
}

// The tolerant way to a status: both a missing text and one that matches no case give unknown. The
// stored list is read with the exact lookup in fromJson instead.
OrganizationWorkspace::Status
OrganizationWorkspace::statusFromOptionalRawValue(const std::optional<QString> &rawValue) {
    if (!rawValue) {
        return Status::unknown;
    }
    return enumFromRaw<Status>(*rawValue).value_or(Status::unknown);
}

bool OrganizationWorkspace::isRegional() const {
    // Compared in lower case, so "Global" and "GLOBAL" are not regional either. Any other text is,
    // an empty one included.
    return region.toLower() != QLatin1String("global");
}

bool OrganizationWorkspace::isRegionalOrOnSubdomain() const {
    return isRegional() || isOnSubdomain;
}

OrganizationWorkspace OrganizationWorkspace::withoutInvitation() const {
    // Works on a copy, so the workspace it is called on keeps its invitation; the caller has to
    // store the result.
    OrganizationWorkspace workspace = *this;
    workspace.invitation.reset();
    return workspace;
}

OrganizationWorkspace OrganizationWorkspace::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    OrganizationWorkspace workspace;
    workspace.id = reader.string(QStringLiteral("id"));
    workspace.name = reader.string(QStringLiteral("name"));
    // The stored list holds only the texts this program writes, `unknown` among them.
    workspace.status = reader.exactEnumValue<Status>(QStringLiteral("status"));
    workspace.url = reader.string(QStringLiteral("url"));
    workspace.imageUrl = reader.string(QStringLiteral("imageUrl"));
    workspace.isOnSubdomain = reader.boolean(QStringLiteral("isOnSubdomain"));
    workspace.requireSSO = reader.boolean(QStringLiteral("requireSSO"));
    // Stays disengaged when the workspace has no invitation, matching toJson, which then leaves
    // the key out.
    workspace.invitation = reader.optionalRecord<Invitation>(QStringLiteral("invitation"));
    workspace.region = reader.string(QStringLiteral("region"));
    return workspace;
}

QJsonObject OrganizationWorkspace::toJson() const {
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("status"), rawValue(status)},
                       {QStringLiteral("url"), url},
                       {QStringLiteral("imageUrl"), imageUrl},
                       {QStringLiteral("isOnSubdomain"), isOnSubdomain},
                       {QStringLiteral("requireSSO"), requireSSO},
                       {QStringLiteral("region"), region}};
    // Added only when present: an invitation with empty texts would be read back as a real one.
    if (invitation) {
        object.insert(QStringLiteral("invitation"), invitation->toJson());
    }
    return object;
}

Organization Organization::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Organization organization;
    organization.id = reader.string(QStringLiteral("id"));
    organization.name = reader.string(QStringLiteral("name"));
    // Each element goes through the workspace's own fromJson, so its strict status lookup applies
    // to the whole organisation.
    organization.workspaces = reader.records<OrganizationWorkspace>(QStringLiteral("workspaces"));
    organization.isAdmin = reader.boolean(QStringLiteral("isAdmin"));
    return organization;
}

QJsonObject Organization::toJson() const {
    QJsonArray array;
    // The workspaces keep their order in the array, and an organisation without any still writes
    // an empty array, so the key is present for fromJson.
    for (const OrganizationWorkspace &workspace : workspaces) {
        array.append(workspace.toJson());
    }
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("workspaces"), array},
            {QStringLiteral("isAdmin"), isAdmin}};
}

} // namespace hv
