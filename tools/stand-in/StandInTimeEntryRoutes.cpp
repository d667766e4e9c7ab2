/*
 * Turns requests on the time-entry paths into answers over the data in
 * service.model().timeEntries. registerTimeEntryRoutes ties each path pattern to a handler, which
 * gets the recorded request and the decoded path segments; the first segment is the workspace id
 * throughout, the second a user or an entry. The handlers that create, change, copy or split an
 * entry finish their checks before they touch the stored list, so a refusal leaves the entries as
 * they were. Whole entries leave through entryJson, which joins them with the projects, tasks and
 * tags of service.account. Deleting only sets a flag on the entry, which is what makes restoring
 * possible.
 */
#include "stand-in/StandInTimeEntryRoutes.h"

#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"

#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <functional>
#include <limits>

// How the service answers its time-entry endpoints, as far as the client depends on it: the answers are built
// from what is stored, the signed writes are refused unless their "Signature" verifies, a write of an entry
// before the workspace's lock date is refused with the service's error 1003, and every request that the service
// cannot read is refused with its error body.
namespace hv::test {

namespace {

using Segments = QStringList;

// The one entityType that fetchAttributes accepts; a request naming another, or none, is refused.
const QString entityType = QStringLiteral("TIME_ENTRY");

// MARK: - Answers

Answer badRequest(const QString &message) {
    // 400 is the HTTP status and 501 the code inside the error body, so the two numbers are told
    // apart by their place in the answer.
    return Answer::error(400, 501, message);
}

Answer notFound(const QString &message) {
    return Answer::error(404, 404, message);
}

// Travels with the same HTTP status as badRequest, so a client can tell a locked entry from a
// malformed body only by the code 1003 in the error body.
Answer lockedEntry() {
    return Answer::error(400, 1003, QStringLiteral("Time entry is locked"));
}

Answer invalidSignature() {
    return Answer::error(403, 403, QStringLiteral("Request signature is not valid"));
}

// The format is more than display: isSignedFor puts this very text into the signed text of a
// stored entry, so a change here changes which signatures verify.
QString dateText(const QDateTime &date) {
    return date.toUTC().toString(Qt::ISODateWithMs);
}

// Gives nothing for a value that is not a string or does not parse. Dates with an offset are
// brought to UTC, so 09:00 at +02:00 is kept as 07:00Z; a text without any offset is read by Qt as
// local time.
std::optional<QDateTime> readDate(const QJsonValue &value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return date.isValid() ? std::optional<QDateTime>(date.toUTC()) : std::nullopt;
}

// The service keeps times to the millisecond.
QDateTime now() {
    return QDateTime::currentDateTimeUtc();
}

// Hours are not folded into days: 5430 seconds give "PT1H30M30S", 90000 seconds give "PT25H0M0S",
// and zero still writes all three parts, "PT0H0M0S".
QString durationText(qint64 seconds) {
    return QStringLiteral("PT%1H%2M%3S").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

// Derives the field's type from the JSON type of its value, because a write need not name one.
// Strings, null and objects all end as "TXT".
QString customFieldType(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Double:
        return QStringLiteral("NUMBER");
    case QJsonValue::Bool:
        return QStringLiteral("CHECKBOX");
    case QJsonValue::Array:
        return QStringLiteral("DROPDOWN_MULTIPLE");
    default:
        return QStringLiteral("TXT");
    }
}

// A page of entries names a record for each of its entries: a walk over a large catalogue for each of them made
// the stand-in's answer, not the client, most of what a benchmark over thousands of projects measured. The
// positions by id are kept per list and only trusted when the record found there still bears the id; a record
// not found, or one moved, is looked for again with a walk, which rebuilds the positions.
std::optional<QJsonObject> recordWithId(const QList<QJsonObject> &records, const QString &id) {
    struct Positions {
        // No list has the size -1, so a newly created record of positions is seen as stale and
        // gets built, even for an empty list.
        qsizetype size = -1;
        QHash<QString, qsizetype> byId;
    };
    // Shared by all lists in the process and keyed by where a list's elements lie in memory.
    // Another list may later occupy the same address, which is why a remembered position counts
    // only after its id was compared again. No lock guards the map, so calls must not overlap on
    // several threads.
    static QHash<const QJsonObject *, Positions> positionsOf;
    const auto idOf = [](const QJsonObject &record) { return record.value(QStringLiteral("id")).toString(); };
    Positions &positions = positionsOf[records.constData()];
    // A list that grew or shrank goes straight to the rebuild. With an equal size a record may
    // still have been replaced or moved, and then the comparison of the ids sends the call to the
    // rebuild too.
    if (positions.size == records.size()) {
        const auto found = positions.byId.constFind(id);
        if (found != positions.byId.cend() && *found < records.size() && idOf(records.at(*found)) == id) {
            return records.at(*found);
        }
    }
    if (positionsOf.size() > 64) {
        // Lists of services long gone.
        const Positions kept = std::move(positions);
        // Clearing destroys the element that positions refers to. Its content was therefore moved
        // out before, and the code below looks the list up again rather than using the old
        // reference.
        positionsOf.clear();
        positionsOf.insert(records.constData(), kept);
    }
    Positions &rebuilt = positionsOf[records.constData()];
    rebuilt.size = records.size();
    rebuilt.byId.clear();
    std::optional<QJsonObject> match;
    // The walk goes on to the end after a match, since the positions have to cover the whole list
    // for later calls. An id that no record bears is not remembered as missing, so each lookup of
    // it costs a full walk.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString recordId = idOf(records.at(i));
        // The first of equal ids, as the walk finds it.
        if (!rebuilt.byId.contains(recordId)) {
            rebuilt.byId.insert(recordId, i);
        }
        if (!match && recordId == id) {
            match = records.at(i);
        }
    }
    return match;
}

// The "full" entry carries the project, task and tags it names, as the service sends them.
void insertNamedRecords(QJsonObject &json, const StoredTimeEntry &entry, const StandInAccountModel &account) {
    // An id without a record in the account is passed over here without an error; entryJson has
    // already written the bare projectId or taskId, so the answer still names it.
    if (entry.projectId) {
        if (const auto project = recordWithId(account.projects, *entry.projectId)) {
            json.insert(QStringLiteral("project"), *project);
        }
    }
    if (entry.taskId) {
        if (const auto task = recordWithId(account.tasks, *entry.taskId)) {
            json.insert(QStringLiteral("task"), *task);
        }
    }
    // Collected first and inserted only if nothing is missing. With three ids of which two are
    // found, 2 differs from 3 and the key is left out, leaving tagIds to name them; an entry
    // without tags gets an empty array, as 0 equals 0.
    QJsonArray tags;
    for (const QString &tagId : entry.tagIds) {
        if (const auto tag = recordWithId(account.tags, tagId)) {
            tags.append(*tag);
        }
    }
    // The client reads the tag ids from the tags when they come: only a complete list may come.
    if (tags.size() == entry.tagIds.size()) {
        json.insert(QStringLiteral("tags"), tags);
    }
}

// Builds the form in which a whole entry is sent. Values the entry does not have are left out
// instead of being sent as null, and isLocked is worked out anew for each answer, so it follows a
// later change of the lock.
QJsonObject entryJson(const StoredTimeEntry &entry, const StandInService &service) {
    const TimeEntryData &data = service.model().timeEntries;
    QJsonObject interval{{QStringLiteral("start"), dateText(entry.start)},
                         {QStringLiteral("timeZone"), entry.timeZone}};
    // An entry without an end is still running; it is sent with neither end nor duration, and the
    // missing end is what marks it.
    if (entry.end) {
        interval.insert(QStringLiteral("end"), dateText(*entry.end));
        interval.insert(QStringLiteral("duration"), durationText(entry.start.secsTo(*entry.end)));
    }
    QJsonArray customFields;
    for (const QJsonValue &field : entry.customFields) {
        QJsonObject value = field.toObject();
        value.insert(QStringLiteral("type"), customFieldType(value.value(QStringLiteral("value"))));
        // Written at answer time rather than stored, so the fields of a duplicated or split entry
        // name the copy and not the entry they were copied from. The type above is likewise
        // overwritten, whatever the write carried.
        value.insert(QStringLiteral("timeEntryId"), entry.id);
        customFields.append(value);
    }
    QJsonObject json{
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("userId"), entry.userId},
        {QStringLiteral("workspaceId"), entry.workspaceId},
        {QStringLiteral("billable"), entry.billable},
        {QStringLiteral("tagIds"), QJsonArray::fromStringList(entry.tagIds)},
        {QStringLiteral("customFieldValues"), customFields},
        {QStringLiteral("type"), entry.type},
        {QStringLiteral("isLocked"), data.isLocked(entry)},
        {QStringLiteral("timeInterval"), interval},
    };
    if (entry.description) {
        json.insert(QStringLiteral("description"), *entry.description);
    }
    if (entry.projectId) {
        json.insert(QStringLiteral("projectId"), *entry.projectId);
    }
    if (entry.taskId) {
        json.insert(QStringLiteral("taskId"), *entry.taskId);
    }
    insertNamedRecords(json, entry, service.account);
    return json;
}

