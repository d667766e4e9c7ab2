#include "ModelRecords.h"

#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"

#include <QJsonArray>

namespace hv::local {

namespace {

using test::StandInAccountModel;
using test::StoredScreenshot;
using test::StoredTimeEntry;

// A missing key, or a value that is not a string, reads as an empty string. Where absent and empty
// must stay apart, optionalText is used instead.
QString text(const QJsonObject &object, const char *key) {
    return object.value(QLatin1String(key)).toString();
}

QJsonArray strings(const QStringList &list) {
    return QJsonArray::fromStringList(list);
}

// A value that is not an array gives an empty list. An item that is not a string becomes an empty
// string and keeps its place, so the count stays the same.
QStringList stringList(const QJsonValue &value) {
    QStringList result;
    for (const QJsonValue &item : value.toArray()) {
        result.append(item.toString());
    }
    return result;
}

template <typename Map> QJsonObject objectOf(const Map &map) {
    QJsonObject result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        result.insert(it.key(), QJsonValue(it.value()));
    }
    return result;
}

// The instant is written in UTC with milliseconds, so 10:00 at +02:00 becomes 08:00:00.000Z. The
// original offset is lost here; a time entry keeps its zone in a member of its own.
QString timestamp(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Reads what timestamp wrote. Missing or unreadable text gives an invalid QDateTime, so a time
// that may be absent has to be tested for before this is called.
QDateTime timeOf(const QJsonValue &value) {
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Tells a key that is absent from one that holds an empty string: the first gives no value, the
// second gives a value that is empty.
std::optional<QString> optionalText(const QJsonObject &object, const char *key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// Leaves the key out when there is no value, which is how optionalText recognises the absence
// later. Writing an empty string instead would bring the field back as set.
void insertOptional(QJsonObject &object, const char *key, const std::optional<QString> &value) {
    if (value) {
        object.insert(QLatin1String(key), *value);
    }
}

// MARK: - Accounts

QJsonObject userJson(const StandInAccountModel::UserRecord &user) {
    QJsonObject workingDays;
    for (auto it = user.workingDays.cbegin(); it != user.workingDays.cend(); ++it) {
        workingDays.insert(it.key(), strings(it.value()));
    }
    QJsonObject capacity;
    for (auto it = user.workCapacity.cbegin(); it != user.workCapacity.cend(); ++it) {
        // Stored as a double, which holds whole numbers exactly up to 2^53; userOf casts it back
        // to a 64-bit integer.
        capacity.insert(it.key(), double(it.value()));
    }
    return {{"id", user.id},
            {"name", user.name},
            {"email", user.email},
            {"status", user.status},
            {"profilePicture", user.profilePicture},
            {"settings", user.settings},
            {"termsAccepted", user.termsAccepted},
            {"workingDays", workingDays},
            {"workCapacity", capacity}};
}

// Members missing from the JSON come back as empty strings, false or empty maps, so a record that
// lacks a field still loads.
StandInAccountModel::UserRecord userOf(const QJsonObject &json) {
    StandInAccountModel::UserRecord user;
    user.id = text(json, "id");
    user.name = text(json, "name");
    user.email = text(json, "email");
    user.status = text(json, "status");
    user.profilePicture = text(json, "profilePicture");
    user.settings = json.value(QLatin1String("settings")).toObject();
    user.termsAccepted = json.value(QLatin1String("termsAccepted")).toBool();
    const QJsonObject workingDays = json.value(QLatin1String("workingDays")).toObject();
    for (auto it = workingDays.constBegin(); it != workingDays.constEnd(); ++it) {
        user.workingDays.insert(it.key(), stringList(it.value()));
    }
    const QJsonObject capacity = json.value(QLatin1String("workCapacity")).toObject();
    for (auto it = capacity.constBegin(); it != capacity.constEnd(); ++it) {
        user.workCapacity.insert(it.key(), qint64(it.value().toDouble()));
    }
    return user;
}

// The workspace's id is not among these members. recordsOf adds it on top, because listRecords
// looks for the record's id there.
QJsonObject workspaceJson(const StandInAccountModel::WorkspaceRecord &workspace) {
    return {{"json", workspace.json},
            {"region", workspace.region},
            {"url", workspace.url},
            {"imageUrl", workspace.imageUrl},
            {"status", workspace.status},
            {"requireSSO", workspace.requireSSO},
            {"isOnSubdomain", workspace.isOnSubdomain},
            {"wasRegionalEverAllowed", workspace.wasRegionalEverAllowed},
            {"memberIds", strings(workspace.memberIds)}};
}

// Takes no notice of the "id" member that recordsOf adds: restoreRecords uses the record's own id
// as the key in the map of workspaces.
StandInAccountModel::WorkspaceRecord workspaceOf(const QJsonObject &json) {
    StandInAccountModel::WorkspaceRecord workspace;
    workspace.json = json.value(QLatin1String("json")).toObject();
    workspace.region = text(json, "region");
    workspace.url = text(json, "url");
    workspace.imageUrl = text(json, "imageUrl");
    workspace.status = text(json, "status");
    workspace.requireSSO = json.value(QLatin1String("requireSSO")).toBool();
    workspace.isOnSubdomain = json.value(QLatin1String("isOnSubdomain")).toBool();
    workspace.wasRegionalEverAllowed = json.value(QLatin1String("wasRegionalEverAllowed")).toBool();
    workspace.memberIds = stringList(json.value(QLatin1String("memberIds")));
    return workspace;
}

QJsonObject organizationJson(const StandInAccountModel::OrganizationRecord &organization) {
    return {{"id", organization.id},
            {"name", organization.name},
            {"adminIds", strings(organization.adminIds)},
            {"memberIds", strings(organization.memberIds)}};
}

// The values fill the struct by position, so their order has to follow the order in which
// OrganizationRecord declares its fields.
StandInAccountModel::OrganizationRecord organizationOf(const QJsonObject &json) {
    return {text(json, "id"), text(json, "name"), stringList(json.value(QLatin1String("adminIds"))),
            stringList(json.value(QLatin1String("memberIds")))};
}

QJsonObject invitationJson(const StandInAccountModel::Invitation &invitation) {
    return {{"id", invitation.id},
            {"code", invitation.code},
            {"workspaceId", invitation.workspaceId},
            {"email", invitation.email},
            {"invitedBy", invitation.invitedBy},
            {"notificationId", invitation.notificationId}};
}

// Filled by position as well, and here each value is a string: two of them swapped would still
// compile and would put, say, the code in the place of the id.
StandInAccountModel::Invitation invitationOf(const QJsonObject &json) {
    return {text(json, "id"),    text(json, "code"),      text(json, "workspaceId"),
            text(json, "email"), text(json, "invitedBy"), text(json, "notificationId")};
}

// The entities go into an array of small objects, not one object keyed by id, so their order and
// any repeated ids are kept.
QJsonObject roleJson(const StandInAccountModel::Role &role) {
    QJsonArray entities;
    for (const auto &[id, name] : role.entities) {
        entities.append(QJsonObject{{"id", id}, {"name", name}});
    }
    return {{"workspaceId", role.workspaceId}, {"userId", role.userId}, {"role", role.role}, {"entities", entities}};
}

StandInAccountModel::Role roleOf(const QJsonObject &json) {
    StandInAccountModel::Role role{text(json, "workspaceId"), text(json, "userId"), text(json, "role"), {}};
    for (const QJsonValue &entity : json.value(QLatin1String("entities")).toArray()) {
        role.entities.append({text(entity.toObject(), "id"), text(entity.toObject(), "name")});
    }
    return role;
}

// MARK: - Time entries and screenshots

QJsonObject timeEntryJson(const StoredTimeEntry &entry) {
    // Two levels deep: each outer key holds an object of its own with string values, as in {"a":
    // {"x": "1"}}. timeEntryOf walks the same two levels back.
    QJsonObject attributes;
    for (auto space = entry.customAttributes.cbegin(); space != entry.customAttributes.cend(); ++space) {
        attributes.insert(space.key(), objectOf(space.value()));
    }
    QJsonObject json{{"id", entry.id},
                     {"workspaceId", entry.workspaceId},
                     {"userId", entry.userId},
                     {"start", timestamp(entry.start)},
                     {"timeZone", entry.timeZone},
                     {"billable", entry.billable},
                     {"tagIds", strings(entry.tagIds)},
                     {"customFields", entry.customFields},
                     {"type", entry.type},
                     {"customAttributes", attributes},
                     {"deleted", entry.deleted}};
    // An entry without an end gets no "end" key at all. The reader goes by the key's presence, so
    // an empty text here would come back as an end that is set but invalid.
    if (entry.end) {
        json.insert(QLatin1String("end"), timestamp(*entry.end));
    }
    insertOptional(json, "description", entry.description);
    insertOptional(json, "projectId", entry.projectId);
    insertOptional(json, "taskId", entry.taskId);
    return json;
}

StoredTimeEntry timeEntryOf(const QJsonObject &json) {
    StoredTimeEntry entry;
    entry.id = text(json, "id");
    entry.workspaceId = text(json, "workspaceId");
    entry.userId = text(json, "userId");
    entry.start = timeOf(json.value(QLatin1String("start")));
    // Tests for the key before parsing, since timeOf returns an invalid date for a missing value
    // and assigning that would mark the entry as ended.
    if (json.contains(QLatin1String("end"))) {
        entry.end = timeOf(json.value(QLatin1String("end")));
    }
    entry.timeZone = text(json, "timeZone");
    entry.description = optionalText(json, "description");
    entry.billable = json.value(QLatin1String("billable")).toBool();
    entry.projectId = optionalText(json, "projectId");
    entry.taskId = optionalText(json, "taskId");
    entry.tagIds = stringList(json.value(QLatin1String("tagIds")));
    entry.customFields = json.value(QLatin1String("customFields")).toArray();
    entry.type = text(json, "type");
    const QJsonObject attributes = json.value(QLatin1String("customAttributes")).toObject();
    for (auto space = attributes.constBegin(); space != attributes.constEnd(); ++space) {
        const QJsonObject values = space.value().toObject();
        for (auto value = values.constBegin(); value != values.constEnd(); ++value) {
            // The index operator makes the inner map when the first value of its space arrives, so
            // nothing has to be set up beforehand.
            entry.customAttributes[space.key()].insert(value.key(), value.value().toString());
        }
    }
    entry.deleted = json.value(QLatin1String("deleted")).toBool();
    return entry;
}

// JSON strings hold text, not raw bytes, so binary data travels as Base64: the two bytes of "Hi"
// become "SGk=". The result is plain ASCII, which is why Latin-1 is enough in both directions.
QString base64(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

// Keeps the form parts in the order they are stored. Names and types are treated as UTF-8 text,
// while the data, which may be any bytes, goes through Base64. A part's file name and content type
// are written only when the part has them.
QJsonObject screenshotJson(const StoredScreenshot &screenshot) {
    QJsonArray parts;
    for (const test::ReceivedFormPart &part : screenshot.parts) {
        QJsonObject json{{"name", QString::fromUtf8(part.name)}, {"data", base64(part.data)}};
        if (part.filename) {
            json.insert(QLatin1String("filename"), QString::fromUtf8(*part.filename));
        }
        if (part.contentType) {
            json.insert(QLatin1String("contentType"), QString::fromUtf8(*part.contentType));
        }
        parts.append(json);
    }
    return {{"id", screenshot.id},
            {"workspaceId", screenshot.workspaceId},
            {"timeEntryId", screenshot.timeEntryId},
            {"parts", parts}};
}

// The byte form of optionalText, encoded as UTF-8 to match the fromUtf8 calls in screenshotJson;
// an absent key stays absent.
std::optional<QByteArray> optionalBytes(const QJsonObject &json, const char *key) {
    const auto value = optionalText(json, key);
    return value ? std::optional(value->toUtf8()) : std::nullopt;
}

StoredScreenshot screenshotOf(const QJsonObject &json) {
    StoredScreenshot screenshot{text(json, "id"), text(json, "workspaceId"), text(json, "timeEntryId"), {}};
    for (const QJsonValue &value : json.value(QLatin1String("parts")).toArray()) {
        const QJsonObject part = value.toObject();
        // Filled by position: name, file name, content type, data. The two optional values sit
        // next to each other and have the same type, so swapping them would go unnoticed by the
        // compiler.
        screenshot.parts.append({text(part, "name").toUtf8(), optionalBytes(part, "filename"),
                                 optionalBytes(part, "contentType"),
                                 QByteArray::fromBase64(text(part, "data").toLatin1())});
    }
    return screenshot;
}

// MARK: - Kinds

// A kind kept as a list of the model's records, each with the id of its record, or its place when it has none.
template <typename T, typename ToJson>
QList<ModelRecord> listRecords(const QList<T> &items, ToJson toJson, const char *idKey = "id") {
    QList<ModelRecord> records;
    for (const T &item : items) {
        const QJsonObject body = toJson(item);
        const QString id = body.value(QLatin1String(idKey)).toString();
        // records.size() is read before the append, so it is the item's own index: the third item
        // without an id gets "2". Such an id belongs to the place and not to the item, and it
        // moves when an earlier item goes.
        records.append({id.isEmpty() ? QString::number(records.size()) : id, body});
    }
    return records;
}

// The reverse of listRecords: it keeps the order of the records and drops their ids, since the
// items carry what they need in the body. A kind that is not in the map gives an empty list.
template <typename T, typename FromJson>
QList<T> listOf(const ModelRecords &records, const QString &kind, FromJson fromJson) {
    QList<T> items;
    for (const ModelRecord &record : records.value(kind)) {
        items.append(fromJson(record.body));
    }
    return items;
}

// Stands in as both writer and reader for the kinds whose items are JSON objects already, so they
// can go through listRecords and listOf like the rest.
QJsonObject same(const QJsonObject &object) {
    return object;
}

// The catalogue's JSON records, by kind.
const QList<std::pair<QString, QList<QJsonObject> StandInAccountModel::*>> &catalogueKinds() {
    // recordsOf and restoreRecords both loop over this table, so a kind added here is saved and
    // restored without further code. The names end up as the kind in the saved rows: rename one,
    // and rows saved under the old name are no longer picked up by restoreRecords.
    static const QList<std::pair<QString, QList<QJsonObject> StandInAccountModel::*>> kinds{
        {QStringLiteral("client"), &StandInAccountModel::clients},
        {QStringLiteral("project"), &StandInAccountModel::projects},
        {QStringLiteral("task"), &StandInAccountModel::tasks},
        {QStringLiteral("tag"), &StandInAccountModel::tags},
        {QStringLiteral("customField"), &StandInAccountModel::customFields},
        {QStringLiteral("userGroup"), &StandInAccountModel::userGroups},
        {QStringLiteral("approvalRequest"), &StandInAccountModel::approvalRequests},
    };
    return kinds;
}

// For maps whose values turn into a JSON value by themselves, here strings and JSON objects. Dates
// need timestamp first and do not go through here.
template <typename Map> QJsonObject mapJson(const Map &map) {
    QJsonObject result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        result.insert(it.key(), it.value());
    }
    return result;
}

// A set in a fixed order, so that the same set makes the same record.
QStringList sorted(const QSet<QString> &set) {
    QStringList list(set.cbegin(), set.cend());
    // JSON arrays compare item by item in order. Without the sort, changesBetween could report the
    // same set as changed merely because QSet listed it in another order.
    list.sort();
    return list;
}

// The settings of the service that are one value each, under "setting".
QList<ModelRecord> settingRecords(test::StandInService &service) {
    const StandInAccountModel &account = service.account;
    const test::TimeEntryData &entries = service.model().timeEntries;
    // The dates are turned into text one by one, in the same form as the times of an entry, and
    // restoreSettings reads them with timeOf.
    QJsonObject lockedBefore;
    for (auto it = entries.lockedBefore.cbegin(); it != entries.lockedBefore.cend(); ++it) {
        lockedBefore.insert(it.key(), timestamp(it.value()));
    }
    // A record's body has to be a JSON object, but a setting may be an array or a plain string.
    // Each is therefore wrapped in an object with the single key "value", which restoreSettings
    // unwraps. The ids on the left are matched there by their exact text.
    return {
        {"favoriteProjectIds", {{"value", strings(account.favoriteProjectIds)}}},
        {"lastUsedProjectIds", {{"value", mapJson(account.lastUsedProjectIds)}}},
        {"feedbackOptions", {{"value", account.feedbackOptions}}},
        {"loginSettings", {{"value", account.loginSettings}}},
        {"surveys", {{"value", mapJson(account.surveys)}}},
        {"surveyAnswers", {{"value", mapJson(account.surveyAnswers)}}},
        {"revokedTokens", {{"value", strings(sorted(account.revokedTokens))}}},
        {"lockedBefore", {{"value", lockedBefore}}},
        {"approvalPeriods", {{"value", mapJson(entries.approvalPeriods)}}},
        // The ids made so far and the key of the tokens, so that neither repeats nor lapses after a restart.
        {"serials", {{"value", QJsonObject{{"account", account.serial()}, {"entries", service.model().serial()}}}}},
        {"tokenSecret", {{"value", QString::fromLatin1(service.tokenSecret().toBase64())}}},
    };
}

// Goes through the records in the order given and picks the target by id. An id it does not know
// is passed over, and a setting that has no record keeps the value the service already has.
void restoreSettings(test::StandInService &service, const QList<ModelRecord> &records) {
    StandInAccountModel &account = service.account;
    test::TimeEntryData &entries = service.model().timeEntries;
    for (const ModelRecord &record : records) {
        // Both forms are prepared up front: value serves the settings that are arrays or strings,
        // object those that are JSON objects. For an array or a string, object is simply empty and
        // goes unused.
        const QJsonValue value = record.body.value(QLatin1String("value"));
        const QJsonObject object = value.toObject();
        if (record.id == QLatin1String("favoriteProjectIds")) {
            account.favoriteProjectIds = stringList(value);
        } else if (record.id == QLatin1String("lastUsedProjectIds")) {
            // Adds to the map already there and does not replace it, so keys from before would
            // remain. This relies on restoreRecords being given a service that holds nothing yet.
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                account.lastUsedProjectIds.insert(it.key(), it.value().toString());
            }
        } else if (record.id == QLatin1String("feedbackOptions")) {
            account.feedbackOptions = object;
        } else if (record.id == QLatin1String("loginSettings")) {
            account.loginSettings = object;
        } else if (record.id == QLatin1String("surveys") || record.id == QLatin1String("surveyAnswers")) {
            // Both settings map a string to a JSON object, so one loop serves them and only the
            // target differs. The reference matters: a copy would be filled and then thrown away.
            auto &target = record.id == QLatin1String("surveys") ? account.surveys : account.surveyAnswers;
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                target.insert(it.key(), it.value().toObject());
            }
        } else if (record.id == QLatin1String("revokedTokens")) {
            const QStringList tokens = stringList(value);
            account.revokedTokens = QSet<QString>(tokens.cbegin(), tokens.cend());
        } else if (record.id == QLatin1String("lockedBefore")) {
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                entries.lockedBefore.insert(it.key(), timeOf(it.value()));
            }
        } else if (record.id == QLatin1String("approvalPeriods")) {
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                entries.approvalPeriods.insert(it.key(), it.value().toString());
            }
        } else if (record.id == QLatin1String("serials")) {
            // The two counters are kept in one record but belong to different objects, the account
            // and the model. A missing member reads as 0.
            account.setSerial(object.value(QLatin1String("account")).toInt());
            service.model().setSerial(object.value(QLatin1String("entries")).toInt());
        } else if (record.id == QLatin1String("tokenSecret")) {
            service.setTokenSecret(QByteArray::fromBase64(value.toString().toLatin1()));
        }
    }
}

} // namespace

