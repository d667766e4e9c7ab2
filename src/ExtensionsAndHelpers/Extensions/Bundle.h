#pragma once

#include <QString>

namespace hv {

// The application's identifier, "norvo.HourvaneDesktop" unless the build sets another.
QString appIdentifier();
// The version the user sees, "1.2.3".
QString appVersion();
// The build number beside the version.
QString buildNumber();

} // namespace hv
