/*
 * Translates the shared dark-mode state into an appearance, asked afresh at each call.
 */
#include "ExtensionsAndHelpers/Extensions/Appearance.h"

#include "ExtensionsAndHelpers/AppSharedData.h"

namespace hv {

Appearance forCurrentTheme() {
    return AppSharedData::isDarkMode() ? Appearance::dark : Appearance::light;
}

} // namespace hv
