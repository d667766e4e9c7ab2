#pragma once

#include "Scenes/Preferences/PreferencesShell.h"
#include "Scenes/Settings/SettingsStore.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/_Components/BaseNSViews.h"

#include <memory>

class QWidget;

namespace hv {

class DataProvider;

// The screens of the preferences and settings as the application makes them, with the application's callbacks.

// The preferences' reach into the application: each callback goes through the application's delegate of the
// moment, and does nothing while there is none.
PreferencesShell applicationPreferencesShell();

// The preferences window of the session, as the application opens it.
std::unique_ptr<BaseNSWindowController> makePreferencesWindow(DataProvider &provider);

// The settings sheet's reach into the main window of the controller, guarded: nothing happens once the controller
// has gone. Empty without a controller.
SettingsStore::Shell settingsShell(MainWindowController *controller);

// The content of the main window's sheet, by the sheet's kind; the root view wraps it in its dialog (the
// parent). Nothing for a kind whose screen is not installed.
QWidget *makeMainWindowSheet(const MainWindowController::Sheet &sheet, QWidget *parent);

} // namespace hv
