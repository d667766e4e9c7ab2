#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QString>

namespace hv {

// The ways a detected idle span can be handled.
enum class IdleTimeMode { ask, keep, deduct, separate };

template <> struct RawValues<IdleTimeMode> {
    static constexpr std::array cases{std::pair{IdleTimeMode::ask, 0}, std::pair{IdleTimeMode::keep, 1},
                                      std::pair{IdleTimeMode::deduct, 2}, std::pair{IdleTimeMode::separate, 3}};
};

// What the user reads for the mode, in their language.
QString label(IdleTimeMode mode);

} // namespace hv
