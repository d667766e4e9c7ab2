/*
 * Holds the application's preferences in memory for the whole process, in front of the user
 * defaults. A getter reads the defaults at its first call and answers from memory afterwards; a
 * setter updates memory first, queues the preference's change action if it has one, and then
 * writes the defaults. The Boolean preferences share read() and write(), driven by a table that
 * gives each its key, its reading rule and its action. The status bar's time format is an integer
 * and follows the same pattern by itself. One mutex guards all values in memory, so the getters
 * and setters share it across threads.
 */
#include "ExtensionsAndHelpers/AppSharedData.h"

#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Platform/DesktopAppearance.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <array>
#include <mutex>
#include <optional>

namespace hv {

namespace {

// The position of each enumerator is its index in both definitions and Values::booleans.
// shouldPresentInDock is 2, for example, and so belongs to the third row of the table; a new
// preference must go to the same place in both lists.
enum class Preference {
    showHideAppGlobalShortcut,
    startStopTimerGlobalShortcut,
    shouldPresentInDock,
    changeIconWhenTimerIsRunning,
    isAutomaticTimeZoneEnabled,
    statusBarTimerEnabled,
    statusBarProjectEnabled,
    statusBarProjectColorEnabled,
    useSystemThemeEnabled,
    darkModeEnabled,
    shouldStopTimerWhenSleep,
    shouldStopTimerWhenLock,
    shouldStopTimerWhenPowerOff,
    shouldStartTimerOnWakeUp,
    shouldStartTimerOnUnlock,
    shouldStartTimerOnAppStart,
    shouldAutoStartApp,
    showAppOnTopOfAllWindowses,
};

// Counts from the last enumerator, 17 + 1 = 18. An enumerator added after it must take its place
// here, or its index would lie outside the arrays.
constexpr std::size_t preferenceCount = std::size_t(Preference::showAppOnTopOfAllWindowses) + 1;

// How a stored value becomes a Boolean, and with it the preference's default: false for the first
// rule, true for the second.
enum class Reader {
    boolForKey,       // false when absent; texts such as "YES" count
    trueUnlessStored, // the stored Boolean, true when absent or of another kind
};

using ChangeAction = void (*)();

void registerShowHideAppHotKey() {
    if (AppDelegateHooks *delegate = AppDelegateHooks::instance()) {
        delegate->registerShowHideAppHotKey();
    }
}

void registerStartStopTimerHotKey() {
    if (AppDelegateHooks *delegate = AppDelegateHooks::instance()) {
        delegate->registerStartStopTimerHotKey();
    }
}

// Reads the preference when the action runs, not when it was queued, so after two quick changes
// both actions apply the latest value.
void applyActivationPolicy() {
    if (AppDelegateHooks *delegate = AppDelegateHooks::instance()) {
        delegate->setActivationPolicy(AppSharedData::shouldPresentInDock()
                                          ? AppDelegateHooks::ActivationPolicy::regular
                                          : AppDelegateHooks::ActivationPolicy::accessory);
    }
}

void updateAppIcon() {
    if (MainWindowControllerHooks *controller = MainWindowControllerHooks::instance()) {
        controller->updateAppIcon();
    }
}

// A null changeAction means that a change has no effect beyond the stored value and the one in
// memory.
struct Definition {
    const char *key;
    Reader reader;
    ChangeAction changeAction;
};

// The rows follow the order of Preference. The keys are what users' stored settings are found
// under, and some differ from the enumerator in their first letter ("ShowHideAppGlobalShortcut",
// "IsAutomaticTimeZoneEnabled"); changing one would lose the stored choice. A row left out at the
// end would still compile, with a null key.
constexpr std::array<Definition, preferenceCount> definitions{{
    {"ShowHideAppGlobalShortcut", Reader::boolForKey, registerShowHideAppHotKey},
    {"StartStopTimerGlobalShortcut", Reader::boolForKey, registerStartStopTimerHotKey},
    {"shouldPresentInDock", Reader::trueUnlessStored, applyActivationPolicy},
    {"changeIconWhenTimerIsRunning", Reader::boolForKey, updateAppIcon},
    {"IsAutomaticTimeZoneEnabled", Reader::trueUnlessStored, nullptr},
    {"statusBarTimerEnabled", Reader::boolForKey, nullptr},
    {"statusBarProjectEnabled", Reader::boolForKey, nullptr},
    {"statusBarProjectColorEnabled", Reader::boolForKey, nullptr},
    {"useSystemThemeEnabled", Reader::trueUnlessStored, nullptr},
    {"darkModeEnabled", Reader::boolForKey, nullptr},
    {"shouldStopTimerWhenSleep", Reader::boolForKey, nullptr},
    {"shouldStopTimerWhenLock", Reader::boolForKey, nullptr},
    {"shouldStopTimerWhenPowerOff", Reader::boolForKey, nullptr},
    {"shouldStartTimerOnWakeUp", Reader::boolForKey, nullptr},
    {"shouldStartTimerOnUnlock", Reader::boolForKey, nullptr},
    {"shouldStartTimerOnAppStart", Reader::boolForKey, nullptr},
    {"shouldAutoStartApp", Reader::boolForKey, nullptr},
    {"showAppOnTopOfAllWindowses", Reader::boolForKey, nullptr},
}};

// Kept out of the table because its value is an integer, not a Boolean.
const QString statusBarTimeFormatKey = QStringLiteral("statusBarTimeFormat");

// An empty optional means not yet read from the defaults, which differs from a value of false.
struct Values {
    std::mutex mutex;
    std::array<std::optional<bool>, preferenceCount> booleans;
    std::optional<DurationStatusFormat> statusBarTimeFormat;
};

Values &values() {
    // Built at the first call, which the language makes safe across threads, so it does not depend
    // on the order in which static objects are initialised.
    static Values shared;
    return shared;
}

bool readStored(const Definition &definition) {
    const QString key = QString::fromUtf8(definition.key);
    switch (definition.reader) {
    case Reader::boolForKey:
        return UserDefaults::shared().boolForKey(key);
    case Reader::trueUnlessStored:
        return UserDefaults::shared().optionalBool(key).value_or(true);
    }
    // Not reached for either rule; it gives the function a result after the switch.
    return false;
}

bool read(Preference preference) {
    Values &held = values();
    // The lock also covers the first reading of the defaults, so a write() from another thread
    // cannot slip in between and be overwritten by the older stored value. The mutex is not
    // recursive: nothing called from here may come back to read() or write().
    const std::lock_guard lock(held.mutex);
    auto &value = held.booleans[std::size_t(preference)];
    if (!value) {
        value = readStored(definitions[std::size_t(preference)]);
    }
    return *value;
}

// The action runs as a separate event of the main thread, never inside the assignment.
void schedule(ChangeAction action) {
    // Without an application there is no event loop to run the action, and it is dropped, not kept
    // for later.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            application, [action] { action(); }, Qt::QueuedConnection);
    }
}

void write(Preference preference, bool value) {
    {
        Values &held = values();
        const std::lock_guard lock(held.mutex);
        // Set before the action is queued, so an action that reads the preference back, as
        // applyActivationPolicy() does, finds the new value. The lock ends with this block and is
        // not held during the write to the defaults.
        held.booleans[std::size_t(preference)] = value;
    }
    const Definition &definition = definitions[std::size_t(preference)];
    // The old value is not compared, so assigning an equal value queues the action as well.
    if (definition.changeAction) {
        schedule(definition.changeAction);
    }
    UserDefaults::shared().setBool(value, QString::fromUtf8(definition.key));
}

} // namespace