// Takes a full snapshot each time. Kinds without items are put in as empty lists, whereas
// RecordFile::read returns only kinds that have rows; changesBetween treats the two alike.
ModelRecords recordsOf(test::StandInService &service) {
    const StandInAccountModel &account = service.account;
    const test::TimeEntryData &entries = service.model().timeEntries;
    ModelRecords records;
    records.insert(QStringLiteral("user"), listRecords(account.users.values(), userJson));
    records.insert(QStringLiteral("organization"), listRecords(account.organizations, organizationJson));
    records.insert(QStringLiteral("workspace"), listRecords(account.workspaces.values(), [](const auto &workspace) {
                       QJsonObject json = workspaceJson(workspace);
                       json.insert(QLatin1String("id"), workspace.id());
                       return json;
                   }));
    records.insert(QStringLiteral("invitation"), listRecords(account.invitations, invitationJson));
    // roleJson writes no "none" key, so each role is known by its place. With three roles,
    // removing the first shows up as "0" and "1" changed and "2" removed, and replaying these
    // changes still gives the right list.
    records.insert(QStringLiteral("role"), listRecords(account.roles, roleJson, "none"));
    for (const auto &[kind, member] : catalogueKinds()) {
        records.insert(kind, listRecords(account.*member, same));
    }
    QList<ModelRecord> notices;
    // One record per key of the map, with the whole list in its body, so a single new notification
    // makes the record for that key count as changed.
    for (auto it = account.notifications.cbegin(); it != account.notifications.cend(); ++it) {
        notices.append({it.key(), {{"items", QJsonArray::fromVariantList({})}}});
        QJsonArray items;
        for (const QJsonObject &item : it.value()) {
            items.append(item);
        }
        // Replaces the empty array the record was appended with; a key whose list is empty still
        // has its record.
        notices.last().body.insert(QLatin1String("items"), items);
    }
    records.insert(QStringLiteral("notifications"), notices);
    records.insert(QStringLiteral("timeEntry"), listRecords(entries.entries.list(), timeEntryJson));
    records.insert(QStringLiteral("screenshot"), listRecords(entries.screenshots, screenshotJson));
    records.insert(QStringLiteral("setting"), settingRecords(service));
    return records;
}

