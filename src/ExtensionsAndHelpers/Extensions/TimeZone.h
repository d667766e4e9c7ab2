#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace hv {

struct TimeZone {
    // The zone with the identifier "UTC", made once and shared.
    static const QTimeZone &utc();
    // The system's time zone as it is now: TZ, else the system setting, read again at every call.
    static QTimeZone current();
    // The zone with the identifier, else the current one.
    static QTimeZone named(const std::optional<QString> &identifier);
};

// Whether both zones are the same number of seconds away from GMT at that moment, daylight saving included.
bool hasSameOffset(const QTimeZone &zone, const QTimeZone &as, const QDateTime &at);

} // namespace hv
