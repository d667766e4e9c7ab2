#include "stand-in/StandInAccountModel.h"
#include "stand-in/StandInService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <vector>

namespace hv::test {

namespace {

using UserRecord = StandInAccountModel::UserRecord;
using WorkspaceRecord = StandInAccountModel::WorkspaceRecord;

// The page size where a handler gives none of its own; listProjects takes its size from the query
// instead.
constexpr qsizetype pageSize = 50;

// One request to a route, with the path segments its pattern captured, each decoded once.
struct Call {
    // The references are borrowed from the running request, so a Call must not be kept after its
    // handler returns.
    StandInService &service;
    StandInAccountModel &model;
    const RecordedRequest &request;
    QStringList args;
    QUrlQuery query;

    // The index counts the "{}" of the route's pattern from 0 and must be below their number. The
    // meaning follows the pattern: under "/workspaces/{}/users/{}/roles" argument 0 is the
    // workspace, under "/users/{}/workspaces/{}/working-days" it is the user.
    QString arg(qsizetype i) const { return args.at(i); }
    bool hasQuery(const QString &name) const { return query.hasQueryItem(name); }
    // A missing item reads as an empty text, which the name filters take as no filter. Percent
    // escapes are decoded, but a "+" stays a plus sign, as QUrlQuery does not read it as a space.
    QString queryValue(const QString &name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
    // Asks the request for its JSON each time, so a handler that needs several keys does better to
    // keep the object in a local.
    QJsonObject body() const { return request.jsonBody(); }
    QString bodyText(const QString &key) const { return body().value(key).toString(); }
    // The signed-in user of the access token, which every authorised route has checked.
    UserRecord *user() const {
        // The token's own text plays no part: whoever signed in, the user is the account stored
        // under StandInService::userId. The pointer is null while no such account exists, so
        // handlers have to test it.
        const auto found = model.users.find(QString::fromLatin1(StandInService::userId));
        return found == model.users.end() ? nullptr : &*found;
    }
};

// One row of the table: "{}" in the pattern stands for one non-empty path segment, and authorised
// tells answerAccountRequest to check the access token before the handler runs.
struct AccountRoute {
    QByteArray method;
    QString pattern;
    bool authorised;
    std::function<Answer(Call &)> handler;
};

Answer notFound(const QString &what) {
    return Answer::error(404, 404, what + QStringLiteral(" not found"));
}

// Refusals of malformed input share the service code 501 under HTTP status 400; refusals with a
// code of their own, such as 4050 for an invitation, build their answer themselves.
Answer badRequest(const QString &message) {
    return Answer::error(400, 501, message);
}

Answer ok() {
    return Answer::empty(200);
}

QJsonArray array(const QList<QJsonObject> &objects) {
    QJsonArray result;
    for (const QJsonObject &object : objects) {
        result.append(object);
    }
    return result;
}

// Returns copies in stored order, so changing them does not reach the model. Handlers that edit or
// remove a record work on the model's own list.
QList<QJsonObject> ofWorkspace(const QList<QJsonObject> &records, const QString &workspaceId) {
    QList<QJsonObject> result;
    for (const QJsonObject &record : records) {
        if (record.value(QStringLiteral("workspaceId")).toString() == workspaceId) {
            result.append(record);
        }
    }
    return result;
}

QString text(const QJsonObject &record, const char *key) {
    return record.value(QString::fromLatin1(key)).toString();
}

// A record without the key counts as not archived.
bool isArchived(const QJsonObject &record) {
    return record.value(QStringLiteral("archived")).toBool();
}

// Matches anywhere in the name and ignores case: "dev" keeps "Web Development". An empty needle
// keeps each record, which is how a query without a name lists them all.
bool nameContains(const QJsonObject &record, const QString &needle) {
    return text(record, "name").contains(needle, Qt::CaseInsensitive);
}

// Each name is read and folded once: read at every comparison, a sort of thousands of projects took over a
// hundred milliseconds of the thread the client shares with the stand-in.
void sortByName(QList<QJsonObject> &records, const char *key = "name") {
    std::vector<std::pair<QString, qsizetype>> names;
    names.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The index travels with the folded name, so only small pairs are moved during the sort
        // and the records are copied once, at the end.
        names.emplace_back(text(records.at(i), key).toCaseFolded(), i);
    }
    // The sort has to be stable: listProjects sorts twice and relies on the second pass leaving
    // the order of the first among equal keys.
    std::stable_sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QJsonObject> sorted;
    sorted.reserve(records.size());
    for (const auto &name : names) {
        sorted.append(records.at(name.second));
    }
    records = std::move(sorted);
}

// Pages are counted from 1; a page before the first is the first.
QList<QJsonObject> page(const QList<QJsonObject> &records, const QString &pageText, qsizetype size = pageSize) {
    // Text that is no number converts to 0 and so also gives the first page. With a size of 50,
    // page "3" starts at record (3 - 1) * 50 = 100 and ends at 149; a page past the end is empty.
    const qsizetype number = std::max<qsizetype>(pageText.toLongLong(), 1);
    return records.mid((number - 1) * size, size);
}

// Returns a pointer into the given list, so that a caller can change the stored record in place.
// It holds until the list is next added to or removed from.
QJsonObject *find(QList<QJsonObject> &records, const QString &id) {
    for (QJsonObject &record : records) {
        if (text(record, "id") == id) {
            return &record;
        }
    }
    return nullptr;
}

// Null covers three cases alike: an unknown workspace, no signed-in account, and an account that
// is not a member. A non-null result therefore also proves that call.user() is not null, which
// workspaceExchange relies on.
const WorkspaceRecord *memberWorkspace(const Call &call, const QString &id) {
    const auto workspace = call.model.workspaces.constFind(id);
    const UserRecord *user = call.user();
    if (workspace == call.model.workspaces.cend() || !user || !workspace->memberIds.contains(user->id)) {
        return nullptr;
    }
    return &*workspace;
}

// A full sign-in: new tokens and the person, in one flat object.
Answer access(Call &call, const UserRecord &user) {
    // Both lifetimes count from one reading of the clock: 3600 seconds for the access token, 30
    // days for the refresh token. The id, name and address are those of the account passed in,
    // while the tokens are issued without naming it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return Answer::json(QJsonObject{{QStringLiteral("token"), call.service.issueAccessToken(now.addSecs(3600))},
                                    {QStringLiteral("refreshToken"), call.service.issueRefreshToken(now.addDays(30))},
                                    {QStringLiteral("id"), user.id},
                                    {QStringLiteral("name"), user.name},
                                    {QStringLiteral("email"), user.email}});
}