// Users, workspaces and notifications are added to the maps already there, while the lists are
// replaced outright. Calling this on a service that holds data would therefore mix old and new
// entries.
void restoreRecords(test::StandInService &service, const ModelRecords &records) {
    StandInAccountModel &account = service.account;
    for (const ModelRecord &record : records.value(QStringLiteral("user"))) {
        // Keyed by the record's id, which listRecords took from the "id" member that userJson
        // wrote.
        account.users.insert(record.id, userOf(record.body));
    }
    for (const ModelRecord &record : records.value(QStringLiteral("workspace"))) {
        account.workspaces.insert(record.id, workspaceOf(record.body));
    }
    account.organizations =
        listOf<StandInAccountModel::OrganizationRecord>(records, QStringLiteral("organization"), organizationOf);
    account.invitations = listOf<StandInAccountModel::Invitation>(records, QStringLiteral("invitation"), invitationOf);
    account.roles = listOf<StandInAccountModel::Role>(records, QStringLiteral("role"), roleOf);
    for (const auto &[kind, member] : catalogueKinds()) {
        account.*member = listOf<QJsonObject>(records, kind, same);
    }
    for (const ModelRecord &record : records.value(QStringLiteral("notifications"))) {
        // The index operator creates the entry even when the loop below adds nothing, so a key
        // with an empty list survives the round trip.
        QList<QJsonObject> &items = account.notifications[record.id];
        for (const QJsonValue &item : record.body.value(QLatin1String("items")).toArray()) {
            items.append(item.toObject());
        }
    }
    test::TimeEntryData &entries = service.model().timeEntries;
    entries.entries = listOf<StoredTimeEntry>(records, QStringLiteral("timeEntry"), timeEntryOf);
    entries.screenshots = listOf<StoredScreenshot>(records, QStringLiteral("screenshot"), screenshotOf);
    restoreSettings(service, records.value(QStringLiteral("setting")));
}

