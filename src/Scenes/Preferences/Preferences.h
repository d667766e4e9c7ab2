#pragma once

namespace hv {

// The tabs of the preferences window, in their order; the value is the tab's position when every tab is there.
enum class Preferences { general = 0, timer = 1, autotracker = 2, account = 3 };

constexpr int tabIndex(Preferences tab) {
    return int(tab);
}

} // namespace hv
