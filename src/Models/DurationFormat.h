#pragma once

#include "ExtensionsAndHelpers/DurationStatusFormat.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/NumberFormat.h"

#include <QString>

#include <cmath>

namespace hv {

// The longest duration the system accepts: 999 hours.
inline constexpr double maximumDuration = 3'596'400;

// How the workspace shows durations: 01:02:05, 1:03 (started minutes count whole) or 1.03 hours.
enum class DurationFormat { full, compact, decimal };

template <> struct RawValues<DurationFormat> {
    static constexpr std::array cases{
        std::pair{DurationFormat::full, "FULL"},
        std::pair{DurationFormat::compact, "COMPACT"},
        std::pair{DurationFormat::decimal, "DECIMAL"},
    };
    static constexpr DurationFormat defaultCase = DurationFormat::full;
};

// The whole seconds a duration shows as, toward zero: totals add these, so that they agree with their rows.
inline double shownSeconds(double duration) {
    return std::trunc(duration);
}

// The duration in seconds as text; negative durations get a leading "-", hours of 1000 and more and decimal
// hours the separators of the number format.
QString format(DurationFormat format, double duration, NumberFormat numberFormat);
// The status item's text: as `full` or `compact` above, or minutes and seconds within the hour (02:05 for
// 3,725 s) for a break's countdown, whose overrun shows with "-".
QString format(DurationStatusFormat format, double duration, NumberFormat numberFormat);

} // namespace hv
