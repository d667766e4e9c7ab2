/*
 * Keeps the header totals in memory and mirrors each change to the user defaults, from which the
 * constructor reads them back. The public setters go through the keep functions, which assign and
 * store but announce nothing, and then emit changed() once. The maps are stored as JSON objects of
 * numbers.
 */
#include "Data/TimeTrackerHeaderStore.h"

#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace hv {

namespace {

QString keyOf(const char *key) {
    return QString::fromLatin1(key);
}

// For the log alone: a map with 3600 under "2024-01-01" prints as ["2024-01-01": 3600], an empty
// one as []. Numbers get six significant digits, so 1234567 appears as 1.23457e+06.
QString printed(const TimeTrackerHeaderStore::DurationMap &map) {
    QStringList pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        pairs.append(u'"' + it.key() + QStringLiteral("\": ") + QString::number(it.value()));
    }
    return u'[' + pairs.join(QStringLiteral(", ")) + u']';
}

} // namespace

// storedMap() already reads m_defaults while the members are initialised, so m_defaults must stay
// declared before both maps.
TimeTrackerHeaderStore::TimeTrackerHeaderStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_periodDurationMap(storedMap(periodDurationMapKey)),
      m_dayDurationMap(storedMap(dayDurationMapKey)) {
    const auto raw = m_defaults.value<QString>(keyOf(presentationTimeIntervalKey));
    const auto interval = raw ? enumFromRaw<PresentationTimeInterval>(*raw) : std::nullopt;
    m_presentationTimeInterval = interval.value_or(PresentationTimeInterval::semiMonthly);
}

void TimeTrackerHeaderStore::setPresentationTimeInterval(PresentationTimeInterval interval) {
    keepInterval(interval);
    emit changed();
}

void TimeTrackerHeaderStore::setPeriodDurationMap(DurationMap map) {
    keepPeriods(std::move(map));
    emit changed();
}

void TimeTrackerHeaderStore::setDayDurationMap(DurationMap map) {
    keepDays(std::move(map));
    emit changed();
}

void TimeTrackerHeaderStore::setTotals(DurationMap periods, DurationMap days,
                                       std::optional<PresentationTimeInterval> interval) {
    // Everything is in place before the one signal, so a listener never sees new periods beside
    // old days.
    keepPeriods(std::move(periods));
    keepDays(std::move(days));
    if (interval) {
        keepInterval(*interval);
    }
    emit changed();
}

void TimeTrackerHeaderStore::keepInterval(PresentationTimeInterval interval) {
    m_presentationTimeInterval = interval;
    // Stored as the raw value that the constructor turns back into the enum; a raw value it no
    // longer knows would read as semi-monthly.
    m_defaults.setObject(rawValue(interval), keyOf(presentationTimeIntervalKey));
}

void TimeTrackerHeaderStore::keepPeriods(DurationMap map) {
    m_periodDurationMap = std::move(map);
    storeMap(m_periodDurationMap, periodDurationMapKey);
    Logger::log(QStringLiteral("periodDurationMap updated: ") + printed(m_periodDurationMap), Logger::Level::info);
}

void TimeTrackerHeaderStore::keepDays(DurationMap map) {
    m_dayDurationMap = std::move(map);
    storeMap(m_dayDurationMap, dayDurationMapKey);
}

void TimeTrackerHeaderStore::clearPersistedTotals() {
    for (const char *key : {presentationTimeIntervalKey, periodDurationMapKey, dayDurationMapKey}) {
        m_defaults.removeObject(keyOf(key));
    }
}

TimeTrackerHeaderStore::DurationMap TimeTrackerHeaderStore::storedMap(const char *key) const {
    const auto data = m_defaults.dataForKey(keyOf(key));
    if (!data) {
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    // Data that does not parse gives a null document, which is no object either, and so ends here
    // too.
    if (!document.isObject()) {
        return {};
    }
    DurationMap map;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One value that is not a number discards the whole map, also the entries already read, so
        // that no partial totals are shown.
        if (!it.value().isDouble()) {
            return {};
        }
        map.insert(it.key(), it.value().toDouble());
    }
    return map;
}

void TimeTrackerHeaderStore::storeMap(const DurationMap &map, const char *key) {
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Removing the key keeps the next start from showing older totals as if they were the
        // latest; the map in memory stays as assigned.
        if (!std::isfinite(it.value())) {
            m_defaults.removeObject(keyOf(key));
            return;
        }
        object.insert(it.key(), it.value());
    }
    m_defaults.setObject(jsonData(object), keyOf(key));
}

} // namespace hv