// Keeps the order of the list it is given. An empty list is a normal answer, an empty array with
// status 200, as when a restore or a bulk delete found nothing to do.
Answer entriesAnswer(const QList<StoredTimeEntry> &entries, const StandInService &service, int status = 200) {
    QJsonArray array;
    for (const StoredTimeEntry &entry : entries) {
        array.append(entryJson(entry, service));
    }
    return Answer::json(array, status);
}

// MARK: - Requests

std::optional<QJsonObject> jsonObject(const QByteArray &body) {
    // Gives nothing for an empty body, for malformed JSON and for valid JSON whose top level is an
    // array, so callers need just one check.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// A missing parameter and one with an empty value both give an empty string; hasQueryItem is there
// for callers that must tell them apart. Percent escapes are decoded, but a "+" stays a "+".
QString queryValue(const RecordedRequest &request, const QString &name) {
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(name, QUrl::FullyDecoded);
}

bool hasQueryItem(const RecordedRequest &request, const QString &name) {
    return QUrlQuery(QString::fromLatin1(request.query)).hasQueryItem(name);
}

// One element that is not a string refuses the whole list, so no shortened list gets through. An
// empty array is valid and gives an empty list, which differs from nothing.
std::optional<QStringList> stringList(const QJsonValue &value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList list;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        list.append(element.toString());
    }
    return list;
}

// The two layers of optional carry three outcomes. The outer one is empty when the value has the
// wrong type, such as the number 5; the inner one is empty when the key is absent or null;
// otherwise the text is inside, and an empty string counts as a text.
std::optional<std::optional<QString>> optionalText(const QJsonObject &body, const QString &key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::optional<QString>();
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    return std::optional<QString>(value.toString());
}