// This and the following Boolean accessors each pass one enumerator to read() or write(). Since a
// value is read from the defaults only once, a later change made directly in the defaults is not
// seen here.
bool AppSharedData::showHideAppGlobalShortcut() {
    return read(Preference::showHideAppGlobalShortcut);
}
void AppSharedData::setShowHideAppGlobalShortcut(bool value) {
    write(Preference::showHideAppGlobalShortcut, value);
}
bool AppSharedData::startStopTimerGlobalShortcut() {
    return read(Preference::startStopTimerGlobalShortcut);
}
void AppSharedData::setStartStopTimerGlobalShortcut(bool value) {
    write(Preference::startStopTimerGlobalShortcut, value);
}
// True until the user's choice is stored, so a first start uses the regular activation policy.
bool AppSharedData::shouldPresentInDock() {
    return read(Preference::shouldPresentInDock);
}
void AppSharedData::setShouldPresentInDock(bool value) {
    write(Preference::shouldPresentInDock, value);
}
bool AppSharedData::changeIconWhenTimerIsRunning() {
    return read(Preference::changeIconWhenTimerIsRunning);
}
// Queues an update of the application's icon, which happens only if a main window controller
// exists by then.
void AppSharedData::setChangeIconWhenTimerIsRunning(bool value) {
    write(Preference::changeIconWhenTimerIsRunning, value);
}
bool AppSharedData::isAutomaticTimeZoneEnabled() {
    return read(Preference::isAutomaticTimeZoneEnabled);
}
void AppSharedData::setIsAutomaticTimeZoneEnabled(bool value) {
    write(Preference::isAutomaticTimeZoneEnabled, value);
}
bool AppSharedData::statusBarTimerEnabled() {
    return read(Preference::statusBarTimerEnabled);
}
void AppSharedData::setStatusBarTimerEnabled(bool value) {
    write(Preference::statusBarTimerEnabled, value);
}
bool AppSharedData::statusBarProjectEnabled() {
    return read(Preference::statusBarProjectEnabled);
}
void AppSharedData::setStatusBarProjectEnabled(bool value) {
    write(Preference::statusBarProjectEnabled, value);
}
bool AppSharedData::statusBarProjectColorEnabled() {
    return read(Preference::statusBarProjectColorEnabled);
}
void AppSharedData::setStatusBarProjectColorEnabled(bool value) {
    write(Preference::statusBarProjectColorEnabled, value);
}
// True when nothing is stored, so the desktop's theme applies until the user chooses otherwise.
bool AppSharedData::useSystemThemeEnabled() {
    return read(Preference::useSystemThemeEnabled);
}
void AppSharedData::setUseSystemThemeEnabled(bool value) {
    write(Preference::useSystemThemeEnabled, value);
}
bool AppSharedData::darkModeEnabled() {
    return read(Preference::darkModeEnabled);
}
void AppSharedData::setDarkModeEnabled(bool value) {
    write(Preference::darkModeEnabled, value);
}
// This and the other timer preferences below are false by default and have no change action: the
// code that handles the event has to ask for the value.
bool AppSharedData::shouldStopTimerWhenSleep() {
    return read(Preference::shouldStopTimerWhenSleep);
}
void AppSharedData::setShouldStopTimerWhenSleep(bool value) {
    write(Preference::shouldStopTimerWhenSleep, value);
}
bool AppSharedData::shouldStopTimerWhenLock() {
    return read(Preference::shouldStopTimerWhenLock);
}
void AppSharedData::setShouldStopTimerWhenLock(bool value) {
    write(Preference::shouldStopTimerWhenLock, value);
}
bool AppSharedData::shouldStopTimerWhenPowerOff() {
    return read(Preference::shouldStopTimerWhenPowerOff);
}
void AppSharedData::setShouldStopTimerWhenPowerOff(bool value) {
    write(Preference::shouldStopTimerWhenPowerOff, value);
}
bool AppSharedData::shouldStartTimerOnWakeUp() {
    return read(Preference::shouldStartTimerOnWakeUp);
}
void AppSharedData::setShouldStartTimerOnWakeUp(bool value) {
    write(Preference::shouldStartTimerOnWakeUp, value);
}
bool AppSharedData::shouldStartTimerOnUnlock() {
    return read(Preference::shouldStartTimerOnUnlock);
}
void AppSharedData::setShouldStartTimerOnUnlock(bool value) {
    write(Preference::shouldStartTimerOnUnlock, value);
}
bool AppSharedData::shouldStartTimerOnAppStart() {
    return read(Preference::shouldStartTimerOnAppStart);
}
void AppSharedData::setShouldStartTimerOnAppStart(bool value) {
    write(Preference::shouldStartTimerOnAppStart, value);
}
bool AppSharedData::shouldAutoStartApp() {
    return read(Preference::shouldAutoStartApp);
}
void AppSharedData::setShouldAutoStartApp(bool value) {
    write(Preference::shouldAutoStartApp, value);
}
// AlertService asks for this each time it opens an alert, so a change applies from the next alert
// on.
bool AppSharedData::showAppOnTopOfAllWindowses() {
    return read(Preference::showAppOnTopOfAllWindowses);
}
void AppSharedData::setShowAppOnTopOfAllWindowses(bool value) {
    write(Preference::showAppOnTopOfAllWindowses, value);
}

