#include "stand-in/StandInModel.h"

#include <QTimeZone>

#include <algorithm>

namespace hv::test {

namespace {
// The start as a clock on the wall where the entry was tracked shows it.
QDateTime wallClockStart(const StoredTimeEntry &entry) {
    const QDateTime local = entry.start.toTimeZone(QTimeZone(entry.timeZone.toUtf8()));
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}
} // namespace

QString StandInModel::newId() {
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
    for (const StoredTimeEntry &entry : entries) {
        if (entry.workspaceId == workspaceId && entry.userId == userId && !entry.deleted) {
            result.append(entry);
        }
    }
    std::stable_sort(result.begin(), result.end(), [byWallClockStart](const auto &a, const auto &b) {
        return byWallClockStart ? wallClockStart(a) > wallClockStart(b) : a.start > b.start;
    });
    return result;
}

bool TimeEntryData::isLocked(const StoredTimeEntry &entry) const {
    const auto lock = lockedBefore.constFind(entry.workspaceId);
    return lock != lockedBefore.cend() && entry.start < *lock;
}

} // namespace hv::test