QString newToken(StandInAccountModel &model, const QString &kind) {
    // The serial in the id keeps two tokens from being equal whatever the random part is. That
    // part is a 64-bit number written in base 36, so a token looks like "exchange-7-" followed by
    // digits and small letters.
    return model.newId(kind) + u'-' + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The answer for an address without an account: a token with which the sign-up goes on.
Answer exchangeFor(Call &call, const QString &email) {
    // The token is what ties the later sign-up steps to this address; they read the address from
    // the model and not from the request. The suggested user name is the part before the "@".
    const QString token = newToken(call.model, QStringLiteral("exchange"));
    call.model.exchangeTokens.insert(token, email);
    return Answer::json(QJsonObject{{QStringLiteral("exchangeToken"), token},
                                    {QStringLiteral("defaultUsername"), email.section(u'@', 0, 0)}});
}

// Both outcomes are successes with different keys: "token" and "refreshToken" for a known address,
// "exchangeToken" for one without an account. No account is made here.
Answer signIn(Call &call, const QString &email) {
    if (const UserRecord *user = call.model.userWithEmail(email)) {
        return access(call, *user);
    }
    return exchangeFor(call, email);
}

// The person a request dictionary of a token stands for: the signed-in user of a valid access token, or the
// address of an exchange token that was handed out.
std::optional<QString> emailOfToken(const Call &call, const QJsonObject &token) {
    // The access token is tried first; if it is missing or not valid, the exchange token still
    // counts. A valid access token without a stored user ends the search with nothing. Exchange
    // tokens are looked up and not used up here, so the same one can go on to the sign-up.
    const QJsonValue accessToken = token.value(QStringLiteral("hourvaneAccessToken"));
    if (accessToken.isString() && call.service.isValidAccessToken(accessToken.toString().toLatin1())) {
        const UserRecord *user = call.user();
        return user ? std::optional(user->email) : std::nullopt;
    }
    const QString exchange = token.value(QStringLiteral("exchangeToken")).toString();
    if (call.model.exchangeTokens.contains(exchange)) {
        return call.model.exchangeTokens.value(exchange);
    }
    return std::nullopt;
}

Answer invalidToken() {
    return Answer::error(401, 4017, QStringLiteral("Invalid token"));
}

// MARK: - Clients and custom fields

// The records that the filter keeps, by name, a page of them.
Answer pageByName(Call &call, const QList<QJsonObject> &records, const std::function<bool(const QJsonObject &)> &keep) {
    QList<QJsonObject> result;
    for (const QJsonObject &record : records) {
        if (keep(record)) {
            result.append(record);
        }
    }
    // Filtering and sorting come before paging, so that pages are cut from the whole result and
    // follow on from each other.
    sortByName(result);
    return Answer::json(array(page(result, call.queryValue(QStringLiteral("page")))));
}

// The workspace's records of one kind whose name holds the "name" item; archived ones only when the query does
// not ask for active ones.
Answer listByName(Call &call, const QList<QJsonObject> &records) {
    // Only the exact text "false" hides archived records. A missing item or any other value lists
    // active and archived ones together.
    const bool activeOnly = call.queryValue(QStringLiteral("archived")) == QStringLiteral("false");
    const QString name = call.queryValue(QStringLiteral("name"));
    return pageByName(call, ofWorkspace(records, call.arg(0)), [&](const QJsonObject &record) {
        return (!activeOnly || !isArchived(record)) && nameContains(record, name);
    });
}

Answer listClients(Call &call) {
    return listByName(call, call.model.clients);
}

// Names are compared exactly and within the workspace: "Acme" and "acme" can stand side by side,
// and an archived client still blocks its name.
Answer createClient(Call &call) {
    const QString name = call.bodyText(QStringLiteral("name"));
    if (name.isEmpty()) {
        return badRequest(QStringLiteral("Client name is required"));
    }
    for (const QJsonObject &client : ofWorkspace(call.model.clients, call.arg(0))) {
        if (text(client, "name") == name) {
            return badRequest(QStringLiteral("Client with the same name already exists"));
        }
    }
    return Answer::json(call.model.addClient(call.arg(0), name), 201);
}

Answer deleteClient(Call &call) {
    // Walks the model's own list by index, because ofWorkspace would give copies and no position
    // to remove. Both the id and the workspace must fit.
    for (qsizetype i = 0; i < call.model.clients.size(); ++i) {
        // Copied before the removal, since the deleted record is the body of the answer.
        const QJsonObject client = call.model.clients.at(i);
        if (text(client, "id") == call.arg(1) && text(client, "workspaceId") == call.arg(0)) {
            call.model.clients.removeAt(i);
            return Answer::json(client);
        }
    }
    return notFound(QStringLiteral("Client"));
}

Answer listCustomFields(Call &call) {
    return Answer::json(array(ofWorkspace(call.model.customFields, call.arg(0))));
}

// MARK: - Projects

Answer getProject(Call &call) {
    // Searching within the workspace makes a project of another workspace answer 404, just like an
    // unknown id.
    for (const QJsonObject &project : ofWorkspace(call.model.projects, call.arg(0))) {
        if (text(project, "id") == call.arg(1)) {
            return Answer::json(project);
        }
    }
    return notFound(QStringLiteral("Project"));
}

Answer lastUsedProject(Call &call) {
    // Covers both a workspace without an entry and an entry whose project is no longer stored: the
    // search then finds nothing and the answer falls through to "null".
    const QString id = call.model.lastUsedProjectIds.value(call.arg(0));
    if (const QJsonObject *project = find(call.model.projects, id)) {
        return Answer::json(*project);
    }
    // A user who has not worked on a project yet.
    Answer none = Answer::empty(200);
    // The body is the JSON literal null under status 200, so the client gets a readable document
    // and not an error.
    none.body = "null";
    return none;
}

Answer listProjects(Call &call) {
    QList<QJsonObject> result;
    for (const QJsonObject &project : ofWorkspace(call.model.projects, call.arg(0))) {
        if (call.queryValue(QStringLiteral("archived")) != QStringLiteral("false") || !isArchived(project)) {
            result.append(project);
        }
    }
    // Sorted by name first and by client second: the stable second pass groups the projects by
    // client and keeps them by name within each group. Projects without a client have an empty
    // client name and come first. For A/Zeta, B/Acme and C/Acme (project/client) the result is B,
    // C, A.
    sortByName(result);
    sortByName(result, "clientName");
    return Answer::json(
        array(page(result, call.queryValue(QStringLiteral("page")), call.queryValue("page-size").toLongLong())));
}

// Unlike listProjects, the picker leaves out archived projects whatever the query says and sorts
// by project name alone. The search text and the favourites filter both have to be met.
Answer pickerProjects(Call &call) {
    const bool favoritesOnly = call.queryValue(QStringLiteral("favorites")) == QStringLiteral("true");
    const QString search = call.queryValue(QStringLiteral("search"));
    return pageByName(call, ofWorkspace(call.model.projects, call.arg(0)), [&](const QJsonObject &project) {
        return !isArchived(project) && nameContains(project, search) &&
               (!favoritesOnly || call.model.favoriteProjectIds.contains(text(project, "id")));
    });
}

Answer createProject(Call &call) {
    const QJsonObject body = call.body();
    const QString name = body.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) {
        return badRequest(QStringLiteral("Project name is required"));
    }
    // A "clientId" that is missing or null gives a project without a client, as does an id that no
    // stored client has.
    const QJsonValue clientId = body.value(QStringLiteral("clientId"));
    QJsonObject project = call.model.addProject(
        call.arg(0), name, clientId.isString() ? std::optional(clientId.toString()) : std::nullopt);
    // addProject has already stored the record and returned a copy. The stored one is taken out,
    // the copy gets the body's values, and then it goes back in, so that the list and the answer
    // hold the same project.
    call.model.projects.removeLast();
    // A missing or non-boolean value reads as false, for "public" as well, although addProject
    // starts it as true. The request calls that key "isPublic", the record "public".
    project.insert(QStringLiteral("billable"), body.value(QStringLiteral("billable")).toBool());
    project.insert(QStringLiteral("public"), body.value(QStringLiteral("isPublic")).toBool());
    if (body.contains(QStringLiteral("color"))) {
        project.insert(QStringLiteral("color"), body.value(QStringLiteral("color")));
    }
    call.model.projects.append(project);
    return Answer::json(project, 201);
}

