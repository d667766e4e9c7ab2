#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreContextUpserts.h"

namespace hv {

namespace {

std::optional<Tag> toTag(const CDTag &row) {
    return tagFromEntity(row);
}

} // namespace

std::optional<Tag> CoreDataDBAdapter::add(const Tag &tag, std::optional<OfflineStatus> offlineStatus) {
    return writeRecord(tag,
                       [&](StoreContext &context) { upsertTag(context, tag, OfflineMark::writing(offlineStatus)); });
}

QList<Tag> CoreDataDBAdapter::add(const QList<Tag> &tags, std::optional<OfflineStatus> offlineStatus) {
    return writeEach(tags, [&](StoreContext &context, const Tag &tag) {
        upsertTag(context, tag, OfflineMark::writing(offlineStatus));
    });
}

bool CoreDataDBAdapter::tagExists(const QString &name) {
    FetchRequest<CDTag> request;
    request.predicate = Predicate::keyPath(&CDTag::name, Predicate::Operator::equalTo, name);
    request.fetchLimit = 1;
    return count(request) > 0;
}

bool CoreDataDBAdapter::tagExists(const QString &name, const QString &workspaceId) {
    FetchRequest<CDTag> request;
    request.predicate =
        Predicate::and_({Predicate::keyPath(&CDTag::name, Predicate::Operator::equalTo, name),
                         Predicate::keyPath(&CDTag::workspaceId, Predicate::Operator::equalTo, workspaceId),
                         isNotMarked(&CDTag::offlineStatus, OfflineStatus::delete_)});
    request.fetchLimit = 1;
    return count(request) > 0;
}

std::optional<QList<Tag>> CoreDataDBAdapter::getTags(const QStringList &ids) {
    FetchRequest<CDTag> request;
    request.predicate = Predicate::keyPathIn(&CDTag::id, ids);
    request.sortDescriptors = {SortDescriptor::ascending(&CDTag::name)};
    return get(request, toTag);
}

std::optional<QList<Tag>> CoreDataDBAdapter::getTags(const QString &workspaceId, int page,
                                                     const std::optional<QString> &searchText) {
    QList<Predicate> conditions{Predicate::keyPath(&CDTag::workspaceId, Predicate::Operator::equalTo, workspaceId),
                                Predicate::keyPathEquals(&CDTag::archived, false),
                                isNotMarked(&CDTag::offlineStatus, OfflineStatus::delete_)};
    if (searchText) {
        conditions.append(Predicate::keyPathContains(&CDTag::name, *searchText));
    }
    FetchRequest<CDTag> request;
    request.predicate = Predicate::and_(conditions);
    request.sortDescriptors = {SortDescriptor::ascending(&CDTag::name), SortDescriptor::byObjectID<CDTag>(true)};
    request.fetchLimit = pageSize;
    request.fetchOffset = qMax(0, page - 1) * pageSize;
    return get(request, toTag);
}

QList<Tag> CoreDataDBAdapter::getTags(OfflineStatus offlineStatus) {
    FetchRequest<CDTag> request;
    request.predicate = hasOfflineStatus(&CDTag::offlineStatus, offlineStatus);
    return get(request, toTag).value_or(QList<Tag>());
}

bool CoreDataDBAdapter::deleteTag(const Tag &tag) {
    FetchRequest<CDTag> request;
    request.predicate = Predicate::keyPath(&CDTag::id, Predicate::Operator::equalTo, tag.id);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllTags() {
    return delete_(FetchRequest<CDTag>());
}

bool CoreDataDBAdapter::deleteTagsWithoutTimeEntries() {
    FetchRequest<CDTag> request;
    request.predicate = Predicate::and_(
        {Predicate::count(CDTag::timeEntries, Predicate::Operator::equalTo, 0), isSynchronized(&CDTag::offlineStatus)});
    return delete_(request);
}

bool CoreDataDBAdapter::markTagsCreatedOffline() {
    auto request = BatchUpdateRequest::forEntity<CDTag>({{&CDTag::offlineStatus, rawValue(OfflineStatus::create)}});
    request.predicate = isMarkedOfflineByEarlierVersion(&CDTag::id, &CDTag::updatedOffline);
    return execute(request);
}

} // namespace hv
