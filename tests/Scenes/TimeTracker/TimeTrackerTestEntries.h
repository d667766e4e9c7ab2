#pragma once

#include "Models/TimeEntry.h"

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace hv::test {

// A wall-clock time in a zone (Berlin unless given), as an instant.
inline QDateTime wallClock(const char *text, const char *zone = "Europe/Berlin") {
    const QDateTime wall = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm");
    return QDateTime(wall.date(), wall.time(), QTimeZone(zone)).toUTC();
}

// An entry of `minutes` (running without them), started at a wall-clock time of the zone it was tracked in.
inline TimeEntry trackedEntry(const char *id, const char *start, std::optional<int> minutes = 30,
                              const char *zone = "Europe/Berlin") {
    TimeEntry made;
    made.id = QString::fromLatin1(id);
    made.start = wallClock(start, zone);
    if (minutes) {
        made.end = made.start.addSecs(qint64(*minutes) * 60);
    }
    made.timeZone = QTimeZone(zone);
    made.description = QStringLiteral("Work");
    return made;
}

} // namespace hv::test