// MARK: - Tags and tasks

Answer listTags(Call &call) {
    return listByName(call, call.model.tags);
}

// Unlike createClient, this does not look for a tag of the same name, so two requests with one
// name make two tags with different ids.
Answer createTag(Call &call) {
    const QString name = call.bodyText(QStringLiteral("name"));
    if (name.isEmpty()) {
        return badRequest(QStringLiteral("Tag name is required"));
    }
    return Answer::json(call.model.addTag(call.arg(0), name), 201);
}

// The ids come in the body, which is why a read uses POST. Tasks are answered in stored order, not
// in the order asked for; ids that fit no task of the workspace are left out without an error.
Answer tasksByIds(Call &call) {
    const QJsonValue ids = call.body().value(QStringLiteral("ids"));
    if (!ids.isArray()) {
        return badRequest(QStringLiteral("ids are required"));
    }
    QList<QJsonObject> result;
    for (const QJsonObject &task : ofWorkspace(call.model.tasks, call.arg(0))) {
        if (ids.toArray().contains(task.value(QStringLiteral("id")))) {
            result.append(task);
        }
    }
    return Answer::json(array(result));
}

// Shared by the two task lists: argument 0 is the workspace and argument 1 the project in both
// patterns. A task with a status other than "ACTIVE" appears in neither.
QList<QJsonObject> activeTasks(Call &call) {
    QList<QJsonObject> result;
    for (const QJsonObject &task : ofWorkspace(call.model.tasks, call.arg(0))) {
        if (text(task, "projectId") == call.arg(1) && text(task, "status") == QStringLiteral("ACTIVE")) {
            result.append(task);
        }
    }
    return result;
}

// Pages the tasks in stored order, whereas listTasks filters them by name and sorts them.
Answer pickerTasks(Call &call) {
    return Answer::json(array(page(activeTasks(call), call.queryValue(QStringLiteral("page")))));
}

Answer listTasks(Call &call) {
    const QString name = call.queryValue(QStringLiteral("name"));
    return pageByName(call, activeTasks(call), [&](const QJsonObject &task) { return nameContains(task, name); });
}

Answer createTask(Call &call) {
    const QJsonObject body = call.body();
    const QString name = body.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) {
        return badRequest(QStringLiteral("Task name is required"));
    }
    // The project is named twice, in the path and in the body. Both must agree and the project
    // must exist before anything is stored.
    if (body.value(QStringLiteral("projectId")).toString() != call.arg(1) || !find(call.model.projects, call.arg(1))) {
        return notFound(QStringLiteral("Project"));
    }
    QJsonObject task = call.model.addTask(call.arg(0), call.arg(1), name);
    task.insert(QStringLiteral("estimate"), body.value(QStringLiteral("estimate")));
    // addTask returned a copy, so the stored task lacks the estimate until it is overwritten. The
    // task is the last in the list because it was appended just above.
    call.model.tasks.last() = task;
    return Answer::json(task, 201);
}

// MARK: - Feedback, the short survey and approval requests

QString language(const Call &call) {
    // Hands on the whole header as sent, preferences after the first included; a request without
    // the header gives an empty text.
    return QString::fromUtf8(call.request.header("Accept-Language").value_or(QByteArray()));
}

Answer feedbackOptions(Call &call) {
    return Answer::json(call.model.feedbackOptions);
}

Answer sendFeedback(Call &call) {
    QJsonObject feedback = call.body();
    // Both keys are checked for their type, so a "productResearch" sent as the text "true" is
    // refused. This comes before the count, so an incomplete form does not use up one of the day's
    // submissions.
    if (!feedback.value(QStringLiteral("feedback")).isString() ||
        !feedback.value(QStringLiteral("productResearch")).isBool()) {
        return badRequest(QStringLiteral("Feedback is incomplete"));
    }
    // Indexing makes a missing day's entry with 0, and the reference lets the count be raised
    // below. The key is the UTC date, so counting starts afresh at midnight UTC. There is one
    // count for the whole service, not one per user.
    int &sentToday = call.model.feedbackPerDay[QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate)];
    // With the limit at 5, the counts 0 to 4 pass and the sixth submission of the day is refused.
    // A refused one is neither counted nor stored.
    if (sentToday >= call.model.feedbackDailyLimit) {
        return Answer::error(429, std::nullopt, QStringLiteral("Feedback limit reached"), std::nullopt, 429030);
    }
    ++sentToday;
    feedback.insert(QStringLiteral("language"), language(call));
    call.model.feedback.append(feedback);
    return ok();
}

Answer shortSurvey(Call &call) {
    if (!call.model.surveys.contains(call.arg(0))) {
        return notFound(QStringLiteral("Survey"));
    }
    return Answer::json(call.model.surveys.value(call.arg(0)));
}

// The stored answer is the mark of completion: it is checked first, and a second answer is refused
// with code 1111 without replacing the first.
Answer answerShortSurvey(Call &call) {
    if (call.model.surveyAnswers.contains(call.arg(0))) {
        return Answer::error(400, 1111, QStringLiteral("Survey already completed"));
    }
    call.model.surveyAnswers.insert(call.arg(0), call.body());
    // Answered once, it is asked no more.
    if (call.model.surveys.contains(call.arg(0))) {
        // Reached only for a survey that exists, since indexing the map with another workspace
        // would create an empty survey that shortSurvey would then serve in place of its 404.
        call.model.surveys[call.arg(0)].insert(QStringLiteral("showSurvey"), false);
    }
    return ok();
}

// Returns pointers into the model's list so that withdrawAllApprovals can change the requests in
// place; they hold as long as no request is added or removed. The selection goes by user and
// status, not by workspace.
QList<QJsonObject *> pendingRequests(Call &call, const QString &userId) {
    QList<QJsonObject *> result;
    for (QJsonObject &request : call.model.approvalRequests) {
        if (text(request, "userId") == userId && text(request, "status") == QStringLiteral("PENDING")) {
            result.append(&request);
        }
    }
    return result;
}

Answer allPendingApprovals(Call &call) {
    QJsonArray result;
    for (const QJsonObject *request : pendingRequests(call, call.arg(1))) {
        result.append(*request);
    }
    return Answer::json(result);
}

// Changing the status leaves the requests in the list but takes them out of pendingRequests, which
// also lifts the block in updateTimeZone.
Answer withdrawAllApprovals(Call &call) {
    for (QJsonObject *request : pendingRequests(call, call.arg(1))) {
        request->insert(QStringLiteral("status"), QStringLiteral("WITHDRAWN"));
    }
    return ok();
}

// MARK: - Memberships and invitations

