#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreContextUpserts.h"

namespace hv {

namespace {

std::optional<User> toUser(const CDUser &row) {
    return userFromEntity(row);
}

std::optional<UserGroup> toUserGroup(const CDUserGroup &row) {
    return userGroupFromEntity(row);
}

std::optional<UserRoleItem> toUserRoleItem(const CDUserRole &row) {
    return userRoleItemFromEntity(row);
}

Predicate userWithId(const QString &id) {
    return Predicate::keyPath(&CDUser::id, Predicate::Operator::equalTo, id);
}

void upsertUser(StoreContext &context, const User &user, std::optional<OfflineStatus> offlineStatus) {
    const User::Settings &settings = user.settings;
    RowValues<CDUser> values;
    values.set(&CDUser::id, user.id)
        .set(&CDUser::name, user.name)
        .set(&CDUser::email, user.email)
        .set(&CDUser::profilePicture, user.profilePicture)
        .set(&CDUser::dashboardPinToTop, settings.dashboardPinToTop)
        .set(&CDUser::dashboardSelection, settings.dashboardSelection)
        .set(&CDUser::dashboardViewType, settings.dashboardViewType)
        .set(&CDUser::groupSimilarEntriesDisabled, settings.groupSimilarEntriesDisabled)
        .set(&CDUser::isCompactViewOn, settings.isCompactViewOn)
        .set(&CDUser::longRunning, settings.longRunning)
        .set(&CDUser::myStartOfDay, settings.myStartOfDay)
        .set(&CDUser::projectPickerSpecialFilter, settings.projectPickerSpecialFilter)
        .set(&CDUser::sendNewsletter, settings.sendNewsletter)
        .set(&CDUser::summaryReportSettingGroup, settings.summaryReportSettingGroup)
        .set(&CDUser::summaryReportSettingsSubgroup, settings.summaryReportSettingsSubgroup)
        .set(&CDUser::timeTrackingManual, settings.timeTrackingManual)
        .set(&CDUser::timeZone, settings.timeZone)
        .set(&CDUser::weeklyUpdates, settings.weeklyUpdates)
        .set(&CDUser::multiFactorEnabled, settings.multifactorEnabled)
        .set(&CDUser::dateFormat, rawValue(settings.dateFormat))
        .set(&CDUser::timeFormat, rawValue(settings.timeFormat))
        .set(&CDUser::weekStartString, rawValue(settings.weekStart));
    OfflineMark::writing(offlineStatus).apply(values, &CDUser::offlineStatus);
    // The restore falls back to it; a user read from the service knows none and leaves the stored one.
    if (user.defaultWorkspace) {
        values.set(&CDUser::defaultWorkspace, user.defaultWorkspace);
    }
    // The service's value arrives later through its own request; a refresh of the user must not undo it.
    values.setOnInsert(&CDUser::workCapacity, settings.workCapacity);
    context.upsert(values);
}

} // namespace

bool CoreDataDBAdapter::add(const User &user, std::optional<OfflineStatus> offlineStatus) {
    return write([&](StoreContext &context) { upsertUser(context, user, offlineStatus); });
}

bool CoreDataDBAdapter::userExists(const QString &id) {
    FetchRequest<CDUser> request;
    request.predicate = userWithId(id);
    request.fetchLimit = 1;
    return count(request) > 0;
}

std::optional<User> CoreDataDBAdapter::getUser(const QString &id) {
    FetchRequest<CDUser> request;
    request.predicate = userWithId(id);
    request.fetchLimit = 1;
    const auto users = get(request, toUser);
    return users && !users->isEmpty() ? std::optional(users->first()) : std::nullopt;
}

std::optional<User> CoreDataDBAdapter::getOfflineUpdatedUser(const QString &id) {
    FetchRequest<CDUser> request;
    request.predicate =
        Predicate::and_({userWithId(id), hasOfflineStatus(&CDUser::offlineStatus, OfflineStatus::update)});
    request.fetchLimit = 1;
    const auto users = get(request, toUser);
    return users && !users->isEmpty() ? std::optional(users->first()) : std::nullopt;
}

bool CoreDataDBAdapter::updateWorkCapacity(const QString &userId, qint64 workCapacity) {
    auto request = BatchUpdateRequest::forEntity<CDUser>({{&CDUser::workCapacity, workCapacity}});
    request.predicate = userWithId(userId);
    return execute(request);
}

bool CoreDataDBAdapter::deleteUsers(const QString &exceptId) {
    FetchRequest<CDUser> request;
    request.predicate = Predicate::keyPath(&CDUser::id, Predicate::Operator::notEqualTo, exceptId);
    return delete_(request);
}

bool CoreDataDBAdapter::migrateUpdatedOfflineUsers() {
    auto request = BatchUpdateRequest::forEntity<CDUser>({{&CDUser::offlineStatus, rawValue(OfflineStatus::update)}});
    request.predicate = Predicate::keyPathEquals(&CDUser::updatedOffline, true);
    return execute(request);
}

bool CoreDataDBAdapter::add(const UserGroup &group) {
    return write([&](StoreContext &context) {
        RowValues<CDUserGroup> values;
        values.set(&CDUserGroup::id, group.id).set(&CDUserGroup::name, group.name);
        context.upsert(values);
    });
}

QList<UserGroup> CoreDataDBAdapter::add(const QList<UserGroup> &groups) {
    QList<UserGroup> stored;
    for (const UserGroup &group : groups) {
        if (add(group)) {
            stored.append(group);
        }
    }
    return stored;
}

std::optional<QList<UserGroup>> CoreDataDBAdapter::getUserGroups() {
    FetchRequest<CDUserGroup> request;
    request.sortDescriptors = {SortDescriptor::ascending(&CDUserGroup::name),
                               SortDescriptor::byObjectID<CDUserGroup>(true)};
    return get(request, toUserGroup);
}

bool CoreDataDBAdapter::deleteAllUserGroups() {
    return delete_(FetchRequest<CDUserGroup>());
}

std::optional<UserRoleItem> CoreDataDBAdapter::add(const UserRoleItem &role) {
    return writeRecord(role, [&](StoreContext &context) {
        RowValues<CDUserRole> values;
        values.set(&CDUserRole::id, role.id)
            .set(&CDUserRole::userRole, rawValue(role.role))
            .set(&CDUserRole::entityId, role.entityId);
        context.upsert(values);
    });
}

QList<UserRoleItem> CoreDataDBAdapter::add(const QList<UserRoleItem> &roles) {
    QList<UserRoleItem> stored;
    for (const UserRoleItem &role : roles) {
        if (auto result = add(role)) {
            stored.append(std::move(*result));
        }
    }
    return stored;
}

QList<UserRoleItem> CoreDataDBAdapter::getUserRoles() {
    FetchRequest<CDUserRole> request;
    request.sortDescriptors = {SortDescriptor::byObjectID<CDUserRole>(true)};
    return get(request, toUserRoleItem).value_or(QList<UserRoleItem>());
}

bool CoreDataDBAdapter::deleteAllUserRoles() {
    return delete_(FetchRequest<CDUserRole>());
}

} // namespace hv
