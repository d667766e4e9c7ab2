#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Extensions/String.h"

namespace hv {

QCoro::Task<QList<Client>> NetworkManager::getClients(QString workspaceId, int page, std::optional<QString> name) {
    QList<URLQueryItem> query{{QStringLiteral("page"), QString::number(page)},
                              {QStringLiteral("archived"), QStringLiteral("false")}};
    if (name) {
        query.append({QStringLiteral("name"), *name});
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/v1") + workspacePath(workspaceId) + QStringLiteral("/clients"),
        .parameters = query,
    };
    co_return co_await request<QList<Client>>(endpoint);
}

QCoro::Task<Client> NetworkManager::createClient(QString workspaceId, Client client) {
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = workspacePath(workspaceId) + QStringLiteral("/clients"),
        .body = jsonData(QJsonObject{{QStringLiteral("name"), trimmedOrNil(client.name).value_or(QString())}}),
    };
    co_return co_await request<Client>(endpoint);
}

QCoro::Task<Client> NetworkManager::deleteClient(QString workspaceId, QString clientId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::delete_,
        .path = workspacePath(workspaceId) + QStringLiteral("/clients/") + percentEncodedPathSegment(clientId),
    };
    co_return co_await request<Client>(endpoint);
}

QCoro::Task<QList<CustomField>> NetworkManager::getCustomFields(QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/custom-field"),
        .parameters = {{QStringLiteral("name"), QString()}, {QStringLiteral("status"), QString()}},
    };
    co_return co_await request<QList<CustomField>>(endpoint);
}

} // namespace hv