QJsonObject workspaceDetail(const WorkspaceRecord &workspace) {
    return {{QStringLiteral("workspaceId"), workspace.id()},
            {QStringLiteral("workspaceName"), workspace.name()},
            {QStringLiteral("workspaceImageUrl"), workspace.imageUrl},
            {QStringLiteral("requireSSO"), workspace.requireSSO},
            {QStringLiteral("workspaceUrl"), workspace.url},
            {QStringLiteral("isOnSubdomain"), workspace.isOnSubdomain},
            {QStringLiteral("workspaceStatus"), workspace.status},
            {QStringLiteral("region"), workspace.region}};
}

// The invited person need not have an account: "userId" is then empty. An invitation to a
// workspace that is not stored gives the details of a default record instead of failing.
QJsonObject invitationEntry(const StandInAccountModel &model, const StandInAccountModel::Invitation &invitation) {
    const WorkspaceRecord workspace = model.workspaces.value(invitation.workspaceId);
    const UserRecord *invited = model.userWithEmail(invitation.email);
    return {{QStringLiteral("vuroOrganizationId"), workspace.organizationId()},
            {QStringLiteral("invitationId"), invitation.id},
            {QStringLiteral("invitationCode"), invitation.code},
            {QStringLiteral("userId"), invited ? invited->id : QString()},
            {QStringLiteral("invitedBy"), invitation.invitedBy},
            {QStringLiteral("notificationId"), invitation.notificationId},
            {QStringLiteral("workspaceDetail"), workspaceDetail(workspace)}};
}

// An address without an account is reported with the terms not accepted and without "userName",
// which lets a client tell that the sign-up is still to come.
QJsonObject userInfo(const StandInAccountModel &model, const QString &email) {
    const UserRecord *user = model.userWithEmail(email);
    QJsonObject info{{QStringLiteral("email"), email},
                     {QStringLiteral("isTermsAccepted"), user && user->termsAccepted}};
    if (user) {
        info.insert(QStringLiteral("userName"), user->name);
    }
    return info;
}

Answer memberships(Call &call) {
    // The route needs no access token in its header: the token in the body decides who is asking.
    // This lets someone in the middle of signing up, with an exchange token, see the invitations
    // waiting for them.
    const auto email = emailOfToken(call, call.body());
    if (!email) {
        return invalidToken();
    }
    // Null for an address that has no account yet. Invitations are found by address and still
    // listed, while memberships need a user id and stay empty.
    const UserRecord *user = call.model.userWithEmail(*email);
    QSet<QString> organizationIds;
    QJsonArray pending;
    for (const auto &invitation : std::as_const(call.model.invitations)) {
        if (invitation.email.compare(*email, Qt::CaseInsensitive) == 0) {
            const QJsonObject entry = invitationEntry(call.model, invitation);
            // The organisations of invitations and of workspaces are collected on the way, so that
            // the list below also names those to which the person belongs only through a workspace
            // or an invitation.
            organizationIds.insert(text(entry, "vuroOrganizationId"));
            pending.append(entry);
        }
    }
    QJsonArray member;
    for (const WorkspaceRecord &workspace : std::as_const(call.model.workspaces)) {
        if (user && workspace.memberIds.contains(user->id)) {
            organizationIds.insert(workspace.organizationId());
            member.append(QJsonObject{{QStringLiteral("vuroOrganizationId"), workspace.organizationId()},
                                      {QStringLiteral("workspaceDetail"), workspaceDetail(workspace)}});
        }
    }
    QJsonArray organizations;
    for (const auto &organization : std::as_const(call.model.organizations)) {
        const bool belongs =
            user && (organization.memberIds.contains(user->id) || organization.adminIds.contains(user->id));
        if (belongs || organizationIds.contains(organization.id)) {
            // Being listed and managing are separate: a member, or someone who is merely invited,
            // gets an empty permission list, and only an id in adminIds brings
            // "MANAGE_ORGANIZATION".
            const bool admin = user && organization.adminIds.contains(user->id);
            organizations.append(
                QJsonObject{{QStringLiteral("vuroOrganizationId"), organization.id},
                            {QStringLiteral("vuroOrganizationName"), organization.name},
                            {QStringLiteral("vuroOrganizationPermissions"),
                             admin ? QJsonArray{QStringLiteral("MANAGE_ORGANIZATION")} : QJsonArray()}});
        }
    }
    return Answer::json(QJsonObject{{QStringLiteral("userInfo"), userInfo(call.model, *email)},
                                    {QStringLiteral("vuroOrganizations"), organizations},
                                    {QStringLiteral("pendingInvitations"), pending},
                                    {QStringLiteral("workspaceDetails"), member}});
}

// Returns a position and not a pointer because the callers go on to remove the invitation. The
// result is -1 for an unknown id, which covers invitations already accepted or declined, as those
// leave the list.
qsizetype invitationIndex(const StandInAccountModel &model, const QString &id) {
    for (qsizetype i = 0; i < model.invitations.size(); ++i) {
        if (model.invitations.at(i).id == id) {
            return i;
        }
    }
    return -1;
}

Answer invitationLinkExpired() {
    return Answer::error(400, 4050, QStringLiteral("Invitation link expired"));
}

// Served without an access token: the id from the link is enough to show the invitation, and
// reading it changes nothing.
Answer getInvitation(Call &call) {
    const qsizetype index = invitationIndex(call.model, call.arg(0));
    if (index < 0) {
        return invitationLinkExpired();
    }
    const auto &invitation = call.model.invitations.at(index);
    return Answer::json(QJsonObject{{QStringLiteral("id"), invitation.id},
                                    {QStringLiteral("userInfo"), userInfo(call.model, invitation.email)},
                                    {QStringLiteral("invitation"), invitationEntry(call.model, invitation)}});
}

// Makes the invited person a member of the workspace and ends the invitation.
void join(Call &call, qsizetype index, const UserRecord &user) {
    // Takes the invitation out and keeps a copy, whose workspace id is needed in the next line.
    // Positions found earlier no longer hold after this, so callers read what they need from the
    // list first.
    const auto invitation = call.model.invitations.takeAt(index);
    call.model.workspaces[invitation.workspaceId].memberIds.append(user.id);
}

Answer acceptInvitation(Call &call) {
    const qsizetype index = invitationIndex(call.model, call.arg(0));
    if (index < 0) {
        return invitationLinkExpired();
    }
    // Copied as a text, since join removes the invitation it comes from.
    const QString email = call.model.invitations.at(index).email;
    const UserRecord *user = call.model.userWithEmail(email);
    if (!user) {
        // Without an account the invitation stays in the list: the person gets an exchange token,
        // and the invitation can still be accepted once the sign-up is done.
        return exchangeFor(call, email);
    }
    join(call, index, *user);
    return access(call, *user);
}

