/*
 * Writes durations given in seconds as text. The sign is split off first and the digits come from
 * the magnitude, so division and remainder never see a negative number. The status formats reuse
 * the workspace formats except for the one without hours.
 */
#include "Models/DurationFormat.h"

#include <cmath>
#include <limits>

namespace hv {

namespace {
// The magnitude in whole seconds, truncated toward zero. Durations are differences of dates; a value outside
// what 64 bits hold (or not a number) is clamped rather than left to undefined conversion.
qint64 wholeSeconds(double duration) {
    const double magnitude = std::fabs(std::trunc(duration));
    // The negated comparison is also true for NaN, which a plain >= test would let through. The
    // limit stays far enough below the 64-bit maximum for compact to add 59.
    if (!(magnitude < 9.2e18)) {
        return std::isnan(duration) ? 0 : qint64(9.2e18);
    }
    return qint64(magnitude);
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString hoursText(qint64 hours, NumberFormat numberFormat, bool padded) {
    // Only from 1000 on is there a group to separate; padding matters just below 10.
    if (hours >= 1000) {
        return formatInteger(numberFormat, hours);
    }
    return padded ? twoDigits(hours) : QString::number(hours);
}
} // namespace

QString format(DurationFormat format, double duration, NumberFormat numberFormat) {
    const QString sign = duration < 0 ? QStringLiteral("-") : QString();
    switch (format) {
    case DurationFormat::full: {
        const qint64 n = wholeSeconds(duration);
        return sign + hoursText(n / 3600, numberFormat, true) + u':' + twoDigits(n % 3600 / 60) + u':' +
               twoDigits(n % 60);
    }
    case DurationFormat::compact: {
        // Adding 59 rounds a started minute up: 3,601 s becomes 3,660 and shows as 1:01, while
        // 3,600 s becomes 3,659 and stays 1:00.
        const qint64 r = wholeSeconds(duration) + 59;
        return sign + hoursText(r / 3600, numberFormat, false) + u':' + twoDigits(r % 3600 / 60);
    }
    case DurationFormat::decimal:
        // The parameter named format hides the functions of that name, hence the qualified call.
        // Fractions of a second count here, unlike in the other formats.
        return sign + hv::format(numberFormat, std::fabs(duration) / 3600.0);
    }
    return QString();
}

QString format(DurationStatusFormat format, double duration, NumberFormat numberFormat) {
    switch (format) {
    case DurationStatusFormat::full:
        return hv::format(DurationFormat::full, duration, numberFormat);
    case DurationStatusFormat::compact:
        return hv::format(DurationFormat::compact, duration, numberFormat);
    case DurationStatusFormat::noHour: {
        const qint64 n = wholeSeconds(duration);
        return (duration < 0 ? QStringLiteral("-") : QString()) + twoDigits(n % 3600 / 60) + u':' + twoDigits(n % 60);
    }
    }
    return QString();
}

} // namespace hv
