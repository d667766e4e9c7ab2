#pragma once

namespace hv {

// Whether the running version should be updated: the outcome of the version check, which the shell makes and the
// main screen's update banner shows.
enum class AppUpdateType { critical, desirable, notNeeded };

} // namespace hv
