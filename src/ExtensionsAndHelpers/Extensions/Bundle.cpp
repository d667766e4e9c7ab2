/*
 * Hands out the identifier, version and build number compiled in through BuildInfo, each decoded
 * from UTF-8.
 */
#include "ExtensionsAndHelpers/Extensions/Bundle.h"

#include "BuildInfo.h"

namespace hv {

QString appIdentifier() {
    return QString::fromUtf8(BuildInfo::bundleIdentifier);
}

QString appVersion() {
    return QString::fromUtf8(BuildInfo::version);
}

QString buildNumber() {
    return QString::fromUtf8(BuildInfo::buildNumber);
}

} // namespace hv