// Answers an invitation by workspace and address instead of by its id. A "status" of "1" accepts
// and "2" declines, both as texts; the number 1 is refused as unknown.
Answer answerRegionalInvitation(Call &call) {
    const QJsonObject body = call.body();
    const auto email = emailOfToken(call, body.value(QStringLiteral("limboTokenRequest")).toObject());
    if (!email) {
        return invalidToken();
    }
    qsizetype index = -1;
    for (qsizetype i = 0; i < call.model.invitations.size(); ++i) {
        const auto &invitation = call.model.invitations.at(i);
        if (invitation.workspaceId == body.value(QStringLiteral("workspaceId")).toString() &&
            invitation.email.compare(*email, Qt::CaseInsensitive) == 0) {
            // The search goes on after a hit, so with several invitations of one address to the
            // same workspace the last one is answered and the others stay.
            index = i;
        }
    }
    if (index < 0) {
        return invitationLinkExpired();
    }
    const QJsonValue status = body.value(QStringLiteral("status"));
    if (status == QJsonValue(QStringLiteral("2"))) {
        // Declining ends here, before any account is made for the address.
        call.model.invitations.removeAt(index);
        return ok();
    }
    if (status != QJsonValue(QStringLiteral("1"))) {
        return badRequest(QStringLiteral("Unknown invitation status"));
    }
    const UserRecord *known = call.model.userWithEmail(*email);
    // The lookup gives a pointer to const, so a known account is fetched again through the map to
    // be changed. A new account takes the address as its name until the body's "name" replaces it
    // below.
    UserRecord &user = known ? call.model.users[known->id]
                             : call.model.addUser(call.model.newId(QStringLiteral("user")), *email, *email);
    if (body.value(QStringLiteral("name")).isString()) {
        user.name = body.value(QStringLiteral("name")).toString();
    }
    // The presence of the key is enough, whatever its value. Without it a known account keeps what
    // it had accepted before.
    if (body.contains(QStringLiteral("terms"))) {
        user.termsAccepted = true;
    }
    // join changes invitations and workspaces but not the map of users, so the reference still
    // holds for the answer that follows.
    join(call, index, user);
    return access(call, user);
}

// MARK: - The user

// Only the signed-in user's own records are served.
UserRecord *ownUser(Call &call, const QString &id) {
    UserRecord *user = call.user();
    // Null means either no signed-in account or the id of someone else; the callers answer both
    // with 403, so a client cannot tell whether another id exists.
    return user && user->id == id ? user : nullptr;
}

Answer forbidden() {
    return Answer::error(403, 403, QStringLiteral("Forbidden"));
}

QJsonObject userJson(const UserRecord &user) {
    return {{QStringLiteral("id"), user.id},         {QStringLiteral("name"), user.name},
            {QStringLiteral("email"), user.email},   {QStringLiteral("profilePicture"), user.profilePicture},
            {QStringLiteral("status"), user.status}, {QStringLiteral("settings"), user.settings}};
}

Answer getUser(Call &call) {
    const UserRecord *user = ownUser(call, call.arg(0));
    return user ? Answer::json(userJson(*user)) : forbidden();
}

// The user is argument 0 and the workspace argument 1. A workspace without an entry gives an empty
// list, not an error.
Answer workingDays(Call &call) {
    const UserRecord *user = ownUser(call, call.arg(0));
    return user ? Answer::json(QJsonArray::fromStringList(user->workingDays.value(call.arg(1)))) : forbidden();
}

Answer workCapacity(Call &call) {
    const UserRecord *user = ownUser(call, call.arg(0));
    if (!user) {
        return forbidden();
    }
    // A workspace for which no capacity is stored answers 28800.
    return Answer::json(QJsonObject{{QStringLiteral("userId"), user->id},
                                    {QStringLiteral("capacity"), user->workCapacity.value(call.arg(1), 28800)}});
}

// The file part of a multipart body whose boundary the content type names.
std::optional<QByteArray> uploadedFile(const RecordedRequest &request) {
    const QByteArray contentType = request.header("Content-Type").value_or(QByteArray());
    // The content type must begin with exactly this text, and all that follows is taken as the
    // boundary. A further parameter behind it, or quotes around it, would become part of the
    // boundary and find no match in the body.
    const QByteArray prefix = "multipart/form-data; boundary=";
    if (!contentType.startsWith(prefix)) {
        return std::nullopt;
    }
    // The line break before the dashes belongs to the delimiter and not to the file, so including
    // it here keeps two stray bytes off the end of the picture.
    const QByteArray boundary = "\r\n--" + contentType.mid(prefix.size());
    const qsizetype file = request.body.indexOf("filename=\"");
    // The blank line after the part's headers marks where its content starts. Searching from the
    // file name on skips the headers of the parts before it.
    const qsizetype start = request.body.indexOf("\r\n\r\n", file);
    // Looks for the closing delimiter, with its two final dashes, and not for the next part, so
    // the file has to be the last part of the body.
    const qsizetype end = request.body.indexOf(boundary + "--\r\n", start);
    if (file < 0 || start < 0 || end < 0 || !request.body.endsWith(boundary + "--\r\n")) {
        return std::nullopt;
    }
    // The 4 is the length of the blank line "\r\n\r\n". With it at 120 and the closing delimiter
    // at 1124, the file is the 1124 - 120 - 4 = 1000 bytes from 124 on.
    return request.body.mid(start + 4, end - start - 4);
}

Answer uploadImage(Call &call) {
    const auto file = uploadedFile(call.request);
    if (!file) {
        return badRequest(QStringLiteral("No image in the request"));
    }
    // Appended before the address is built, so the number in it is the new count: the first
    // picture is "1.jpeg". Removing pictures from the list would make numbers repeat.
    call.model.uploadedPictures.append(*file);
    return Answer::json(
        QJsonObject{{QStringLiteral("url"), QStringLiteral("https://img.example/") +
                                                QString::number(call.model.uploadedPictures.size()) + ".jpeg"}});
}

Answer updateSettings(Call &call) {
    UserRecord *user = ownUser(call, call.arg(0));
    if (!user) {
        return forbidden();
    }
    const QJsonObject body = call.body();
    // The id in the body has to agree with the one in the path, which ownUser has already compared
    // with the signed-in user.
    if (text(body, "id") != user->id) {
        return badRequest(QStringLiteral("The user does not match"));
    }
    if (body.value(QStringLiteral("name")).isString()) {
        user->name = text(body, "name");
    }
    const QJsonObject settings = body.value(QStringLiteral("settings")).toObject();
    // The settings are merged key by key: a body with just "timeFormat" leaves "weekStart" and the
    // others as they were. A key that is new to the user is added.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        user->settings.insert(it.key(), it.value());
    }
    return Answer::json(userJson(*user));
}

// Serves two routes that differ in the flag alone: "/settings" passes false and "/full" passes
// true.
Answer updateWeekStart(Call &call, bool full) {
    const auto workspace = call.model.workspaces.constFind(call.arg(0));
    UserRecord *user = ownUser(call, call.arg(1));
    if (workspace == call.model.workspaces.cend() || !user) {
        return forbidden();
    }
    const bool editsProfiles =
        workspace->json.value(QStringLiteral("features")).toArray().contains(QStringLiteral("EDIT_MEMBER_PROFILE"));
    // Each workspace accepts just one of the two routes: "/full" when its features hold
    // "EDIT_MEMBER_PROFILE", "/settings" when they do not. The other one gets 403, so a client
    // that picks the wrong route notices.
    if (full != editsProfiles) {
        return forbidden();
    }
    const QJsonValue weekStart = call.body().value(QStringLiteral("weekStart"));
    if (!weekStart.isString()) {
        return badRequest(QStringLiteral("weekStart is required"));
    }
    // Written to the user's own settings, so the change shows in every workspace although the path
    // names one.
    user->settings.insert(QStringLiteral("weekStart"), weekStart);
    return ok();
}