// The fields of an entry's write; a message when the body does not describe an entry.
std::optional<QString> applyEntryBody(StoredTimeEntry &entry, const QJsonObject &body) {
    const auto start = readDate(body.value(QStringLiteral("start")));
    if (!start) {
        return QStringLiteral("start is required");
    }
    std::optional<QDateTime> end;
    // Leaving the key out is the way to describe a running entry. A key that is present must hold
    // a readable date, so an "end" of null is refused, while an end equal to the start is accepted
    // and gives a duration of zero.
    if (body.contains(QStringLiteral("end"))) {
        end = readDate(body.value(QStringLiteral("end")));
        if (!end || *end < *start) {
            return QStringLiteral("end must be a date after start");
        }
    }
    const QJsonValue billable = body.value(QStringLiteral("billable"));
    const auto description = optionalText(body, QStringLiteral("description"));
    const auto projectId = optionalText(body, QStringLiteral("projectId"));
    const auto taskId = optionalText(body, QStringLiteral("taskId"));
    const auto tagIds = stringList(body.value(QStringLiteral("tagIds")));
    const QJsonValue customFields = body.value(QStringLiteral("customFields"));
    // An empty description, projectId or taskId here means a value of the wrong type, since absent
    // and null have already become an inner empty optional. The tag ids and custom fields must be
    // arrays, though they may have no elements.
    if (!billable.isBool() || !description || !projectId || !taskId || !tagIds || !customFields.isArray()) {
        return QStringLiteral("billable, tagIds and customFields are required");
    }
    // An element that is not an object turns into an empty object and so fails the first test. The
    // value is only tested for presence, because null is an allowed value of a field.
    for (const QJsonValue &field : customFields.toArray()) {
        const QJsonObject object = field.toObject();
        if (!object.value(QStringLiteral("customFieldId")).isString() ||
            !object.value(QStringLiteral("sourceType")).isString() || !object.contains(QStringLiteral("value"))) {
            return QStringLiteral("a custom field needs customFieldId, sourceType and value");
        }
    }
    // Assigning starts only after the last check, so a refused body leaves the entry untouched.
    // The write replaces rather than merges: an absent end, description, projectId or taskId
    // clears the old one. The id, time zone, type and custom attributes are not set here and stay
    // with the caller.
    entry.start = *start;
    entry.end = end;
    entry.billable = billable.toBool();
    entry.description = *description;
    entry.projectId = *projectId;
    entry.taskId = *taskId;
    entry.tagIds = *tagIds;
    entry.customFields = customFields.toArray();
    return std::nullopt;
}

// The text that a signed write signs: the start and description of the entry and the request id.
bool isSignedFor(const StandInService &service, const RecordedRequest &request, const QString &start,
                 const QString &description) {
    // The parts are joined with dots, as in "<start>.Standup.req-1". A request without
    // "Request-Id" is checked against a text that ends in the dot, and an empty description leaves
    // two dots next to each other.
    const QString requestId = QString::fromLatin1(request.header("Request-Id").value_or(QByteArray()));
    return service.hasValidSignature(request, start + u'.' + description + u'.' + requestId);
}

// For writes whose body does not repeat the entry. The client has to sign the start exactly as
// dateText writes it, which is the form it received in the entry's timeInterval, and an empty text
// where the entry has no description.
bool isSignedFor(const StandInService &service, const RecordedRequest &request, const StoredTimeEntry &entry) {
    return isSignedFor(service, request, dateText(entry.start), entry.description.value_or(QString()));
}

// MARK: - The entry list

