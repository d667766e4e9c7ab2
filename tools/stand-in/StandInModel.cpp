/*
 * Makes ids and looks up, orders and lock-checks the stored time entries. ordered() does the
 * sorting and caches each result beside the revision of the list it was made from; entriesOf()
 * copies entries out by the positions cached there. Writers go through find(), whose non-const
 * walk moves the revision on, so the next ordered() call sorts again even when nothing was
 * written.
 */
#include "stand-in/StandInModel.h"

#include <QTimeZone>

#include <algorithm>

namespace hv::test {

QString StandInModel::newId() {
    // The serial is raised first and padded to 20 hexadecimal digits: after 9 ids the next ends in
    // 000a.
    return QStringLiteral("65f0%1").arg(++m_serial, 20, 16, QLatin1Char('0'));
}

StoredTimeEntry *TimeEntryData::find(const QString &workspaceId, const QString &id, bool includingDeleted) {
    for (StoredTimeEntry &entry : entries) {
        if (entry.workspaceId == workspaceId && entry.id == id && (includingDeleted || !entry.deleted)) {
            return &entry;
        }
    }
    return nullptr;
}

QList<StoredTimeEntry> TimeEntryData::entriesOf(const QString &workspaceId, const QString &userId,
                                                bool byWallClockStart) const {
    QList<StoredTimeEntry> result;
    for (const qsizetype position : ordered(workspaceId, userId, byWallClockStart).positions) {
        result.append(entries.at(position));
    }
    return result;
}

const TimeEntryData::Ordered &TimeEntryData::ordered(const QString &workspaceId, const QString &userId,
                                                     bool byWallClockStart) const {
    // A new view has revision 0 while the list starts at 1, so it is sorted before its first use.
    Ordered &view = m_ordered[workspaceId + u'\n' + userId + (byWallClockStart ? u'w' : u's')];
    if (view.revision == entries.revision()) {
        return view;
    }
    // Zones are few and costly to make: one of each.
    QHash<QString, QTimeZone> zones;
    struct Sorted {
        qint64 key;
        qsizetype position;
        QDate localDay;
    };
    QList<Sorted> sorted;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const StoredTimeEntry &entry = entries.at(i);
        if (entry.workspaceId != workspaceId || entry.userId != userId || entry.deleted) {
            continue;
        }
        auto zone = zones.find(entry.timeZone);
        if (zone == zones.end()) {
            zone = zones.insert(entry.timeZone, QTimeZone(entry.timeZone.toUtf8()));
        }
        const QDateTime local = entry.start.toTimeZone(*zone);
        // For a start of 10:00 UTC in a zone two hours ahead the wall-clock key is 12:00, which
        // sorts before an 11:00 entry kept in UTC.
        const qint64 key = byWallClockStart
                               ? QDateTime(local.date(), local.time(), QTimeZone::utc()).toMSecsSinceEpoch()
                               : entry.start.toMSecsSinceEpoch();
        sorted.append({key, i, local.date()});
    }
    // Stable: entries that start together keep the order they were added in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted &a, const Sorted &b) { return a.key > b.key; });
    view = Ordered{.revision = entries.revision(), .positions = {}, .keys = {}, .localDays = {}};
    view.positions.reserve(sorted.size());
    view.keys.reserve(sorted.size());
    view.localDays.reserve(sorted.size());
    for (const Sorted &each : std::as_const(sorted)) {
        view.positions.append(each.position);
        view.keys.append(each.key);
        view.localDays.append(each.localDay);
    }
    return view;
}

bool TimeEntryData::isLocked(const StoredTimeEntry &entry) const {
    const auto lock = lockedBefore.constFind(entry.workspaceId);
    // A start exactly at the lock date is not locked, nor is anything in a workspace without one.
    return lock != lockedBefore.cend() && entry.start < *lock;
}

} // namespace hv::test
