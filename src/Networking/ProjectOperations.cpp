/*
 * Builds the requests that read, list, search and create a workspace's projects. Each operation
 * fills an Endpoint and awaits request<T>, which yields the decoded answer; getFavoriteProjects
 * and searchProjects are thin forms of getPickerProjects. The coroutines take their strings and
 * records by value, since a suspended frame can outlive the caller's arguments.
 */
#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Extensions/String.h"

namespace hv {

namespace {

// Common stem of the project paths here, except for the picker, which has its own path under the
// workspace.
QString projectsPath(const QString &workspaceId) {
    return workspacePath(workspaceId) + QStringLiteral("/projects");
}

} // namespace

NetworkManager::ProjectPickerResponse NetworkManager::ProjectPickerResponse::fromJson(const QJsonObject &object) {
    try {
        // The whole object is read as the project, with no wrapping key. A failure is thrown again
        // as a decoding error that keeps the original detail after the prefix.
        return {Project::fromJson(object)};
    } catch (const HourvaneError &error) {
        throw HourvaneError::decoding(QStringLiteral("no matching type: ") + error.detail());
    }
}

QCoro::Task<Project> NetworkManager::getProject(QString workspaceId, QString projectId) {
    // The id is percent-encoded so that a character such as "/" in it cannot add a path segment.
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = projectsPath(workspaceId) + u'/' + percentEncodedPathSegment(projectId),
    };
    co_return co_await request<Project>(endpoint);
}

QCoro::Task<Project> NetworkManager::getLastUsedProject(QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = projectsPath(workspaceId) + QStringLiteral("/lastUsed"),
        .parameters = {{QStringLiteral("type"), QStringLiteral("PROJECT")}},
    };
    // The answer is decoded as a ProjectPickerResponse and unwrapped, so callers get a plain
    // Project.
    const auto response = co_await request<ProjectPickerResponse>(endpoint);
    co_return response.project;
}

// Fetches a single page of at most 50 projects, sorted by client name. The page number is sent
// unchanged, so a caller wanting all of 120 projects has to ask for three pages.
QCoro::Task<QList<Project>> NetworkManager::getProjects(QString workspaceId, int page) {
    // Shared by the filters that are sent by name but without a value.
    const QString empty;
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/v1") + projectsPath(workspaceId),
        .parameters =
            {
                {QStringLiteral("name"), empty},
                {QStringLiteral("archived"), QStringLiteral("false")},
                {QStringLiteral("billable"), empty},
                {QStringLiteral("clients"), empty},
                {QStringLiteral("contains-client"), QStringLiteral("true")},
                {QStringLiteral("users"), empty},
                {QStringLiteral("contains-user"), QStringLiteral("false")},
                {QStringLiteral("sort-column"), QStringLiteral("CLIENT_NAME")},
                {QStringLiteral("sort-order"), QStringLiteral("ASCENDING")},
                {QStringLiteral("hydrated"), QStringLiteral("true")},
                {QStringLiteral("page"), QString::number(page)},
                {QStringLiteral("page-size"), QStringLiteral("50")},
            },
    };
    co_return co_await request<QList<Project>>(endpoint);
}

QCoro::Task<QList<Project>> NetworkManager::getPickerProjects(QString workspaceId, int page, QString search,
                                                              std::optional<bool> favorites) {
    QList<URLQueryItem> query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("search"), search}};
    // Three cases: true and false are each sent as text, and an unset value leaves the parameter
    // out. The search text is sent even when it is empty.
    if (favorites) {
        query.append({QStringLiteral("favorites"), *favorites ? QStringLiteral("true") : QStringLiteral("false")});
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/project-picker/projects"),
        .parameters = query,
    };
    co_return co_await request<QList<Project>>(endpoint);
}

QCoro::Task<QList<Project>> NetworkManager::getFavoriteProjects(QString workspaceId, int page) {
    // Asks for favourites with an empty search text.
    co_return co_await getPickerProjects(std::move(workspaceId), page, QString(), true);
}

QCoro::Task<QList<Project>> NetworkManager::searchProjects(QString workspaceId, int page, QString search) {
    // Passing nullopt leaves the favourites parameter out, so the search is not limited by it.
    co_return co_await getPickerProjects(std::move(workspaceId), page, std::move(search), std::nullopt);
}

QCoro::Task<Project> NetworkManager::createProject(QString workspaceId, Project project) {
    // The two flags are sent on every call; colour, name and client are added only when set.
    QJsonObject body{{QStringLiteral("billable"), project.billable}, {QStringLiteral("isPublic"), project.isPublic}};
    if (project.color) {
        body.insert(QStringLiteral("color"), *project.color);
    }
    if (project.name) {
        // A name with nothing left after trimming is sent as an empty string, whereas an unset
        // name omits the key.
        body.insert(QStringLiteral("name"), trimmedOrNil(project.name).value_or(QString()));
    }
    if (project.client) {
        // Only the client's id goes into the body, not the client record.
        body.insert(QStringLiteral("clientId"), project.client->id);
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = projectsPath(workspaceId),
        .body = jsonData(body),
    };
    // The result is the project as the service answers it, not the one passed in.
    co_return co_await request<Project>(endpoint);
}

} // namespace hv
