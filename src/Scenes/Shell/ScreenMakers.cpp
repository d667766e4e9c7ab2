/*
 * Makes the preferences window, the settings' callbacks and the main window's sheets, and ties
 * each to the application. Two ways of reaching it are used: the preferences' callbacks look up
 * the shared delegate at each call, while the settings' callbacks hold a guarded pointer to one
 * controller chosen when the table is made. Sheets are built by visiting the sheet variant, with
 * one overload for each kind.
 */
#include "Scenes/Shell/ScreenMakers.h"

#include "Scenes/Preferences/PreferencesWindowController.h"
#include "Scenes/Settings/FeedbackView.h"
#include "Scenes/Settings/SheetDismissalLock.h"
#include "Scenes/Settings/SurveyView.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"

namespace hv {

namespace {

AppDelegate::GlobalShortcut delegateShortcut(PreferencesShell::GlobalShortcut shortcut) {
    return shortcut == PreferencesShell::GlobalShortcut::startStopTimer ? AppDelegate::GlobalShortcut::startStopTimer
                                                                        : AppDelegate::GlobalShortcut::showHideApp;
}

// Visitor over the sheet kinds. The parent may be null; it is passed on to the view, which then
// belongs to it in the usual Qt way.
struct SheetContent {
    QWidget *parent;

    QWidget *operator()(const SurveySheet &sheet) const {
        // The survey view takes the provider by reference, so a sheet without one yields no
        // content, and this must be checked before the parent is touched. The feedback form below
        // takes the pointer as it is.
        if (!sheet.provider) {
            return nullptr;
        }
        if (parent) {
            SheetDismissalLock::install(parent);
        }
        return new SurveyView(*sheet.provider, sheet.survey, sheet.onDismiss, parent);
    }
    // The form takes its dialog's Escape and close as its own Cancel.
    QWidget *operator()(const FeedbackSheet &sheet) const {
        return new FeedbackView(sheet.provider, sheet.onDismiss, parent);
    }
};

// A free coroutine rather than a capturing lambda: the guarded pointer is a by-value parameter and
// so lives in the coroutine's own frame, whatever becomes of the table that started it. With the
// controller gone, the task simply finishes.
QCoro::Task<> showSurveyIfNeeded(QPointer<MainWindowController> controller) {
    if (controller) {
        co_await controller->showSurveyIfNeeded();
    }
}

} // namespace

PreferencesShell applicationPreferencesShell() {
    return {
        .canServeGlobalShortcuts =
            [] {
                AppDelegate *delegate = AppDelegate::shared();
                // Without a delegate the answer is yes; only a delegate can say that shortcuts are
                // not served.
                return !delegate || delegate->canServeGlobalShortcuts();
            },
        .watchGlobalShortcutsAvailability =
            [](QObject *receiver, std::function<void()> changed) {
                if (AppDelegate *delegate = AppDelegate::shared()) {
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
                // Both are needed: the delegate can exist while it has no window controller, and
                // then the call has no effect.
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

SettingsStore::Shell settingsShell(MainWindowController *controller) {
    if (!controller) {
        return {};
    }
    // Each callback copies this pointer, which turns null when the controller is destroyed, so the
    // table may outlive the controller.
    const QPointer<MainWindowController> guarded(controller);
    return {
        .openPreferences =
            [guarded](Preferences tab) {
                if (guarded) {
                    guarded->openPreferences(tab);
                }
            },
        .showFeedback =
            [guarded] {
                if (guarded) {
                    guarded->showFeedback();
                }
            },
        .confirmLogOut =
            [guarded](std::function<void()> then) {
                if (guarded) {
                    // The continuation is handed over to the controller; if that has gone, it is
                    // dropped without being called.
                    guarded->confirmLogOut(std::move(then));
                }
            },
        .logOut =
            [guarded](bool clearLocalData, std::optional<AuthCoordinator::Redirect> redirect) {
                if (guarded) {
                    guarded->logOut(nullptr, clearLocalData, std::move(redirect));
                }
            },
        .showSurveyIfNeeded = [guarded] { return showSurveyIfNeeded(guarded); },
    };
}

// The visit compiles only while SheetContent accepts each kind in the variant, so a new kind needs
// an overload there. The result may be null, as for a survey without a provider.
QWidget *makeMainWindowSheet(const MainWindowController::Sheet &sheet, QWidget *parent) {
    return std::visit(SheetContent{parent}, sheet);
}

} // namespace hv
