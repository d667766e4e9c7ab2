/*
 * Builds the table of tabs that the window turns into toolbar buttons and pages, pairing each
 * tab's fixed data with a lambda that creates its view later, when the window hands over the
 * provider and edition.
 */
#include "Scenes/Preferences/PreferencesTab.h"

#include "Scenes/Preferences/Account/PreferencesAccountView.h"
#include "Scenes/Preferences/Autotracker/PreferencesAutotrackerView.h"
#include "Scenes/Preferences/General/PreferencesGeneralView.h"
#include "Scenes/Preferences/Timer/PreferencesTimerView.h"

namespace hv {

// A tab joins the window with one entry here.
QList<PreferencesTab> preferencesTabs(const PreferencesShell &shell) {
    // The fourth value is standaloneOnly: being true for Auto Tracker, it makes isPresent() false
    // there when appType is AppStore.
    return {
        {Preferences::general, QStringLiteral("General"), QStringLiteral("gearshape"), false,
         [shell](DataProvider &provider, GlobalSettings::AppType appType) {
             // The shell is captured by copy, since the lambda can run after the reference passed
             // in has ended.
             return new PreferencesGeneralView(provider, shell, appType);
         }},
        {Preferences::timer, QStringLiteral("Timer"), QStringLiteral("timer"), false,
         [](DataProvider &provider, GlobalSettings::AppType appType) {
             return new PreferencesTimerView(provider, appType);
         }},
        {Preferences::autotracker, QStringLiteral("Auto Tracker"),
         QStringLiteral("menubar.dock.rectangle.badge.record"), true,
         [](DataProvider &provider, GlobalSettings::AppType) { return new PreferencesAutotrackerView(provider); }},
        {Preferences::account, QStringLiteral("Account"), QStringLiteral("person.crop.circle"), false,
         [](DataProvider &provider, GlobalSettings::AppType) { return new PreferencesAccountView(provider); }},
    };
}

} // namespace hv
