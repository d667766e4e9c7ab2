#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// How the status item writes the running duration; stored in the preferences by its raw value.
enum class DurationStatusFormat { noHour, full, compact };

template <> struct RawValues<DurationStatusFormat> {
    static constexpr std::array cases{std::pair{DurationStatusFormat::noHour, 0},
                                      std::pair{DurationStatusFormat::full, 1},
                                      std::pair{DurationStatusFormat::compact, 3}};
};

} // namespace hv