// For each kind, added and changed records come first, in the order of the new list, then the
// removed ones. From a=1, b=1 to a=2, c=1 the result is: a changed, c added, b removed.
QList<RecordChange> changesBetween(const ModelRecords &before, const ModelRecords &after) {
    QList<RecordChange> changes;
    QStringList kinds = before.keys() + after.keys();
    kinds.removeDuplicates();
    for (const QString &kind : std::as_const(kinds)) {
        // value() gives an empty list for a kind that one side lacks, so a missing kind and an
        // empty one compare as equal and yield no changes.
        const QList<ModelRecord> old = before.value(kind);
        const QList<ModelRecord> now = after.value(kind);
        // Compares ids, bodies and order in one go, which lets an untouched kind skip the lookup
        // by id.
        if (old == now) {
            continue;
        }
        QMap<QString, QJsonObject> oldById;
        for (const ModelRecord &record : old) {
            oldById.insert(record.id, record.body);
        }
        for (const ModelRecord &record : now) {
            const auto previous = oldById.constFind(record.id);
            if (previous == oldById.cend()) {
                changes.append({kind, record.id, {}, record.body, true, false});
            } else if (*previous != record.body) {
                changes.append({kind, record.id, *previous, record.body, false, false});
            }
            // Whatever is still in oldById after this loop was not in the new list, so it must
            // have been removed. The erase comes last because previous points into the map and is
            // no longer valid afterwards.
            oldById.remove(record.id);
        }
        // The map is sorted by id as text, so among places used as ids "10" is reported before
        // "2".
        for (auto it = oldById.cbegin(); it != oldById.cend(); ++it) {
            changes.append({kind, it.key(), it.value(), {}, false, true});
        }
    }
    return changes;
}

} // namespace hv::local
