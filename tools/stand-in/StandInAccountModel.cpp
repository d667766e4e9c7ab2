#include "stand-in/StandInAccountModel.h"

namespace hv::test {

// An id that is already stored loses its old record whole, working days and capacities included.
// Membership is not set here: workspaces and organisations keep their own lists of user ids.
StandInAccountModel::UserRecord &StandInAccountModel::addUser(const QString &id, const QString &name,
                                                              const QString &email) {
    UserRecord user;
    user.id = id;
    user.name = name;
    user.email = email;
    user.settings = {{QStringLiteral("timeZone"), QStringLiteral("Europe/Berlin")},
                     {QStringLiteral("weekStart"), QStringLiteral("MONDAY")},
                     {QStringLiteral("dateFormat"), QStringLiteral("MM/DD/YYYY")},
                     {QStringLiteral("timeFormat"), QStringLiteral("HOUR24")}};
    return users[id] = user;
}

// The reference points into a list and holds until another organisation is appended, which may
// move the records. Append admin or member ids straight away, as the sign-up handlers do.
StandInAccountModel::OrganizationRecord &StandInAccountModel::addOrganization(const QString &id, const QString &name) {
    organizations.append({id, name, {}, {}});
    return organizations.last();
}

// The map key and the "id" in the JSON must stay equal: listWorkspaces takes the id from the JSON
// and looks the record up by it. The workspace starts without members, so the workspace reads
// serve it to nobody until a user id is appended to memberIds.
StandInAccountModel::WorkspaceRecord &StandInAccountModel::addWorkspace(const QString &id, const QString &name,
                                                                        const QString &organizationId) {
    WorkspaceRecord workspace;
    workspace.json = {{QStringLiteral("id"), id},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("vuroOrganizationId"), organizationId},
                      {QStringLiteral("features"), QJsonArray()}};
    workspace.url = QStringLiteral("https://app.example/") + id;
    return workspaces[id] = workspace;
}

QJsonObject StandInAccountModel::addClient(const QString &workspaceId, const QString &name, bool archived) {
    const QJsonObject client{{QStringLiteral("id"), newId(QStringLiteral("client"))},
                             {QStringLiteral("workspaceId"), workspaceId},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("archived"), archived}};
    clients.append(client);
    return client;
}

// The client's name is copied into the project, so a client removed afterwards leaves the
// project's "clientName" as it was.
QJsonObject StandInAccountModel::addProject(const QString &workspaceId, const QString &name,
                                            const std::optional<QString> &clientId, bool archived) {
    QJsonObject project{{QStringLiteral("id"), newId(QStringLiteral("project"))},
                        {QStringLiteral("workspaceId"), workspaceId},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("billable"), false},
                        {QStringLiteral("public"), true},
                        {QStringLiteral("color"), QStringLiteral("#03A9F4")},
                        {QStringLiteral("archived"), archived}};
    // An id that no stored client has leaves out both client keys; the project is still stored.
    if (clientId) {
        for (const QJsonObject &client : std::as_const(clients)) {
            if (client.value(QStringLiteral("id")).toString() == *clientId) {
                project.insert(QStringLiteral("clientId"), *clientId);
                project.insert(QStringLiteral("clientName"), client.value(QStringLiteral("name")));
            }
        }
    }
    projects.append(project);
    return project;
}

QJsonObject StandInAccountModel::addTask(const QString &workspaceId, const QString &projectId, const QString &name,
                                         const QString &status) {
    const QJsonObject task{{QStringLiteral("id"), newId(QStringLiteral("task"))},
                           {QStringLiteral("workspaceId"), workspaceId},
                           {QStringLiteral("projectId"), projectId},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("estimate"), QStringLiteral("PT0H0M0.0S")},
                           {QStringLiteral("status"), status}};
    tasks.append(task);
    return task;
}

QJsonObject StandInAccountModel::addTag(const QString &workspaceId, const QString &name, bool archived) {
    const QJsonObject tag{{QStringLiteral("id"), newId(QStringLiteral("tag"))},
                          {QStringLiteral("workspaceId"), workspaceId},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("archived"), archived}};
    tags.append(tag);
    return tag;
}

QJsonObject StandInAccountModel::addCustomField(const QString &workspaceId, const QString &name, bool required) {
    const QJsonObject field{{QStringLiteral("id"), newId(QStringLiteral("field"))},
                            {QStringLiteral("workspaceId"), workspaceId},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("placeholder"), QString()},
                            {QStringLiteral("type"), QStringLiteral("TXT")},
                            {QStringLiteral("required"), required},
                            {QStringLiteral("onlyAdminCanEdit"), false},
                            {QStringLiteral("status"), QStringLiteral("VISIBLE")}};
    customFields.append(field);
    return field;
}

StandInAccountModel::Invitation &StandInAccountModel::addInvitation(const QString &workspaceId, const QString &email) {
    // A braced list is evaluated from left to right, so on a fresh model the ids are
    // "invitation-1", "code-2" and "notification-3".
    invitations.append({newId(QStringLiteral("invitation")), newId(QStringLiteral("code")), workspaceId, email,
                        QStringLiteral("Inviting Owner"), newId(QStringLiteral("notification"))});
    return invitations.last();
}

// The address must be spelled as it was when the code was sent, letter case included, unlike in
// userWithEmail.
std::optional<QString> StandInAccountModel::issuedCode(const QString &email) const {
    const auto code = signInCodes.constFind(email);
    return code == signInCodes.cend() ? std::nullopt : std::optional(code->code);
}

QString StandInAccountModel::newId(const QString &kind) {
    // The serial is raised before use and not counted per kind: a first client is "client-1" and a
    // project made next is "project-2".
    return kind + u'-' + QString::number(++m_serial);
}

// Walks the users in the order of their ids, so of two accounts with one address the lower id
// wins. The result is null for an unknown address.
const StandInAccountModel::UserRecord *StandInAccountModel::userWithEmail(const QString &email) const {
    for (const UserRecord &user : users) {
        if (user.email.compare(email, Qt::CaseInsensitive) == 0) {
            return &user;
        }
    }
    return nullptr;
}

} // namespace hv::test
