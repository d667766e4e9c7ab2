#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"

namespace hv {

namespace {

const QString timeEntryEntityType = QStringLiteral("TIME_ENTRY");

QString attributeNamespace() {
    return QString::fromLatin1(customAttributeNamespace);
}

} // namespace

// A read that carries its filter in a body: sent with POST to the read address.
QCoro::Task<QList<EntityCustomAttribute>> NetworkManager::getCustomAttributes(QMap<QString, QString> customAttributes,
                                                                              QString workspaceId) {
    QJsonObject attributes;
    for (auto it = customAttributes.cbegin(); it != customAttributes.cend(); ++it) {
        attributes.insert(it.key(), it.value());
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::getByPost,
        .path = workspacePath(workspaceId) + QStringLiteral("/attributes/fetch"),
        .body = jsonData(QJsonObject{{QStringLiteral("namespace"), attributeNamespace()},
                                     {QStringLiteral("customAttributes"), attributes},
                                     {QStringLiteral("entityType"), timeEntryEntityType}}),
    };
    co_return co_await request<QList<EntityCustomAttribute>>(endpoint);
}

QCoro::Task<QList<EntityCustomAttribute>> NetworkManager::getCustomAttributes(QString workspaceId, QString localId) {
    QMap<QString, QString> attributes{{rawValue(CustomAttribute::localId), localId}};
    co_return co_await getCustomAttributes(std::move(attributes), workspaceId);
}

QCoro::Task<EntityCustomAttribute> NetworkManager::deleteCustomAttribute(QString workspaceId, QString timeEntryId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::getByPost,
        .path = workspacePath(workspaceId) + QStringLiteral("/timeEntries/") + percentEncodedPathSegment(timeEntryId) +
                QStringLiteral("/attributes/delete"),
        .body = jsonData(QJsonObject{{QStringLiteral("namespace"), attributeNamespace()},
                                     {QStringLiteral("name"), rawValue(CustomAttribute::localId)}}),
    };
    co_return co_await request<EntityCustomAttribute>(endpoint);
}

} // namespace hv
