/*
 * Turns the JSON of a page of entries, or of its header figures alone, into value records. Both
 * records use the same two map readers, so the figures read alike with or without the entries.
 * Each map reader opens a second JsonReader on the nested object and gives it that object's path
 * in the parent.
 */
#include "Networking/TimeEntryPage.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

namespace {

QMap<QString, QString> readDurationMap(const JsonReader &json) {
    const QString key = QStringLiteral("durationMap");
    const JsonReader map(json.objectValue(key), json.pathOf(key));
    QMap<QString, QString> result;
    // The names are data, not fixed keys, so whatever the object holds is taken; an empty object
    // gives an empty map.
    for (const QString &name : map.object().keys()) {
        result.insert(name, map.string(name));
    }
    return result;
}

QMap<QString, PeriodStatus> readPeriodStatusMap(const JsonReader &json) {
    const QString key = QStringLiteral("periodStatusMap");
    const JsonReader map(json.objectValue(key), json.pathOf(key));
    QMap<QString, PeriodStatus> result;
    for (const QString &name : map.object().keys()) {
        // Here each value is an object of its own: {"a": {"total": "5"}} becomes "a" with a
        // PeriodStatus whose total is "5".
        result.insert(name, map.record<PeriodStatus>(name));
    }
    return result;
}

} // namespace

PeriodStatus PeriodStatus::fromJson(const QJsonObject &object) {
    return {JsonReader(object).string(QStringLiteral("total"))};
}

EntriesDuration EntriesDuration::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    return {readDurationMap(json), readPeriodStatusMap(json)};
}

EntriesWithDuration EntriesWithDuration::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    EntriesWithDuration page;
    page.timeEntriesList = json.records<TimeEntry>(QStringLiteral("timeEntriesList"));
    page.approvalPeriod = json.enumValue<PresentationTimeInterval>(QStringLiteral("approvalPeriod"));
    page.durationMap = readDurationMap(json);
    page.periodStatusMap = readPeriodStatusMap(json);
    return page;
}

} // namespace hv
