/*
 * Binds the preferences window to the running application through a table of callbacks. Those
 * written here capture nothing and ask for the delegate again at each call, so the table can be
 * built before the delegate exists and kept after it has gone. The hot key callbacks first
 * translate the preferences' own enum into the delegate's. The window maker passes the table to
 * the tabs and the tabs to a new window controller, which the caller owns.
 */
#include "Scenes/Shell/PreferencesWindowMaker.h"

#include "Scenes/Preferences/PreferencesWindowController.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"

namespace hv {

namespace {

// Two outcomes only: startStopTimer maps to its namesake and whatever else comes in becomes
// showHideApp, so a further shortcut in the enum needs a case of its own here.
AppDelegate::GlobalShortcut delegateShortcut(PreferencesShell::GlobalShortcut shortcut) {
    return shortcut == PreferencesShell::GlobalShortcut::startStopTimer ? AppDelegate::GlobalShortcut::startStopTimer
                                                                        : AppDelegate::GlobalShortcut::showHideApp;
}

} // namespace

PreferencesShell applicationPreferencesShell() {
    return {
        .canServeGlobalShortcuts =
            [] {
                AppDelegate *delegate = AppDelegate::shared();
                return !delegate || delegate->canServeGlobalShortcuts();
            },
        .watchGlobalShortcutsAvailability =
            [](QObject *receiver, std::function<void()> changed) {
                if (AppDelegate *delegate = AppDelegate::shared()) {
                    // The receiver is the connection's context, so Qt drops the connection when
                    // the receiver or the delegate is destroyed. Without a delegate at this moment
                    // nothing is connected, and a later one is not picked up.
                    QObject::connect(delegate, &AppDelegate::globalShortcutsAvailabilityChanged, receiver,
                                     std::move(changed));
                }
            },
        .releaseHotKey =
            [](PreferencesShell::GlobalShortcut shortcut) {
                if (AppDelegate *delegate = AppDelegate::shared()) {
                    delegate->releaseHotKey(delegateShortcut(shortcut));
                }
            },
        .registerHotKey =
            [](PreferencesShell::GlobalShortcut shortcut, const GlobalKeybindPreferences &keybind) {
                if (AppDelegate *delegate = AppDelegate::shared()) {
                    delegate->registerHotKey(delegateShortcut(shortcut), keybind);
                }
            },
        .mainWindow = []() -> QWidget * {
            AppDelegate *delegate = AppDelegate::shared();
            return delegate ? delegate->window() : nullptr;
        },
        .setMainWindowAlwaysOnTop =
            [](bool on) {
                if (AppDelegate *delegate = AppDelegate::shared(); delegate && delegate->windowController()) {
                    delegate->windowController()->setAlwaysOnTop(on);
                }
            },
        .setLoginItemEnabled = &AppDelegate::setLoginItemEnabled,
    };
}

std::unique_ptr<BaseNSWindowController> makePreferencesWindow(DataProvider &provider) {
    return std::make_unique<PreferencesWindowController>(provider, GlobalSettings::appType,
                                                         preferencesTabs(applicationPreferencesShell()));
}

} // namespace hv
