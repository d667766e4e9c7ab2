#pragma once

#include "Models/TimeFormat.h"

namespace hv {

// The width of a time-of-day field: room for 09:05, or for 09:05 PM. The account tab's day start and the
// editor's start and end fields share it.
constexpr int timeFieldWidth(TimeFormat format) {
    return format == TimeFormat::hour12 ? 80 : 58;
}

} // namespace hv
