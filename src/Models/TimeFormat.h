#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace hv {

// The user's clock: 12 or 24 hours.
enum class TimeFormat { hour12, hour24 };

template <> struct RawValues<TimeFormat> {
    static constexpr std::array cases{std::pair{TimeFormat::hour12, "HOUR12"}, std::pair{TimeFormat::hour24, "HOUR24"}};
    static constexpr TimeFormat defaultCase = TimeFormat::hour24;
};

// The pattern in which times of day are shown in fields and typed: "hh:mm a" pads the hour (09:05 AM).
inline QString dateFormat(TimeFormat format) {
    return format == TimeFormat::hour12 ? QStringLiteral("hh:mm a") : QStringLiteral("HH:mm");
}

// The time of day in the zone, for running text: "h:mm a" (9:05 AM, never padded) or "HH:mm".
QString string(TimeFormat format, const QDateTime &from, const QTimeZone &timeZone);

} // namespace hv
