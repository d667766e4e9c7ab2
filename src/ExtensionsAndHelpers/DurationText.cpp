#include "ExtensionsAndHelpers/DurationText.h"

#include "ExtensionsAndHelpers/GeneralHelpers.h"

#include <cmath>
#include <limits>

namespace hv {

QString durationString(double fromHours) {
    // 2^63 is the first value a 64-bit count of hours cannot hold.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(fromHours) || std::fabs(fromHours) >= limit) {
        return QStringLiteral("PT0H0M0.0S");
    }
    const double wholeHours = std::trunc(fromHours);
    const double minutes = (fromHours - wholeHours) * 60;
    const double wholeMinutes = std::trunc(minutes);
    const double seconds = std::round((minutes - wholeMinutes) * 60);
    return QStringLiteral("PT%1H%2M%3S")
        .arg(qint64(wholeHours))
        .arg(qint64(wholeMinutes))
        .arg(QString::number(seconds, 'f', 1));
}

double hours(const QString &fromDurationString) {
    const auto [hours, afterHours] = takeNumber(fromDurationString.mid(2), u'H');
    const auto [minutes, afterMinutes] = takeNumber(afterHours, u'M');
    const double seconds = takeNumber(afterMinutes, u'S').first;
    // Finite parts can still add up beyond any double: no amount, as for a text that does not read.
    const double total = hours + minutes / 60 + seconds / 3600;
    return std::isfinite(total) ? total : 0;
}

} // namespace hv