Answer updateTimeZone(Call &call) {
    UserRecord *user = ownUser(call, call.arg(0));
    if (!user) {
        return forbidden();
    }
    // The request spells the key "timezone", while the stored setting is "timeZone".
    const QString zone = call.bodyText(QStringLiteral("timezone"));
    // A name the system's time zone data does not know gives an invalid zone and is refused, so no
    // such text reaches the settings.
    if (!QTimeZone(zone.toLatin1()).isValid()) {
        return badRequest(QStringLiteral("Unknown time zone"));
    }
    // An approval request blocks the change only while it is "PENDING"; after withdrawAllApprovals
    // the same request goes through.
    if (!pendingRequests(call, user->id).isEmpty()) {
        return Answer::error(400, 4007,
                             QStringLiteral("Time zone cannot be changed while approval requests are pending"));
    }
    user->settings.insert(QStringLiteral("timeZone"), zone);
    return Answer::json(userJson(*user));
}

// MARK: - User groups, notifications and roles

Answer userGroups(Call &call) {
    return Answer::json(array(ofWorkspace(call.model.userGroups, call.arg(0))));
}

// Read notices stay stored and are filtered out here. A notice without a "status" counts as
// unread.
Answer notifications(Call &call) {
    if (!ownUser(call, call.arg(0))) {
        return forbidden();
    }
    QJsonArray unread;
    for (const QJsonObject &notice : call.model.notifications.value(call.arg(0))) {
        if (text(notice, "status") != QStringLiteral("READ")) {
            unread.append(notice);
        }
    }
    return Answer::json(unread);
}

Answer markAsRead(Call &call) {
    if (!ownUser(call, call.arg(0))) {
        return forbidden();
    }
    // Searches the stored list itself and not a copy, so that the status set below lasts and the
    // next listing leaves the notice out.
    QJsonObject *notice = find(call.model.notifications[call.arg(0)], call.bodyText(QStringLiteral("notificationId")));
    if (!notice) {
        return notFound(QStringLiteral("Notification"));
    }
    notice->insert(QStringLiteral("status"), QStringLiteral("READ"));
    return ok();
}

// A user without roles in the workspace gets an empty "userRoles" list under status 200, not a
// 404.
Answer userRoles(Call &call) {
    QJsonArray entries;
    for (const auto &role : std::as_const(call.model.roles)) {
        if (role.workspaceId == call.arg(0) && role.userId == call.arg(1)) {
            QJsonArray entities;
            for (const auto &[id, name] : role.entities) {
                entities.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
            }
            entries.append(QJsonObject{{QStringLiteral("role"), role.role}, {QStringLiteral("entities"), entities}});
        }
    }
    return Answer::json(QJsonObject{{QStringLiteral("userRoles"), entries}});
}

// MARK: - Login settings and sign-in codes

Answer loginSettings(Call &call) {
    return Answer::json(call.model.loginSettings);
}

Answer sendCode(Call &call) {
    const QString email = call.arg(0);
    // The address needs no more than an "@", and "terms" has to be a list, though an empty one
    // passes here. A refused request leaves an earlier code in force.
    if (!email.contains(u'@') || !call.body().value(QStringLiteral("terms")).isArray()) {
        return badRequest(QStringLiteral("Invalid request"));
    }
    // The upper bound is exclusive, so the codes run from 100000 to 999999: always six digits and
    // no leading zero to lose.
    const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    // Inserting replaces the earlier code of the address together with its count of wrong tries,
    // so a new code starts at 0 and ends a lockout.
    call.model.signInCodes.insert(
        email, {code, QDateTime::currentDateTimeUtc().addSecs(call.model.signInCodeLifetimeSeconds), 0});
    return ok();
}

Answer validateCode(Call &call) {
    const QString email = call.queryValue(QStringLiteral("email"));
    // The address must be spelled as it was in sendCode, letter case included, because it is the
    // map's key.
    const auto issued = call.model.signInCodes.find(email);
    if (issued == call.model.signInCodes.end()) {
        return Answer::error(400, 1030, QStringLiteral("Invalid code"));
    }
    // A spent code refuses the right code too, until a new one is sent.
    const auto spent = [] {
        return Answer::error(429, 429,
                             QStringLiteral("Too many wrong codes: this code no longer works. Send a new "
                                            "code and try again."));
    };
    // Checked before the code is compared; otherwise the right code would still get through after
    // the limit.
    if (issued->wrongTries >= StandInAccountModel::wrongCodeLimit) {
        return spent();
    }
    if (issued->code != call.queryValue(QStringLiteral("code"))) {
        // The count is raised as part of the comparison. With a limit of 5, wrong tries one to
        // four answer 400 and the fifth already answers 429.
        return ++issued->wrongTries < StandInAccountModel::wrongCodeLimit
                   ? Answer::error(400, 1030, QStringLiteral("Invalid code"))
                   : spent();
    }
    // Comes after the comparison, so a wrong code counts as a try even when the stored one has
    // expired, and only someone with the right code learns that it has. The expired code stays
    // stored until a new one replaces it.
    if (issued->expiresAt <= QDateTime::currentDateTimeUtc()) {
        return Answer::error(400, 1031, QStringLiteral("Code expired"));
    }
    // Removed before signing in, so that a code works once.
    call.model.signInCodes.remove(email);
    return signIn(call, email);
}

// The answer is the bare JSON word true or false. An unknown value is no error and also has status
// 200.
Answer validateValue(Call &call) {
    Answer answer = Answer::empty(200);
    answer.body = call.model.verificationValues.contains(call.arg(0)) ? "true" : "false";
    return answer;
}

Answer ssoCode(Call &call) {
    const QString code = call.bodyText(QStringLiteral("code"));
    if (!call.model.ssoCodes.contains(code)) {
        return Answer::error(400, 1020, QStringLiteral("Account is not registered"));
    }
    // take reads the address and removes the code in one step, so a code works once. appleSignIn
    // does the same but answers an unknown code with 403.
    const QString email = call.model.ssoCodes.take(code);
    return signIn(call, email);
}

Answer appleSignIn(Call &call) {
    const QString code = call.bodyText(QStringLiteral("authorizationCode"));
    if (!call.model.appleCodes.contains(code)) {
        return forbidden();
    }
    return signIn(call, call.model.appleCodes.take(code));
}

// MARK: - Workspaces

Answer listWorkspaces(Call &call) {
    QJsonArray result;
    for (const WorkspaceRecord &workspace : std::as_const(call.model.workspaces)) {
        // Asks memberWorkspace about each workspace, so the list and getWorkspace agree on what
        // the user may see.
        if (memberWorkspace(call, workspace.id())) {
            result.append(workspace.json);
        }
    }
    return Answer::json(result);
}

Answer getWorkspace(Call &call) {
    const WorkspaceRecord *workspace = memberWorkspace(call, call.arg(0));
    return workspace ? Answer::json(workspace->json) : forbidden();
}

