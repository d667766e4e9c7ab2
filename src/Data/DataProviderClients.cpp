/*
 * Clients come from the service when it is reachable and from the local store otherwise, so
 * callers use the same calls in both cases. A client created offline is stored with a create mark
 * for the later synchronisation. Custom fields work differently: a load replaces the stored set,
 * and the plain readers then answer from that store alone. The feedback calls have no offline
 * path.
 */
#include "Data/DataProvider.h"

#include "Data/Required.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

Client DataProvider::newClient(QString name) const {
    // The client gets a temporary id and is not stored yet; create() does that or sends it to the
    // service.
    return {generateOfflineId(), m_workspace.id, std::move(name), false};
}

QCoro::Task<Client> DataProvider::create(Client client) {
    if (!isReachable()) {
        // A record the store did not keep would never reach the service: the creation has failed.
        co_return required(m_dbAdapter->add(client, OfflineStatus::create), HourvaneError::Kind::somethingWentWrong);
    }
    const QString workspaceId = m_workspace.id;
    co_return co_await m_networkManager->createClient(workspaceId, std::move(client));
}

QCoro::Task<QList<Client>> DataProvider::clients(int page) {
    return clients(page, std::nullopt);
}

QCoro::Task<QList<Client>> DataProvider::clients(int page, std::optional<QString> search) {
    const QString workspaceId = m_workspace.id;
    if (!isReachable()) {
        // A store that gives no list is treated as one without clients, so the caller gets an
        // empty page.
        co_return m_dbAdapter->getClients(workspaceId, page, search).value_or(QList<Client>());
    }
    co_return co_await m_networkManager->getClients(workspaceId, page, std::move(search));
}

std::optional<Client> DataProvider::client(const QString &id) {
    const QList<Client> stored = m_dbAdapter->getClients(QStringList{id});
    return stored.isEmpty() ? std::nullopt : std::optional(stored.first());
}

// The fields of a workspace without the feature are gone everywhere, so no editor asks for one; a failed load
// keeps the fields stored before it.
QCoro::Task<QList<CustomField>> DataProvider::fetchCustomFields() {
    // Comes before the reachability check, so the stored fields also go while offline.
    if (!hasFeature(Workspace::Feature::customFields)) {
        m_dbAdapter->deleteAllCustomFields();
        co_return QList<CustomField>();
    }
    if (!isReachable()) {
        co_return customFields();
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QList<CustomField> fetched = co_await m_networkManager->getCustomFields(workspaceId);
    guard.check();
    // The old fields go only after the new ones have arrived and the session was checked; deleting
    // earlier would lose them when the load fails.
    m_dbAdapter->deleteCustomFields(workspaceId);
    QList<CustomField> stored;
    for (const CustomField &field : fetched) {
        // Fields the store refuses are left out, so the result matches what customFields() can
        // find later: of five fetched with one refused, four are returned.
        if (m_dbAdapter->add(field)) {
            stored.append(field);
        }
    }
    co_return stored;
}

QList<CustomField> DataProvider::customFields() {
    return m_dbAdapter->getCustomFields(m_workspace.id);
}

QList<CustomField> DataProvider::requiredCustomFields() {
    return m_dbAdapter->getRequiredCustomFields(m_workspace.id);
}

bool DataProvider::deleteAllCustomFields() {
    return m_dbAdapter->deleteAllCustomFields();
}

QCoro::Task<FeedbackOptions> DataProvider::feedbackOptions() {
    requireReachable();
    co_return co_await m_networkManager->getFeedbackOptions();
}

QCoro::Task<> DataProvider::sendFeedback(QString feedback, QString platformLocalizationKey,
                                         QString categoryLocalizationKey, bool productResearch) {
    requireReachable();
    co_await m_networkManager->sendFeedback(std::move(feedback), std::move(platformLocalizationKey),
                                            std::move(categoryLocalizationKey), productResearch);
}

} // namespace hv
