#pragma once

namespace hv {

// Process-wide switches, held in memory only: every start begins with these values.

// When off, the data provider's time-view mode is the time-sensitive view instead of the workspace's setting.
// Nothing turns it off.
inline bool timeViewModeEnabled = true;

// The last state of the developer configuration screen's "Use short token" toggle; nothing else reads it.
inline bool useShortToken = false;

} // namespace hv