Answer regionalEverAllowed(Call &call) {
    const WorkspaceRecord *workspace = memberWorkspace(call, call.arg(0));
    if (!workspace) {
        return forbidden();
    }
    Answer answer = Answer::empty(200);
    answer.body = workspace->wasRegionalEverAllowed ? "true" : "false";
    return answer;
}

// MARK: - Account steps and token exchanges

std::optional<QString> exchangeEmail(const Call &call, const QJsonValue &token) {
    // Unlike emailOfToken this accepts no access token, because the sign-up steps are for people
    // who hold an exchange token. The token is left in place; the callers remove it.
    const QString value = token.toString();
    return call.model.exchangeTokens.contains(value) ? std::optional(call.model.exchangeTokens.value(value))
                                                     : std::nullopt;
}

UserRecord &accountFor(Call &call, const QString &email, const QString &name) {
    if (const UserRecord *known = call.model.userWithEmail(email)) {
        // The name passed in is ignored for an address that already has an account.
        return call.model.users[known->id];
    }
    // The first account made here is the one the stand-in's tokens name.
    const QString signedInId = QString::fromLatin1(StandInService::userId);
    // All access tokens stand for StandInService::userId, so the first account has to take that
    // id, or call.user() would find nobody after the sign-up. Later accounts get ids such as
    // "user-12".
    const QString id = call.model.users.contains(signedInId) ? call.model.newId(QStringLiteral("user")) : signedInId;
    return call.model.addUser(id, name, email);
}

Answer acceptTerms(Call &call) {
    const QJsonObject body = call.body();
    const auto email = exchangeEmail(call, body.value(QStringLiteral("exchangeToken")));
    if (!email) {
        return invalidToken();
    }
    // Checked before anything is changed, so a request without terms leaves the exchange token
    // valid for another try.
    if (!body.value(QStringLiteral("terms")).isArray() || body.value(QStringLiteral("terms")).toArray().isEmpty()) {
        return badRequest(QStringLiteral("The terms must be accepted"));
    }
    // The reference still holds below, since adding the organisation changes a different list.
    UserRecord &user = accountFor(call, *email, text(body, "userName"));
    user.termsAccepted = true;
    auto &organization =
        call.model.addOrganization(call.model.newId(QStringLiteral("organization")), text(body, "organizationName"));
    organization.adminIds.append(user.id);
    // Ends the token once the account and its organisation exist, so repeating the request cannot
    // make a second organisation.
    call.model.exchangeTokens.remove(body.value(QStringLiteral("exchangeToken")).toString());
    return access(call, user);
}

// The account of the exchange token under "limboTokenRequest", made when the address has none yet; the token
// serves once.
UserRecord *limboAccount(Call &call) {
    const QString token =
        call.body().value(QStringLiteral("limboTokenRequest")).toObject().value("exchangeToken").toString();
    const auto email = exchangeEmail(call, token);
    if (!email) {
        return nullptr;
    }
    // Used up before the handler does its part; a null result therefore means that the token was
    // unknown or had served already, and nothing was changed.
    call.model.exchangeTokens.remove(token);
    return &accountFor(call, *email, email->section(u'@', 0, 0));
}

Answer signUpVuroAccount(Call &call) {
    const QJsonObject body = call.body();
    UserRecord *user = limboAccount(call);
    if (!user) {
        return invalidToken();
    }
    // Can only turn the acceptance on: a body without "terms" does not take back an earlier one.
    user->termsAccepted = user->termsAccepted || body.contains(QStringLiteral("terms"));
    // A body without "lang" removes the key, because inserting an undefined value into a
    // QJsonObject does so.
    user->settings.insert(QStringLiteral("lang"), body.value(QStringLiteral("lang")));
    call.model
        .addWorkspace(call.model.newId(QStringLiteral("workspace")), text(body, "workspaceName"),
                      text(body, "vuroOrganizationId"))
        .memberIds.append(user->id);
    return access(call, *user);
}

// Makes the person an admin of the new organisation and creates no workspace, whereas
// signUpVuroAccount makes a workspace in an organisation the body names.
Answer createVuroOrganization(Call &call) {
    UserRecord *user = limboAccount(call);
    if (!user) {
        return invalidToken();
    }
    call.model
        .addOrganization(call.model.newId(QStringLiteral("organization")), text(call.body(), "vuroOrganizationName"))
        .adminIds.append(user->id);
    return access(call, *user);
}

// Trades a refresh token for an exchange token that stands for the signed-in user's address. The
// refresh token is left valid.
Answer exchangeRefreshToken(Call &call) {
    if (!call.service.isValidRefreshToken(call.bodyText(QStringLiteral("refreshToken")).toLatin1())) {
        return Answer::error(401, 1000, QStringLiteral("Authentication failed"));
    }
    const QString token = newToken(call.model, QStringLiteral("exchange"));
    call.model.exchangeTokens.insert(token, call.user() ? call.user()->email : QString());
    return Answer::json(QJsonObject{{QStringLiteral("exchangeToken"), token}});
}

// The workspace exchange answers under the older key "token".
Answer workspaceExchange(Call &call) {
    if (!memberWorkspace(call, call.queryValue(QStringLiteral("workspaceId")))) {
        return forbidden();
    }
    const QString token = newToken(call.model, QStringLiteral("exchange"));
    // The user needs no test here, as memberWorkspace has returned a workspace only if there is
    // one.
    call.model.exchangeTokens.insert(token, call.user()->email);
    return Answer::json(QJsonObject{{QStringLiteral("token"), token}});
}

Answer exchangeNative(Call &call) {
    if (!emailOfToken(call, call.body())) {
        return invalidToken();
    }
    if (!call.model.workspaces.contains(call.queryValue(QStringLiteral("workspaceId")))) {
        return notFound(QStringLiteral("Workspace"));
    }
    const QString token = newToken(call.model, QStringLiteral("vuro"));
    // Kept in a set of its own, apart from exchangeTokens: this token is good for
    // loginWithVuroExchange and not for the sign-up steps.
    call.model.vuroExchangeTokens.insert(token);
    return Answer::json(QJsonObject{{QStringLiteral("vuroExchangeToken"), token}});
}

Answer loginWithVuroExchange(Call &call) {
    const QString token = call.bodyText(QStringLiteral("vuroExchangeToken"));
    // remove reports whether the token was there, so checking it and using it up are one step. It
    // comes first in the condition, so the token is spent even when there is no signed-in account.
    if (!call.model.vuroExchangeTokens.remove(token) || !call.user()) {
        return Answer::error(401, 1000, QStringLiteral("Authentication failed"));
    }
    return access(call, *call.user());
}

Answer deleteTokens(Call &call) {
    const QString refreshToken = call.bodyText(QStringLiteral("refreshToken"));
    // The refresh token is the proof for this route, which needs no access token in the header. It
    // has to be checked before it is put among the revoked ones.
    if (!call.service.isValidRefreshToken(refreshToken.toLatin1())) {
        return Answer::error(401, 1000, QStringLiteral("Authentication failed"));
    }
    call.model.revokedTokens.insert(refreshToken);
    call.model.revokedTokens.insert(call.bodyText(QStringLiteral("token")));
    return ok();
}

