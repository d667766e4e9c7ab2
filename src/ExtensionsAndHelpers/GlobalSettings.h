#pragma once

namespace hv::GlobalSettings {

// The edition being built. The application-store edition offers no automatic tracker and no idle detection.
enum class AppType { Standalone, AppStore };

inline constexpr AppType appType = AppType::Standalone;

} // namespace hv::GlobalSettings
