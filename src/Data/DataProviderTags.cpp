#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "Data/Required.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QCoro::Task<QList<Tag>> DataProvider::tags(int page) {
    return tags(page, std::nullopt);
}

QCoro::Task<QList<Tag>> DataProvider::tags(int page, std::optional<QString> name) {
    const QString workspaceId = m_workspace.id;
    // As the projects' picker: a service that does not answer leaves the store to answer.
    if (isReachable()) {
        const SessionGuard guard(this);
        const std::optional<QList<Tag>> served = co_await answerUnlessUnreachable(
            m_networkManager->getTags(workspaceId, page, name), reachabilityForWrites());
        guard.check();
        if (served) {
            co_return *served;
        }
    }
    co_return m_dbAdapter->getTags(workspaceId, page, name).value_or(QList<Tag>());
}

QCoro::Task<Tag> DataProvider::createTag(Tag tag) {
    if (!isReachable()) {
        // A record the store did not keep would never reach the service: the creation has failed.
        co_return required(m_dbAdapter->add(tag, OfflineStatus::create), HourvaneError::Kind::somethingWentWrong);
    }
    // Recorded before the request, so that it stays recorded when the request fails.
    track(DataAnalyticsEvent::make(QStringLiteral("Create New Tag"), QStringLiteral("Tags"),
                                   QStringLiteral("Create New Tag"), QStringLiteral("Time Entry > Create New Tag")));
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const Tag created = co_await m_networkManager->createTag(workspaceId, std::move(tag));
    guard.check();
    m_dbAdapter->add(created);
    co_return created;
}

bool DataProvider::tagExists(const QString &name) {
    return m_dbAdapter->tagExists(name, m_workspace.id);
}

Tag DataProvider::newTag(QString name) const {
    return {generateOfflineId(), std::move(name), m_workspace.id, false};
}

} // namespace hv