Answer analyticsEvents(Call &call) {
    const QJsonDocument document = QJsonDocument::fromJson(call.request.body);
    // Text that is not JSON gives a null document, so this one test refuses both broken input and
    // a single event object.
    if (!document.isArray()) {
        return badRequest(QStringLiteral("Events must be a list"));
    }
    call.model.analyticsBatches.append(document.array());
    return ok();
}

const QList<AccountRoute> &accountRoutes() {
    const QString read = QStringLiteral("/api/v1");
    const QString write = QStringLiteral("/write/v1");
    // Built on the first call and kept for the process. The first fitting row wins, so fixed paths
    // stand before patterns that would take them: "projects/lastUsed" before "projects/{}",
    // "invitations/regions" before "invitations/{}", "code/validate" before "code/{}". Moved
    // below, "lastUsed" would be looked up as a project id and answer 404.
    static const QList<AccountRoute> routes{
        {"GET", read + "/v1/workspaces/{}/clients", true, listClients},
        {"POST", write + "/workspaces/{}/clients", true, createClient},
        {"DELETE", write + "/workspaces/{}/clients/{}", true, deleteClient},
        {"GET", read + "/workspaces/{}/custom-field", true, listCustomFields},

        {"GET", read + "/workspaces/{}/projects/lastUsed", true, lastUsedProject},
        {"GET", read + "/workspaces/{}/projects/{}", true, getProject},
        {"GET", read + "/v1/workspaces/{}/projects", true, listProjects},
        {"GET", read + "/workspaces/{}/project-picker/projects", true, pickerProjects},
        {"POST", write + "/workspaces/{}/projects", true, createProject},

        {"GET", read + "/v1/workspaces/{}/tags", true, listTags},
        {"POST", write + "/workspaces/{}/tags", true, createTag},
        {"POST", read + "/workspaces/{}/projects/taskIds", true, tasksByIds},
        {"GET", read + "/workspaces/{}/project-picker/projects/{}/tasks", true, pickerTasks},
        {"GET", read + "/v1/workspaces/{}/projects/{}/tasks", true, listTasks},
        {"POST", write + "/workspaces/{}/projects/{}/tasks/", true, createTask},

        {"GET", read + "/feedback", true, feedbackOptions},
        {"POST", write + "/feedback", true, sendFeedback},
        {"GET", read + "/workspaces/{}/short-survey", true, shortSurvey},
        {"POST", write + "/workspaces/{}/short-survey", true, answerShortSurvey},
        {"GET", read + "/workspaces/{}/users/{}/approval-requests/all-pending", true, allPendingApprovals},
        {"PATCH", write + "/workspaces/{}/users/{}/approval-requests/withdraw-all", true, withdrawAllApprovals},

        {"POST", read + "/users/memberships", false, memberships},
        {"PUT", write + "/invitations/regions", false, answerRegionalInvitation},
        {"GET", read + "/invitations/{}", false, getInvitation},
        {"PUT", write + "/invitations/{}", false, acceptInvitation},

        {"GET", read + "/users/{}", true, getUser},
        {"GET", read + "/users/{}/workspaces/{}/working-days", true, workingDays},
        {"GET", read + "/users/{}/workspaces/{}/work-capacity", true, workCapacity},
        {"POST", read + "/file/image", true, uploadImage},
        {"PUT", write + "/users/{}/settings", true, updateSettings},
        {"PATCH", write + "/workspaces/{}/member-profile/{}/settings", true,
         [](Call &call) { return updateWeekStart(call, false); }},
        {"PATCH", write + "/workspaces/{}/member-profile/{}/full", true,
         [](Call &call) { return updateWeekStart(call, true); }},
        {"PUT", write + "/users/{}/timezone", true, updateTimeZone},

        {"GET", read + "/v1/workspaces/{}/user-groups", true, userGroups},
        {"GET", read + "/users/{}/notifications", true, notifications},
        {"PUT", write + "/users/{}/markAsRead", true, markAsRead},
        {"GET", read + "/workspaces/{}/users/{}/roles", true, userRoles},

        {"GET", read + "/system-settings/login-settings", false, loginSettings},
        {"POST", write + "/auth/verification/code/validate", false, validateCode},
        {"POST", write + "/auth/verification/code/{}", false, sendCode},
        {"GET", read + "/auth/verification/validate/{}", false, validateValue},
        {"POST", write + "/auth/sso/code", false, ssoCode},
        {"POST", write + "/auth/sso/apple", false, appleSignIn},

        {"GET", read + "/workspaces/", true, listWorkspaces},
        {"GET", read + "/workspaces/{}", true, getWorkspace},
        {"GET", read + "/workspaces/{}/payments/was-regional-ever-allowed", true, regionalEverAllowed},

        {"POST", write + "/auth/terms", false, acceptTerms},
        {"POST", write + "/auth/signup-vuro-account", false, signUpVuroAccount},
        {"POST", write + "/auth/create-vuro-organization", false, createVuroOrganization},
        {"POST", write + "/auth/token/exchange", false, exchangeRefreshToken},
        {"GET", read + "/vuro/exchange", true, workspaceExchange},
        {"POST", write + "/vuro/exchange-native", false, exchangeNative},
        {"POST", write + "/vuro/login/exchange-native", false, loginWithVuroExchange},
        {"DELETE", write + "/auth/tokens", false, deleteTokens},
        {"POST", QStringLiteral("/analytics/v1/events/apps"), true, analyticsEvents},
    };
    return routes;
}

// The decoded segments that the pattern's "{}" stand for, or nothing when the path does not fit it.
std::optional<QStringList> match(const QString &pattern, const QString &path) {
    // Split before decoding, so that an escaped slash inside an id stays within its segment.
    const QStringList expected = pattern.split(u'/');
    const QStringList actual = path.split(u'/');
    if (expected.size() != actual.size()) {
        return std::nullopt;
    }
    QStringList captured;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected.at(i) == QStringLiteral("{}")) {
            // An empty segment fits no "{}". This keeps "/workspaces/" for listWorkspaces: it has
            // as many segments as "/workspaces/{}", with the last one empty.
            if (actual.at(i).isEmpty()) {
                return std::nullopt;
            }
            captured.append(QUrl::fromPercentEncoding(actual.at(i).toLatin1()));
        } else if (expected.at(i) != actual.at(i)) {
            return std::nullopt;
        }
    }
    return captured;
}

} // namespace

// Nothing is returned when no route fits in both method and path, so a known path with another
// method counts as unknown here. The caller can then look elsewhere for an answer.
std::optional<Answer> answerAccountRequest(StandInService &service, const RecordedRequest &request) {
    for (const AccountRoute &route : accountRoutes()) {
        if (route.method != request.method) {
            continue;
        }
        const auto args = match(route.pattern, request.path);
        if (!args) {
            continue;
        }
        // Checked after the path fits and before the handler runs, so handlers of authorised
        // routes need not look at the token. A missing header is tested as an empty token. The
        // refusal ends the search; later rows are not tried.
        if (route.authorised && !service.isValidAccessToken(request.header("X-Auth-Token").value_or(QByteArray()))) {
            return invalidToken();
        }
        Call call{service, service.account, request, *args, QUrlQuery(QString::fromLatin1(request.query))};
        return route.handler(call);
    }
    return std::nullopt;
}

} // namespace hv::test
