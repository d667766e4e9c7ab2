#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreContextUpserts.h"

namespace hv {

namespace {

std::optional<Client> toClient(const CDClient &row) {
    return clientFromEntity(row);
}

} // namespace

std::optional<Client> CoreDataDBAdapter::add(const Client &client, std::optional<OfflineStatus> offlineStatus) {
    return writeRecord(
        client, [&](StoreContext &context) { upsertClient(context, client, OfflineMark::writing(offlineStatus)); });
}

QList<Client> CoreDataDBAdapter::getClients(const QStringList &ids) {
    if (ids.isEmpty()) {
        return {};
    }
    FetchRequest<CDClient> request;
    request.predicate = Predicate::keyPathIn(&CDClient::id, ids);
    request.sortDescriptors = {SortDescriptor::ascending(&CDClient::name)};
    return get(request, toClient).value_or(QList<Client>());
}

std::optional<QList<Client>> CoreDataDBAdapter::getClients(const QString &workspaceId, int page,
                                                           const std::optional<QString> &searchText) {
    QList<Predicate> conditions{Predicate::keyPath(&CDClient::workspaceId, Predicate::Operator::equalTo, workspaceId),
                                Predicate::keyPathEquals(&CDClient::archived, false),
                                isNotMarked(&CDClient::offlineStatus, OfflineStatus::delete_)};
    if (searchText) {
        conditions.append(Predicate::keyPathContains(&CDClient::name, *searchText));
    }
    FetchRequest<CDClient> request;
    request.predicate = Predicate::and_(conditions);
    request.sortDescriptors = {SortDescriptor::ascending(&CDClient::name), SortDescriptor::byObjectID<CDClient>(true)};
    request.fetchLimit = pageSize;
    request.fetchOffset = qMax(0, page - 1) * pageSize;
    return get(request, toClient);
}

QList<Client> CoreDataDBAdapter::getClients(OfflineStatus offlineStatus) {
    FetchRequest<CDClient> request;
    request.predicate = hasOfflineStatus(&CDClient::offlineStatus, offlineStatus);
    return get(request, toClient).value_or(QList<Client>());
}

bool CoreDataDBAdapter::deleteClient(const Client &client) {
    FetchRequest<CDClient> request;
    request.predicate = Predicate::keyPath(&CDClient::id, Predicate::Operator::equalTo, client.id);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllClients() {
    return delete_(FetchRequest<CDClient>());
}

bool CoreDataDBAdapter::deleteClientsWithoutProjects() {
    FetchRequest<CDClient> request;
    request.predicate = Predicate::and_({Predicate::count(CDClient::projects, Predicate::Operator::equalTo, 0),
                                         isSynchronized(&CDClient::offlineStatus)});
    return delete_(request);
}

bool CoreDataDBAdapter::markClientsCreatedOffline() {
    auto request =
        BatchUpdateRequest::forEntity<CDClient>({{&CDClient::offlineStatus, rawValue(OfflineStatus::create)}});
    request.predicate = isMarkedOfflineByEarlierVersion(&CDClient::id, &CDClient::updatedOffline);
    return execute(request);
}

} // namespace hv
