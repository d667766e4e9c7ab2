#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace hv {

// A value made from the input when the input is present, nothing otherwise; `make` is not called for a
// missing input. Store filters and request parameters (URLQueryItem) drop what they get nothing for this way.
template <typename T, typename Make>
auto unwrapping(const std::optional<T> &input, Make &&make)
    -> std::optional<std::remove_cvref_t<std::invoke_result_t<Make, const T &>>> {
    if (!input) {
        return std::nullopt;
    }
    return std::invoke(std::forward<Make>(make), *input);
}

// A value made when the condition holds, nothing otherwise; `make` is called only then.
template <typename Make>
auto makeIf(bool condition, Make &&make) -> std::optional<std::remove_cvref_t<std::invoke_result_t<Make>>> {
    if (!condition) {
        return std::nullopt;
    }
    return std::invoke(std::forward<Make>(make));
}

// The action when the condition holds, nothing otherwise: a view offers only the actions that apply.
inline std::optional<std::function<void()>> actionIf(bool condition, std::function<void()> action) {
    if (!condition) {
        return std::nullopt;
    }
    return action;
}

} // namespace hv
