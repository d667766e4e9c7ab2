#pragma once

#include "ExtensionsAndHelpers/DurationStatusFormat.h"

namespace hv {

// The application-wide preferences of the preferences window, each under one key of the shared defaults.
// A preference is read from the store on its first use and then answered from memory; every assignment, also
// of the value it already has, writes the store at once. Assigning one of the two global-shortcut switches,
// the taskbar switch or the icon switch also brings the running application in line, on the main thread
// after the assignment has returned; that action reads the preference's value as it is then. Used on the main
// thread; the first read of each preference is safe from any thread.
class AppSharedData {
public:
    AppSharedData() = delete;

    static bool showHideAppGlobalShortcut();
    static void setShowHideAppGlobalShortcut(bool value);
    static bool startStopTimerGlobalShortcut();
    static void setStartStopTimerGlobalShortcut(bool value);
    // Whether the application has a taskbar entry and a main menu, or only its status item.
    static bool shouldPresentInDock();
    static void setShouldPresentInDock(bool value);
    static bool changeIconWhenTimerIsRunning();
    static void setChangeIconWhenTimerIsRunning(bool value);
    static bool isAutomaticTimeZoneEnabled();
    static void setIsAutomaticTimeZoneEnabled(bool value);
    static bool statusBarTimerEnabled();
    static void setStatusBarTimerEnabled(bool value);
    static bool statusBarProjectEnabled();
    static void setStatusBarProjectEnabled(bool value);
    static bool statusBarProjectColorEnabled();
    static void setStatusBarProjectColorEnabled(bool value);
    static DurationStatusFormat statusBarTimeFormat();
    static void setStatusBarTimeFormat(DurationStatusFormat value);
    static bool useSystemThemeEnabled();
    static void setUseSystemThemeEnabled(bool value);
    static bool darkModeEnabled();
    static void setDarkModeEnabled(bool value);
    static bool shouldStopTimerWhenSleep();
    static void setShouldStopTimerWhenSleep(bool value);
    static bool shouldStopTimerWhenLock();
    static void setShouldStopTimerWhenLock(bool value);
    static bool shouldStopTimerWhenPowerOff();
    static void setShouldStopTimerWhenPowerOff(bool value);
    static bool shouldStartTimerOnWakeUp();
    static void setShouldStartTimerOnWakeUp(bool value);
    static bool shouldStartTimerOnUnlock();
    static void setShouldStartTimerOnUnlock(bool value);
    static bool shouldStartTimerOnAppStart();
    static void setShouldStartTimerOnAppStart(bool value);
    static bool shouldAutoStartApp();
    static void setShouldAutoStartApp(bool value);
    static bool showAppOnTopOfAllWindowses();
    static void setShowAppOnTopOfAllWindowses(bool value);

    // The effective theme, read anew each time: the desktop's style while the application follows it, else
    // the user's choice.
    static bool isDarkMode();

    // Forgets what was read, so that the next read of each preference goes to the store again. For tests,
    // which change the store between cases.
    static void forgetValuesForTesting();
};

} // namespace hv
