#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/DurationText.h"
#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Extensions/String.h"

#include <QJsonArray>

namespace hv {

namespace {

QString projectPath(const QString &workspaceId, const QString &projectId) {
    return workspacePath(workspaceId) + QStringLiteral("/projects/") + percentEncodedPathSegment(projectId);
}

} // namespace

QCoro::Task<QList<Tag>> NetworkManager::getTags(QString workspaceId, int page, std::optional<QString> name) {
    QList<URLQueryItem> query{{QStringLiteral("archived"), QStringLiteral("false")},
                              {QStringLiteral("page"), QString::number(page)}};
    if (name) {
        query.append({QStringLiteral("name"), *name});
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/v1") + workspacePath(workspaceId) + QStringLiteral("/tags"),
        .parameters = query,
    };
    co_return co_await request<QList<Tag>>(endpoint);
}

QCoro::Task<Tag> NetworkManager::createTag(QString workspaceId, Tag tag) {
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = workspacePath(workspaceId) + QStringLiteral("/tags"),
        .body = jsonData(QJsonObject{{QStringLiteral("name"), trimmedOrNil(tag.name).value_or(QString())}}),
    };
    co_return co_await request<Tag>(endpoint);
}

QCoro::Task<QList<Project::Task>> NetworkManager::getTasks(QString workspaceId, QStringList ids) {
    const Endpoint endpoint{
        .method = Endpoint::Method::getByPost,
        .path = workspacePath(workspaceId) + QStringLiteral("/projects/taskIds"),
        .body = jsonData(QJsonObject{{QStringLiteral("ids"), QJsonArray::fromStringList(ids)}}),
    };
    co_return co_await request<QList<Project::Task>>(endpoint);
}

QCoro::Task<QList<Project::Task>> NetworkManager::getPickerTasks(QString workspaceId, QString projectId, int page) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/project-picker/projects/") +
                percentEncodedPathSegment(projectId) + QStringLiteral("/tasks"),
        .parameters = {{QStringLiteral("page"), QString::number(page)}},
    };
    co_return co_await request<QList<Project::Task>>(endpoint);
}

QCoro::Task<QList<Project::Task>> NetworkManager::getTasks(QString workspaceId, QString projectId, int page,
                                                           QString name) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/v1") + projectPath(workspaceId, projectId) + QStringLiteral("/tasks"),
        .parameters =
            {
                {QStringLiteral("is-active"), QStringLiteral("true")},
                {QStringLiteral("page"), QString::number(page)},
                {QStringLiteral("name"), name},
                {QStringLiteral("sort-column"), QStringLiteral("NAME")},
                {QStringLiteral("sort-order"), QStringLiteral("ASCENDING")},
            },
    };
    co_return co_await request<QList<Project::Task>>(endpoint);
}

QCoro::Task<Project::Task> NetworkManager::createTask(QString workspaceId, QString projectId, Project::Task task) {
    const QJsonValue name = task.name ? QJsonValue(trimmedOrNil(task.name).value_or(QString())) : QJsonValue();
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = projectPath(workspaceId, projectId) + QStringLiteral("/tasks/"),
        .body = jsonData(QJsonObject{{QStringLiteral("projectId"), projectId},
                                     {QStringLiteral("name"), name},
                                     {QStringLiteral("estimate"), durationString(task.estimateInHours)}}),
    };
    co_return co_await request<Project::Task>(endpoint);
}

} // namespace hv