DurationStatusFormat AppSharedData::statusBarTimeFormat() {
    Values &held = values();
    const std::lock_guard lock(held.mutex);
    if (!held.statusBarTimeFormat) {
        // Only a stored integer names a format; any other value, or an integer of no format, is the full one.
        const auto raw = UserDefaults::shared().optionalInt(statusBarTimeFormatKey);
        // The fallback is kept in memory only; the defaults stay as they were until a format is
        // set.
        held.statusBarTimeFormat = raw ? enumFromRaw<DurationStatusFormat>(*raw).value_or(DurationStatusFormat::full)
                                       : DurationStatusFormat::full;
    }
    return *held.statusBarTimeFormat;
}

void AppSharedData::setStatusBarTimeFormat(DurationStatusFormat value) {
    {
        Values &held = values();
        const std::lock_guard lock(held.mutex);
        held.statusBarTimeFormat = value;
    }
    // Written as the integer that the getter turns back into a format. No action is queued for a
    // change.
    UserDefaults::shared().setInteger(rawValue(value), statusBarTimeFormatKey);
}

bool AppSharedData::isDarkMode() {
    // The user's own dark mode choice counts only while following the system theme is off; it
    // stays stored meanwhile and applies again afterwards.
    return useSystemThemeEnabled() ? DesktopAppearance::instance().prefersDark() : darkModeEnabled();
}

// Empties the memory but not the defaults, so the next getter reads the stored value anew. No
// change action is queued.
void AppSharedData::forgetValuesForTesting() {
    Values &held = values();
    const std::lock_guard lock(held.mutex);
    held.booleans.fill(std::nullopt);
    held.statusBarTimeFormat.reset();
}

} // namespace hv
