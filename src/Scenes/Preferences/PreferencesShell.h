#pragma once

#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"
#include "Platform/LoginItem.h"

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace hv {

// What the preferences reach of the running application, given by whoever makes the window. A callback left
// empty is an application without that part: its step is skipped, and the global shortcuts count as served.
struct PreferencesShell {
    enum class GlobalShortcut { startStopTimer, showHideApp };

    // Whether the desktop session can serve a global shortcut at all.
    std::function<bool()> canServeGlobalShortcuts;
    // Calls changed whenever canServeGlobalShortcuts() may answer otherwise, for as long as receiver lives.
    std::function<void(QObject *receiver, std::function<void()> changed)> watchGlobalShortcutsAvailability;
    std::function<void(GlobalShortcut shortcut)> releaseHotKey;
    std::function<void(GlobalShortcut shortcut, const GlobalKeybindPreferences &keybind)> registerHotKey;
    // The main window, to bring back in front; none while there is none.
    std::function<QWidget *()> mainWindow;
    std::function<void(bool on)> setMainWindowAlwaysOnTop;
    // Registers or removes the entry that starts the application at login; the failure when it could not.
    std::function<std::optional<LoginItem::Failure>(bool enabled)> setLoginItemEnabled;
};

} // namespace hv
