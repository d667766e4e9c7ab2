#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <optional>

namespace hv {

// The record, when there is one; otherwise the operation that needed it fails with the given error.
template <typename T> T required(std::optional<T> record, HourvaneError::Kind failure) {
    if (!record) {
        throw HourvaneError(failure);
    }
    return std::move(*record);
}

} // namespace hv
