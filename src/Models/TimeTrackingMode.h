#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// A workspace setting: whether entries may be typed in or only tracked with the timer.
enum class TimeTrackingMode { defaultMode, stopwatchOnly };

template <> struct RawValues<TimeTrackingMode> {
    static constexpr std::array cases{std::pair{TimeTrackingMode::defaultMode, "DEFAULT"},
                                      std::pair{TimeTrackingMode::stopwatchOnly, "STOPWATCH_ONLY"}};
    static constexpr TimeTrackingMode defaultCase = TimeTrackingMode::defaultMode;
};

} // namespace hv
