#pragma once

#include <algorithm>

namespace hv {

// The value kept inside the closed range from `lower` to `upper`.
template <typename T> T clamped(const T &value, const T &lower, const T &upper) {
    return std::min(std::max(value, lower), upper);
}

} // namespace hv
