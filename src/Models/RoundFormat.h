#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// The workspace's rounding mode, kept beside its rounding minutes; the client computes nothing with it.
enum class RoundFormat { roundToNearest, roundUpTo, roundDownTo };

template <> struct RawValues<RoundFormat> {
    static constexpr std::array cases{
        std::pair{RoundFormat::roundToNearest, "Round to nearest"},
        std::pair{RoundFormat::roundUpTo, "Round up to"},
        std::pair{RoundFormat::roundDownTo, "Round down to"},
    };
    static constexpr RoundFormat defaultCase = RoundFormat::roundToNearest;
};

} // namespace hv
