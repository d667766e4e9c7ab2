#include "Scenes/Preferences/PreferencesTab.h"

#include "Scenes/Preferences/General/PreferencesGeneralView.h"

namespace hv {

// A tab joins the window with one entry here.
QList<PreferencesTab> preferencesTabs() {
    return {
        {Preferences::general, QStringLiteral("General"), QStringLiteral("gearshape"), false,
         [](DataProvider &provider, GlobalSettings::AppType appType) {
             return new PreferencesGeneralView(provider, appType);
         }},
    };
}

} // namespace hv