// The first and last day of the reporting period a day lies in.
std::pair<QDate, QDate> periodOf(const QDate &day, const QString &approvalPeriod) {
    // Both bounds belong to the period. Stepping to the first of the next month and one day back
    // gives the last day for months of every length.
    if (approvalPeriod == QStringLiteral("MONTHLY")) {
        const QDate first(day.year(), day.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    if (approvalPeriod == QStringLiteral("SEMI_MONTHLY")) {
        // The month is cut after the 15th: the 15th lies in the period from the 1st to the 15th (1
        // + 14), the 16th in the one that runs to the end of the month, be that the 28th or the
        // 31st.
        const QDate first(day.year(), day.month(), day.day() < 16 ? 1 : 16);
        return {first, day.day() < 16 ? first.addDays(14) : QDate(day.year(), day.month(), day.daysInMonth())};
    }
    // Reached for "WEEKLY" and for any value not handled above. Qt counts Monday as 1, so a
    // Wednesday, 3, goes back 1 - 3 = -2 days to its Monday, and the week ends six days later on
    // Sunday.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

// Names a period by its first day. entryPage fills its set of periods with the same text, and the
// two must stay alike or no entry would be counted in a period.
QString periodKey(const QDate &day, const QString &approvalPeriod) {
    return periodOf(day, approvalPeriod).first.toString(Qt::ISODate);
}

// Cuts one page out of the user's ordered entries and adds the totals of the days and periods that
// the page touches. The totals take in entries beyond the page's edges, so a day split over two
// pages shows the same full total on both.
Answer entryPage(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    bool isNumber = false;
    const int page = queryValue(request, QStringLiteral("page")).toInt(&isNumber);
    const QString mode = queryValue(request, QStringLiteral("timeViewMode"));
    if (!isNumber || page < 0) {
        return badRequest(QStringLiteral("page must be 0 or more"));
    }
    // Leaving timeViewMode out is allowed and gives the order that is not aggregated; a parameter
    // that is present must be one of the two names, so an empty value is refused.
    if (hasQueryItem(request, QStringLiteral("timeViewMode")) && mode != QStringLiteral("TIME_SENSITIVE_VIEW") &&
        mode != QStringLiteral("AGGREGATED_TIME_VIEW")) {
        return badRequest(QStringLiteral("unknown timeViewMode"));
    }
    // positions, localDays and keys are parallel lists: one index means the same entry in all
    // three, and positions leads to its place in the stored list. The walks further down need the
    // keys to fall from front to back.
    const TimeEntryData::Ordered &ordered =
        data.ordered(ids[0], ids[1], mode == QStringLiteral("AGGREGATED_TIME_VIEW"));
    const qsizetype count = ordered.positions.size();
    // Both bounds are held to the count, so a page past the end is empty and not an error. With
    // 120 entries and a page size of 50, page 2 covers 100 to 120 and page 3 starts and ends at
    // 120. Widening page before the multiplication keeps a huge page number from overflowing an
    // int.
    const qsizetype first = std::min(qsizetype(page) * data.pageSize, count);
    const qsizetype last = std::min(first + qsizetype(data.pageSize), count);
    // A workspace for which no period was set reports weekly periods.
    const QString approvalPeriod = data.approvalPeriods.value(ids[0], QStringLiteral("WEEKLY"));

    QSet<QDate> days;
    QSet<QString> periods;
    QDate earliest;
    QDate latest;
    for (qsizetype i = first; i < last; ++i) {
        const QDate &day = ordered.localDays.at(i);
        const auto [periodStart, periodEnd] = periodOf(day, approvalPeriod);
        days.insert(day);
        periods.insert(periodStart.toString(Qt::ISODate));
        // The bounds start as invalid dates, so the first entry sets them and later ones can only
        // widen them. They end up spanning whole periods, not just the days on the page.
        earliest = earliest.isValid() ? std::min(earliest, periodStart) : periodStart;
        latest = latest.isValid() ? std::max(latest, periodEnd) : periodEnd;
    }
    // The entries of the page's days and periods lie around the page in the order: within two days of the
    // periods' bounds, whatever zone each entry was tracked in.
    QMap<QString, qint64> dayTotals;
    QMap<QString, qint64> periodTotals;
    const auto add = [&](qsizetype i) {
        const StoredTimeEntry &entry = data.entries.list().at(ordered.positions.at(i));
        // A running entry adds zero seconds, but the += still creates its key, so a day with
        // nothing but a running entry appears with "PT0H0M0S".
        const qint64 seconds = entry.end ? entry.start.secsTo(*entry.end) : 0;
        const QDate &day = ordered.localDays.at(i);
        // Day and period are tested separately, since an entry can lie in a period of the page on
        // a day that the page does not show.
        if (days.contains(day)) {
            dayTotals[day.toString(Qt::ISODate)] += seconds;
        }
        if (const QString period = periodKey(day, approvalPeriod); periods.contains(period)) {
            periodTotals[period] += seconds;
        }
    };
    // On an empty page earliest and latest are still invalid and give no usable bounds; both maps
    // then stay empty.
    if (first < last) {
        // The keys are compared as UTC milliseconds while the days are local to each entry, hence
        // the margin. For a week from the 6th to the 12th the walk covers the 4th at 00:00 up to,
        // but not including, the 15th at 00:00, which is two spare days on either side. Entries
        // inside the margin but outside the week are sorted out by add.
        const qint64 lowest = QDateTime(earliest.addDays(-2), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        const qint64 highest = QDateTime(latest.addDays(3), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // Goes from the page towards newer entries and stops at the first key beyond the upper
        // bound, which is enough only because the keys are in order.
        for (qsizetype i = first - 1; i >= 0 && ordered.keys.at(i) < highest; --i) {
            add(i);
        }
        // The page's own entries are always counted; after them the walk continues through older
        // ones until a key falls below the lower bound.
        for (qsizetype i = first; i < count && (i < last || ordered.keys.at(i) >= lowest); ++i) {
            add(i);
        }
    }
    QJsonObject durationMap;
    for (auto it = dayTotals.cbegin(); it != dayTotals.cend(); ++it) {
        durationMap.insert(it.key(), durationText(it.value()));
    }
    QJsonObject periodStatusMap;
    for (auto it = periodTotals.cbegin(); it != periodTotals.cend(); ++it) {
        periodStatusMap.insert(it.key(), QJsonObject{{QStringLiteral("total"), durationText(it.value())}});
    }
    QJsonArray list;
    for (qsizetype i = first; i < last; ++i) {
        list.append(entryJson(data.entries.list().at(ordered.positions.at(i)), service));
    }
    return Answer::json(QJsonObject{{QStringLiteral("timeEntriesList"), list},
                                    {QStringLiteral("approvalPeriod"), approvalPeriod},
                                    {QStringLiteral("durationMap"), durationMap},
                                    {QStringLiteral("periodStatusMap"), periodStatusMap}});
}

// Earlier descriptions of the signed-in user, newest first, one per description, project and task, each with the
// names and colour of what it was tracked on, as the service's suggestions carry them.
Answer suggestions(StandInService &service, const QString &workspaceId,
                   const std::function<bool(const StoredTimeEntry &)> &matches, qsizetype limit) {
    const TimeEntryData &data = service.model().timeEntries;
    const StandInAccountModel &account = service.account;
    QJsonArray result;
    QSet<QString> seen;
    // Because the newest entry comes first, it is the one that represents its key: the id, the
    // tags and the billable flag of a suggestion are those of the latest matching use.
    for (const qsizetype position : data.ordered(workspaceId, QString::fromLatin1(StandInService::userId)).positions) {
        // Tested before an entry is taken, so a limit of zero or less gives an empty list.
        if (result.size() >= limit) {
            break;
        }
        const StoredTimeEntry &entry = data.entries.at(position);
        // The line breaks keep the three parts apart. A missing part counts the same as an empty
        // one, so "Standup" without project or task has the key "Standup" followed by two line
        // breaks.
        const QString key = entry.description.value_or(QString()) + u'\n' + entry.projectId.value_or(QString()) +
                            u'\n' + entry.taskId.value_or(QString());
        if (seen.contains(key) || !matches(entry)) {
            continue;
        }
        seen.insert(key);
        QJsonObject suggestion{{QStringLiteral("id"), entry.id},
                               {QStringLiteral("billableBasedOnCurrentTaskAndProject"), entry.billable}};
        if (entry.description) {
            suggestion.insert(QStringLiteral("description"), *entry.description);
        }
        if (entry.projectId) {
            suggestion.insert(QStringLiteral("projectId"), *entry.projectId);
            // The ids are sent even when the account has no such record; only the names and the
            // colour depend on finding it.
            if (const auto project = recordWithId(account.projects, *entry.projectId)) {
                suggestion.insert(QStringLiteral("projectName"), project->value(QStringLiteral("name")));
                // The records are free-form JSON in which the colour or the client can be absent
                // or null, so each is passed on only when it is a string.
                if (const QJsonValue colour = project->value(QStringLiteral("color")); colour.isString()) {
                    suggestion.insert(QStringLiteral("projectColor"), colour);
                }
                if (const QJsonValue clientId = project->value(QStringLiteral("clientId")); clientId.isString()) {
                    suggestion.insert(QStringLiteral("clientId"), clientId);
                    if (const auto client = recordWithId(account.clients, clientId.toString())) {
                        suggestion.insert(QStringLiteral("clientName"), client->value(QStringLiteral("name")));
                    }
                }
            }
        }
        if (entry.taskId) {
            suggestion.insert(QStringLiteral("taskId"), *entry.taskId);
            if (const auto task = recordWithId(account.tasks, *entry.taskId)) {
                suggestion.insert(QStringLiteral("taskName"), task->value(QStringLiteral("name")));
            }
        }
        QJsonArray tags;
        for (const QString &tagId : entry.tagIds) {
            if (const auto tag = recordWithId(account.tags, tagId)) {
                tags.append(*tag);
            }
        }
        // Unlike in a full entry, the tags that were found are sent even if others are missing,
        // and the key is left out when there are none.
        if (!tags.isEmpty()) {
            suggestion.insert(QStringLiteral("tags"), tags);
        }
        result.append(suggestion);
    }
    return Answer::json(result);
}

// MARK: - Writes

// The attributes a request that makes an entry carries, kept on the new entry.
void keepCustomAttributes(StoredTimeEntry &entry, const QJsonObject &body) {
    // Kept as namespace, then name, then value. A body without the array adds nothing, a repeated
    // name within a namespace replaces the earlier value, and a value that is not a string is kept
    // as an empty text.
    for (const QJsonValue &attribute : body.value(QStringLiteral("customAttributes")).toArray()) {
        const QJsonObject object = attribute.toObject();
        entry.customAttributes[object.value(QStringLiteral("namespace")).toString()].insert(
            object.value(QStringLiteral("name")).toString(), object.value(QStringLiteral("value")).toString());
    }
}

// The checks run in a fixed order: body, time zone and type, signature, lock date. A request that
// fails several of them gets the answer of the first. The entry belongs to the signed-in user, as
// the path names only the workspace.
Answer createEntry(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    const auto body = jsonObject(request.body);
    if (!body) {
        return badRequest(QStringLiteral("the body is not a JSON object"));
    }
    StoredTimeEntry entry;
    entry.workspaceId = ids[0];
    entry.userId = QString::fromLatin1(StandInService::userId);
    if (const auto problem = applyEntryBody(entry, *body)) {
        return badRequest(*problem);
    }
    const QString timeZone = body->value(QStringLiteral("timeZone")).toString();
    const QString type = body->value(QStringLiteral("type")).toString();
    if (!QTimeZone(timeZone.toUtf8()).isValid() ||
        !QStringList{"REGULAR", "BREAK", "TIME_OFF", "HOLIDAY"}.contains(type)) {
        return badRequest(QStringLiteral("timeZone and type are required"));
    }
    entry.timeZone = timeZone;
    entry.type = type;
    keepCustomAttributes(entry, *body);
    // Uses the start as the client wrote it and not the parsed date, because a signature covers
    // the exact text: the same moment written with another offset would not verify. An absent
    // description is signed as an empty text.
    if (!isSignedFor(service, request, body->value(QStringLiteral("start")).toString(),
                     body->value(QStringLiteral("description")).toString())) {
        return invalidSignature();
    }
    if (data.isLocked(entry)) {
        return lockedEntry();
    }
    // The id is drawn only once nothing can refuse the request any more, and the entry joins the
    // list with its id already set.
    entry.id = service.model().newId();
    data.entries.append(entry);
    return Answer::json(entryJson(entry, service), 201);
}

Answer updateEntry(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    StoredTimeEntry *stored = data.find(ids[0], ids[1]);
    if (!stored) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    const auto body = jsonObject(request.body);
    if (!body) {
        return badRequest(QStringLiteral("the body is not a JSON object"));
    }
    // Starts from the stored entry so that what the body does not carry, such as the id, type,
    // time zone and custom attributes, survives, and works on a copy so that a refusal further
    // down changes nothing.
    StoredTimeEntry updated = *stored;
    if (const auto problem = applyEntryBody(updated, *body)) {
        return badRequest(*problem);
    }
    if (!isSignedFor(service, request, body->value(QStringLiteral("start")).toString(),
                     body->value(QStringLiteral("description")).toString())) {
        return invalidSignature();
    }
    // Both states are tested: the old one so that a locked entry cannot be changed or moved out,
    // the new one so that an entry cannot be moved into the locked time.
    if (data.isLocked(*stored) || data.isLocked(updated)) {
        return lockedEntry();
    }
    *stored = updated;
    return Answer::json(entryJson(*stored, service));
}

Answer duplicateEntry(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    const StoredTimeEntry *source = data.find(ids[0], ids[2]);
    // The path names the workspace, the user and then the entry. An entry that belongs to another
    // user is answered like one that does not exist.
    if (!source || source->userId != ids[1]) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    const auto body = jsonObject(request.body);
    const QString timeZone = body ? body->value(QStringLiteral("timeZone")).toString() : QString();
    if (!QTimeZone(timeZone.toUtf8()).isValid()) {
        return badRequest(QStringLiteral("timeZone is required"));
    }
    if (!isSignedFor(service, request, *source)) {
        return invalidSignature();
    }
    // Start, end and the fields of the source carry over, while the id and time zone are replaced.
    // The copy is made before the append, so the pointer to the source is not used once the list
    // has grown.
    StoredTimeEntry copy = *source;
    copy.id = service.model().newId();
    copy.timeZone = timeZone;
    // Custom attributes belong to the single entry and are not inherited; the copy gets only those
    // that came with the request.
    copy.customAttributes.clear();
    keepCustomAttributes(copy, *body);
    data.entries.append(copy);
    return Answer::json(entryJson(copy, service), 201);
}

Answer continueEntry(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    // The entry to continue is named in the query, as the path of the stopwatch route holds only
    // the workspace.
    const StoredTimeEntry *source = data.find(ids[0], queryValue(request, QStringLiteral("timeEntryId")));
    if (!source) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    const auto body = jsonObject(request.body);
    if (!body || body->value(QStringLiteral("continueStrategy")).toString() != QStringLiteral("STOP_PREVIOUS_TIMER")) {
        return badRequest(QStringLiteral("unknown continueStrategy"));
    }
    if (!isSignedFor(service, request, *source)) {
        return invalidSignature();
    }
    StoredTimeEntry next = *source;
    // Read once and used for both sides, so the stopped entry ends at the very millisecond at
    // which the new one starts, without gap or overlap.
    const QDateTime started = now();
    // Stops whatever this user has running in the workspace, which may be the source itself. Since
    // next was copied beforehand and has its end cleared below, it does not matter which entry is
    // stopped.
    for (StoredTimeEntry &entry : data.entries) {
        if (entry.workspaceId == next.workspaceId && entry.userId == next.userId && !entry.deleted && !entry.end) {
            entry.end = started;
        }
    }
    next.id = service.model().newId();
    next.start = started;
    // A finished source hands its end to the copy; without the reset the new entry would not be
    // running and would end before it starts.
    next.end.reset();
    next.customAttributes.clear();
    keepCustomAttributes(next, *body);
    data.entries.append(next);
    return Answer::json(entryJson(next, service), 201);
}

Answer splitEntry(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    StoredTimeEntry *stored = data.find(ids[0], ids[1]);
    if (!stored) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    const auto body = jsonObject(request.body);
    const auto splitTime = body ? readDate(body->value(QStringLiteral("splitTime"))) : std::nullopt;
    // A running entry is split before now; its second part goes on running.
    const QDateTime end = stored->end.value_or(now());
    // Both bounds are excluded so that neither part is empty: an entry from 09:00 to 10:00 can be
    // split at 09:20 into 20 and 40 minutes, but not at 09:00 or 10:00. An unreadable body leaves
    // splitTime empty and is refused here as well.
    if (!splitTime || *splitTime <= stored->start || *splitTime >= end) {
        return badRequest(QStringLiteral("splitTime must lie inside the entry"));
    }
    if (data.isLocked(*stored)) {
        return lockedEntry();
    }
    // Copied before the stored entry is shortened, because the second part has to inherit the
    // original end, or the lack of one.
    StoredTimeEntry second = *stored;
    second.id = service.model().newId();
    second.start = *splitTime;
    second.customAttributes.clear();
    keepCustomAttributes(second, *body);
    stored->end = *splitTime;
    // Taken as a value before the append, so the answer does not depend on the stored pointer
    // after the list has grown. The first part keeps the original id and custom attributes.
    const StoredTimeEntry first = *stored;
    data.entries.append(second);
    return entriesAnswer({first, second}, service);
}

Answer restoreEntries(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    const auto body = jsonObject(request.body);
    const auto requested = body ? stringList(body->value(QStringLiteral("timeEntryIds"))) : std::nullopt;
    if (!requested) {
        return badRequest(QStringLiteral("timeEntryIds is required"));
    }
    QList<StoredTimeEntry> restored;
    for (const QString &id : *requested) {
        // The last argument makes find consider deleted entries too. Ids that are unknown or not
        // deleted are passed over, and an id given twice is restored once, since its flag is
        // already cleared the second time; the answer lists just what was really restored.
        if (StoredTimeEntry *entry = data.find(ids[0], id, true); entry && entry->deleted) {
            entry->deleted = false;
            restored.append(*entry);
        }
    }
    return entriesAnswer(restored, service);
}

Answer deleteEntry(StandInService &service, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    StoredTimeEntry *stored = data.find(ids[0], ids[1]);
    if (!stored) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    if (data.isLocked(*stored)) {
        return lockedEntry();
    }
    // The entry stays in the list with all its data, which is what restoreEntries relies on, and
    // the answer can still describe it in full.
    stored->deleted = true;
    return Answer::json(entryJson(*stored, service));
}

Answer deleteEntries(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    TimeEntryData &data = service.model().timeEntries;
    // Only a missing parameter is an error; an empty one deletes nothing and answers with an empty
    // array.
    if (!hasQueryItem(request, QStringLiteral("time-entry-ids"))) {
        return badRequest(QStringLiteral("time-entry-ids is required"));
    }
    QList<StoredTimeEntry> deleted;
    for (const QString &id : queryValue(request, QStringLiteral("time-entry-ids")).split(u',', Qt::SkipEmptyParts)) {
        StoredTimeEntry *entry = data.find(ids[0], id);
        // A bulk delete does not fail as a whole: unknown, locked and other users' entries are
        // passed over, and a client learns which ones were deleted from the answer alone.
        if (entry && entry->userId == ids[1] && !data.isLocked(*entry)) {
            entry->deleted = true;
            deleted.append(*entry);
        }
    }
    return entriesAnswer(deleted, service);
}

// MARK: - Custom attributes

Answer fetchAttributes(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    const auto body = jsonObject(request.body);
    if (!body || !body->value(QStringLiteral("namespace")).isString() ||
        !body->value(QStringLiteral("customAttributes")).isObject() ||
        body->value(QStringLiteral("entityType")).toString() != entityType) {
        return badRequest(QStringLiteral("namespace, customAttributes and entityType are required"));
    }
    const QString attributeNamespace = body->value(QStringLiteral("namespace")).toString();
    const QJsonObject wanted = body->value(QStringLiteral("customAttributes")).toObject();
    QJsonArray result;
    for (const StoredTimeEntry &entry : std::as_const(service.model().timeEntries.entries)) {
        if (entry.workspaceId != ids[0] || entry.deleted) {
            continue;
        }
        const QMap<QString, QString> attributes = entry.customAttributes.value(attributeNamespace);
        // Every wanted pair is matched by itself, so an entry that has two of three wanted pairs
        // gives two results. Testing for presence first keeps a wanted empty value from matching
        // an attribute that the entry does not have.
        for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
            if (attributes.contains(it.key()) && attributes.value(it.key()) == it.value().toString()) {
                result.append(QJsonObject{{QStringLiteral("entityId"), entry.id},
                                          {QStringLiteral("name"), it.key()},
                                          {QStringLiteral("value"), attributes.value(it.key())}});
            }
        }
    }
    return Answer::json(result);
}

Answer deleteAttribute(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    StoredTimeEntry *entry = service.model().timeEntries.find(ids[0], ids[1]);
    if (!entry) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    const auto body = jsonObject(request.body);
    const QString attributeNamespace = body ? body->value(QStringLiteral("namespace")).toString() : QString();
    const QString name = body ? body->value(QStringLiteral("name")).toString() : QString();
    // A reference into the stored entry, so that taking the attribute out below changes the entry
    // itself and not a copy. A body that could not be read leaves the namespace and the name
    // empty, and they are looked up like any others.
    QMap<QString, QString> &attributes = entry->customAttributes[attributeNamespace];
    if (!attributes.contains(name)) {
        return notFound(QStringLiteral("Custom attribute not found"));
    }
    // Removes the attribute and hands back its value in one step, since the answer still has to
    // name the value.
    const QString value = attributes.take(name);
    return Answer::json(QJsonObject{
        {QStringLiteral("entityId"), entry->id}, {QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
}

// MARK: - Screenshots

std::optional<QList<ReceivedFormPart>> formParts(const QByteArray &body, const QByteArray &boundary) {
    // The leading "; " matters: without it the pattern would also match the end of filename="...",
    // and a part could get its file's name as its own.
    static const QRegularExpression name(QStringLiteral("; name=\"([^\"]*)\""));
    static const QRegularExpression filename(QStringLiteral("; filename=\"([^\"]*)\""));
    // The line break is part of the delimiter, so it does not end up in the data of the part
    // before. It also means that the body must open with a line break ahead of the first boundary.
    const QByteArray delimiter = "\r\n--" + boundary;
    if (boundary.isEmpty() || !body.startsWith(delimiter)) {
        return std::nullopt;
    }
    QList<ReceivedFormPart> parts;
    qsizetype at = delimiter.size();
    while (true) {
        // at stands just behind a delimiter here. Two dashes and a line break as the entire rest
        // end the body; with anything after them it is refused. A plain line break starts another
        // part.
        if (body.sliced(at) == "--\r\n") {
            return parts;
        }
        if (body.mid(at, 2) != "\r\n") {
            return std::nullopt;
        }
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        // The search begins behind the blank line, so a part without data is found too: the
        // delimiter then lies right at headersEnd + 4 and the length below comes to zero.
        const qsizetype next = headersEnd < 0 ? -1 : body.indexOf(delimiter, headersEnd + 4);
        if (next < 0) {
            return std::nullopt;
        }
        ReceivedFormPart part;
        // Splitting at "\n" leaves a "\r" on the lines, which trimming removes.
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n')) {
            const QString header = QString::fromUtf8(line.trimmed());
            if (header.startsWith(QStringLiteral("Content-Disposition: form-data"))) {
                const auto nameMatch = name.match(header);
                if (!nameMatch.hasMatch()) {
                    return std::nullopt;
                }
                part.name = nameMatch.captured(1).toUtf8();
                if (const auto fileMatch = filename.match(header); fileMatch.hasMatch()) {
                    part.filename = fileMatch.captured(1).toUtf8();
                }
            } else if (header.startsWith(QStringLiteral("Content-Type: "))) {
                // 14 is the length of "Content-Type: ". Any header other than the two known here
                // refuses the whole body.
                part.contentType = header.sliced(14).toUtf8();
            } else {
                return std::nullopt;
            }
        }
        // The 4 skips the blank line. With headers ending at 100 and the next delimiter at 150,
        // the data is the 46 bytes from 104 on. They are taken as raw bytes, so an image passes
        // through unchanged.
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        at = next + delimiter.size();
    }
}

// Points into the given list, so the result must not outlive it. The first of several parts with
// one name is taken, and null means there is none.
const ReceivedFormPart *partNamed(const QList<ReceivedFormPart> &parts, const QByteArray &name) {
    for (const ReceivedFormPart &part : parts) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

Answer uploadScreenshot(StandInService &service, const RecordedRequest &request, const Segments &ids) {
    if (!service.model().timeEntries.find(ids[0], ids[1])) {
        return notFound(QStringLiteral("Time entry not found"));
    }
    const QByteArray contentType = request.header("Content-Type").value_or(QByteArray());
    const QByteArray prefix = "multipart/form-data; boundary=";
    // Whatever follows the prefix is used as the boundary unchanged, so the header has to match
    // the prefix exactly and carry no further parameter.
    const auto parts =
        contentType.startsWith(prefix) ? formParts(request.body, contentType.sliced(prefix.size())) : std::nullopt;
    // Each step yields null or nothing if the one before failed, which lets a single condition
    // below cover a wrong content type, a broken body and a missing part.
    const ReceivedFormPart *metadata = parts ? partNamed(*parts, "screenshot-data") : nullptr;
    const ReceivedFormPart *image = parts ? partNamed(*parts, "screenshot") : nullptr;
    const auto fields = metadata ? jsonObject(metadata->data) : std::nullopt;
    if (!fields || !image || !image->filename || !readDate(fields->value(QStringLiteral("createdAt"))) ||
        !fields->value(QStringLiteral("screenshotType")).isString() ||
        !fields->value(QStringLiteral("timestampGroup")).isDouble()) {
        return badRequest(QStringLiteral("screenshot-data and screenshot are required"));
    }
    // In the signed text the creation time takes the place of an entry's start and the image's
    // file name that of the description.
    if (!isSignedFor(service, request, fields->value(QStringLiteral("createdAt")).toString(),
                     QString::fromUtf8(*image->filename))) {
        return invalidSignature();
    }
    // Keeps all received parts and not only the two checked ones, so whoever inspects the model
    // sees the upload as it came.
    const StoredScreenshot screenshot{service.model().newId(), ids[0], ids[1], *parts};
    service.model().timeEntries.screenshots.append(screenshot);
    return Answer::json(QJsonObject{{QStringLiteral("id"), screenshot.id}}, 201);
}

} // namespace

void registerTimeEntryRoutes(StandInService &service) {
    StandInService *const s = &service;
    // Takes plain function pointers, so the handlers written inline below cannot capture anything
    // and get the service as an argument. The authorised flag keeps its default, so every route
    // here needs a valid access token. No path fits two patterns of the same method, so the order
    // of the calls has no effect.
    const auto route = [s](Answer (*answer)(StandInService &, const RecordedRequest &, const Segments &)) {
        return StandInService::PatternRoute{
            [s, answer](const RecordedRequest &request, const Segments &ids) { return answer(*s, request, ids); }};
    };
    service.onPattern("GET", "/api/v1/workspaces/{}/timeEntries/user/{}/full", route(entryPage));
    // The second "v1" belongs to the endpoint's own path, behind the read base "/api/v1"; the bulk
    // delete below has it behind the write base in the same way.
    service.onPattern("GET", "/api/v1/v1/workspaces/{}/user/{}/time-entries",
                      route([](StandInService &service, const RecordedRequest &request, const Segments &ids) {
                          // Only the exact text "true" narrows the list to running entries; any
                          // other value, or none, gives all of the user's entries.
                          const bool running = queryValue(request, QStringLiteral("in-progress")) == "true";
                          QList<StoredTimeEntry> entries;
                          for (const StoredTimeEntry &entry : service.model().timeEntries.entriesOf(ids[0], ids[1])) {
                              if (!running || !entry.end) {
                                  entries.append(entry);
                              }
                          }
                          return entriesAnswer(entries, service);
                      }));
    service.onPattern("GET", "/api/v1/workspaces/{}/timeEntries/recent",
                      route([](StandInService &service, const RecordedRequest &request, const Segments &ids) {
                          bool isNumber = false;
                          const int limit = queryValue(request, QStringLiteral("limit")).toInt(&isNumber);
                          // A limit that is missing or not a number becomes 8.
                          return suggestions(
                              service, ids[0], [](const StoredTimeEntry &) { return true; }, isNumber ? limit : 8);
                      }));
    service.onPattern("GET", "/api/v1/workspaces/{}/timeEntries",
                      route([](StandInService &service, const RecordedRequest &request, const Segments &ids) {
                          const QString text = queryValue(request, QStringLiteral("searchValue"));
                          // The filter holds the search text by reference, which works because
                          // suggestions has finished with it before it returns. Without a search
                          // value the text is empty and every entry that has a description
                          // matches.
                          return suggestions(
                              service, ids[0],
                              [&text](const StoredTimeEntry &entry) {
                                  return entry.description && entry.description->contains(text, Qt::CaseInsensitive);
                              },
                              std::numeric_limits<qsizetype>::max());
                      }));
    service.onPattern("POST", "/write/v1/workspaces/{}/timeEntries/full", route(createEntry));
    service.onPattern("PUT", "/write/v1/workspaces/{}/timeEntries/{}/full", route(updateEntry));
    service.onPattern("POST", "/write/v1/workspaces/{}/user/{}/time-entries/{}/duplicate", route(duplicateEntry));
    service.onPattern("POST", "/write/v1/workspaces/{}/stopwatch", route(continueEntry));
    service.onPattern("POST", "/write/v1/workspaces/{}/timeEntries/{}/split", route(splitEntry));
    service.onPattern("POST", "/write/v1/workspaces/{}/timeEntries/restore", route(restoreEntries));
    // The wrapper gives deleteEntry, which needs nothing from the request, the signature that
    // route expects.
    service.onPattern("DELETE", "/write/v1/workspaces/{}/timeEntries/{}",
                      route([](StandInService &service, const RecordedRequest &, const Segments &ids) {
                          return deleteEntry(service, ids);
                      }));
    service.onPattern("DELETE", "/write/v1/v1/workspaces/{}/user/{}/time-entries", route(deleteEntries));
    service.onPattern("POST", "/api/v1/workspaces/{}/attributes/fetch", route(fetchAttributes));
    service.onPattern("POST", "/api/v1/workspaces/{}/timeEntries/{}/attributes/delete", route(deleteAttribute));
    service.onPattern("POST", "/screenshots/v1/workspaces/{}/time-entries/{}/screenshots", route(uploadScreenshot));
}

} // namespace hv::test
