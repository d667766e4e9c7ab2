#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// A workspace setting, also sent with the entry list request: it chooses the order of listed entries.
enum class TimeViewMode { timeSensitiveView, aggregatedTimeView };

template <> struct RawValues<TimeViewMode> {
    static constexpr std::array cases{std::pair{TimeViewMode::timeSensitiveView, "TIME_SENSITIVE_VIEW"},
                                      std::pair{TimeViewMode::aggregatedTimeView, "AGGREGATED_TIME_VIEW"}};
    static constexpr TimeViewMode defaultCase = TimeViewMode::timeSensitiveView;
};

} // namespace hv
