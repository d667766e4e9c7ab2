#pragma once

#include <QCoroTask>

namespace hv {

// What the foundations ask of the application shell. The shell's application delegate and main window
// controller implement these and install themselves at start-up; until then, and after they uninstall
// themselves, instance() gives nullptr and callers do nothing. Used on the main thread only.

class AppDelegateHooks {
public:
    enum class ActivationPolicy {
        regular,  // a taskbar entry and the main menu
        accessory // only the status item
    };

    virtual ~AppDelegateHooks() = default;

    // Register or drop the global hot key of its preference, from the recorded shortcut.
    virtual void registerShowHideAppHotKey() = 0;
    virtual void registerStartStopTimerHotKey() = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;

    static AppDelegateHooks *instance();
    static void install(AppDelegateHooks *delegate);
    // Removes the delegate only when it is the installed one.
    static void uninstall(AppDelegateHooks *delegate);
};

class MainWindowControllerHooks {
public:
    virtual ~MainWindowControllerHooks() = default;

    // Whether a signed-in session is shown.
    virtual bool isMainState() const = 0;
    // Signs out and shows sign-in; returns at once, the work runs on the main thread afterwards. With
    // deleteLocalData, the session's stored records are deleted too.
    virtual void logOut(bool deleteLocalData) = 0;
    // The same sign-out, completing when its work has finished: the server's tokens deleted, the stored
    // credentials cleared and, with deleteLocalData, the stored records deleted. For callers whose next step
    // must wait for that, as the application reset, which removes the application's folders next.
    virtual QCoro::Task<> logOutAndWait(bool deleteLocalData) = 0;
    // Brings the application icon in line with the timer state.
    virtual void updateAppIcon() = 0;

    static MainWindowControllerHooks *instance();
    static void install(MainWindowControllerHooks *controller);
    // Removes the controller only when it is the installed one.
    static void uninstall(MainWindowControllerHooks *controller);
};

} // namespace hv
