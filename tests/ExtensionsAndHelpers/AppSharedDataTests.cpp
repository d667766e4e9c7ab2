/*
 * Checks how AppSharedData keeps its preferences: a value is read from UserDefaults once and then
 * held in memory, an assignment writes the store, and for some preferences it also queues an
 * action for the event loop. The fixture clears the store and the held values before each test,
 * and its fake shell logs the actions that reach it once processEvents has run. Store, held
 * values, hooks and desktop appearance are shared by the whole process, so each test must start
 * clean and withdraw its own objects.
 */
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Platform/DesktopAppearance.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using hv::AppSharedData;
using hv::DurationStatusFormat;
using hv::UserDefaults;
using Scheme = hv::DesktopAppearance::ColorScheme;

namespace {

// One row per boolean preference: its store key, its static getter and setter, and what the getter
// gives when the store has no entry.
struct Bool {
    const char *key;
    bool (*read)();
    void (*write)(bool);
    bool whenAbsent;
};

// A boolean preference listed here with its exact key has its default, its single read and its
// writes checked by the loops below.
const QList<Bool> booleans{
    {"ShowHideAppGlobalShortcut", AppSharedData::showHideAppGlobalShortcut, AppSharedData::setShowHideAppGlobalShortcut,
     false},
    {"StartStopTimerGlobalShortcut", AppSharedData::startStopTimerGlobalShortcut,
     AppSharedData::setStartStopTimerGlobalShortcut, false},
    {"shouldPresentInDock", AppSharedData::shouldPresentInDock, AppSharedData::setShouldPresentInDock, true},
    {"changeIconWhenTimerIsRunning", AppSharedData::changeIconWhenTimerIsRunning,
     AppSharedData::setChangeIconWhenTimerIsRunning, false},
    {"IsAutomaticTimeZoneEnabled", AppSharedData::isAutomaticTimeZoneEnabled,
     AppSharedData::setIsAutomaticTimeZoneEnabled, true},
    {"statusBarTimerEnabled", AppSharedData::statusBarTimerEnabled, AppSharedData::setStatusBarTimerEnabled, false},
    {"statusBarProjectEnabled", AppSharedData::statusBarProjectEnabled, AppSharedData::setStatusBarProjectEnabled,
     false},
    {"statusBarProjectColorEnabled", AppSharedData::statusBarProjectColorEnabled,
     AppSharedData::setStatusBarProjectColorEnabled, false},
    {"useSystemThemeEnabled", AppSharedData::useSystemThemeEnabled, AppSharedData::setUseSystemThemeEnabled, true},
    {"darkModeEnabled", AppSharedData::darkModeEnabled, AppSharedData::setDarkModeEnabled, false},
    {"shouldStopTimerWhenSleep", AppSharedData::shouldStopTimerWhenSleep, AppSharedData::setShouldStopTimerWhenSleep,
     false},
    {"shouldStopTimerWhenLock", AppSharedData::shouldStopTimerWhenLock, AppSharedData::setShouldStopTimerWhenLock,
     false},
    {"shouldStopTimerWhenPowerOff", AppSharedData::shouldStopTimerWhenPowerOff,
     AppSharedData::setShouldStopTimerWhenPowerOff, false},
    {"shouldStartTimerOnWakeUp", AppSharedData::shouldStartTimerOnWakeUp, AppSharedData::setShouldStartTimerOnWakeUp,
     false},
    {"shouldStartTimerOnUnlock", AppSharedData::shouldStartTimerOnUnlock, AppSharedData::setShouldStartTimerOnUnlock,
     false},
    {"shouldStartTimerOnAppStart", AppSharedData::shouldStartTimerOnAppStart,
     AppSharedData::setShouldStartTimerOnAppStart, false},
    {"shouldAutoStartApp", AppSharedData::shouldAutoStartApp, AppSharedData::setShouldAutoStartApp, false},
    {"showAppOnTopOfAllWindowses", AppSharedData::showAppOnTopOfAllWindowses,
     AppSharedData::setShowAppOnTopOfAllWindowses, false},
};

// Records each call with what the preferences and the store hold at that moment.
class FakeShell : public hv::AppDelegateHooks, public hv::MainWindowControllerHooks {
public:
    // Logs the held value first and the stored one second, so "showHide 1 1" proves that both were
    // already updated when the action ran, while "1 0" would mean the action came before the
    // write.
    void registerShowHideAppHotKey() override {
        calls << QString("showHide %1 %2")
                     .arg(AppSharedData::showHideAppGlobalShortcut())
                     .arg(stored("ShowHideAppGlobalShortcut"));
    }
    void registerStartStopTimerHotKey() override {
        calls << QString("startStop %1 %2")
                     .arg(AppSharedData::startStopTimerGlobalShortcut())
                     .arg(stored("StartStopTimerGlobalShortcut"));
    }
    void setActivationPolicy(ActivationPolicy policy) override {
        calls << (policy == ActivationPolicy::regular ? "regular" : "accessory");
    }
    bool isMainState() const override { return false; }
    void logOut(bool) override { calls << "logOut"; }
    QCoro::Task<> logOutAndWait(bool) override {
        calls << "logOut";
        co_return;
    }
    void updateAppIcon() override { calls << QString("icon %1").arg(AppSharedData::changeIconWhenTimerIsRunning()); }

    // Reads the store directly, past the value AppSharedData holds. An absent entry counts as
    // false and is logged as 0.
    static int stored(const char *key) { return UserDefaults::shared().optionalBool(key).value_or(false); }

    QStringList calls;
};

class AppSharedDataTest : public ::testing::Test {
protected:
    // The store is emptied before the held values are forgotten, so the next read of a preference
    // finds no entry and falls back to its default. The fixed appearance replaces the real
    // desktop, whose theme would otherwise influence isDarkMode.
    void SetUp() override {
        UserDefaults::shared().removePersistentDomain();
        AppSharedData::forgetValuesForTesting();
        hv::DesktopAppearance::setInstance(&appearance);
    }
    void TearDown() override {
        // Actions still queued run now, against this test's shell, not a later test's.
        QCoreApplication::processEvents();
        // The hooks and the appearance point at members of this fixture, so they must be withdrawn
        // before the fixture is destroyed.
        hv::AppDelegateHooks::uninstall(&shell);
        hv::MainWindowControllerHooks::uninstall(&shell);
        hv::DesktopAppearance::setInstance(nullptr);
    }
    void installShell() {
        hv::AppDelegateHooks::install(&shell);
        hv::MainWindowControllerHooks::install(&shell);
    }
    // Puts chosen raw values into an otherwise empty store. Without the forgetting at the end, a
    // preference read earlier in the test would keep its held value and never see what fill
    // stored.
    static void reset(const std::function<void(UserDefaults &)> &fill) {
        UserDefaults::shared().removePersistentDomain();
        fill(UserDefaults::shared());
        AppSharedData::forgetValuesForTesting();
    }

    FakeShell shell;
    hv::FixedDesktopAppearance appearance;
};

} // namespace

TEST_F(AppSharedDataTest, AnEmptyStoreGivesTheDefaultsAndReadingWritesNothing) {
    for (const Bool &preference : booleans) {
        EXPECT_EQ(preference.read(), preference.whenAbsent) << preference.key;
    }
    EXPECT_EQ(AppSharedData::statusBarTimeFormat(), DurationStatusFormat::full);
    EXPECT_FALSE(AppSharedData::isDarkMode());
    // Reading a default must leave no trace, neither a file nor an entry, so an unset preference
    // stays distinguishable from one set to its default.
    EXPECT_FALSE(QFile::exists(UserDefaults::shared().filePath()));
    EXPECT_EQ(UserDefaults::shared().object("statusBarTimeFormat"), std::nullopt);
}

TEST_F(AppSharedDataTest, EachPreferenceReadsItsStoredValueByItsReader) {
    struct Case {
        const char *key;
        QCborValue stored;
        bool (*read)();
        bool expected;
    };
    // The preferences here that default to true accept only a real boolean: "NO" and the number 0
    // are ignored and give true. Those that default to false convert, so "YES" and 1 both give
    // true.
    const QList<Case> cases{
        {"shouldPresentInDock", false, AppSharedData::shouldPresentInDock, false},
        {"shouldPresentInDock", "NO", AppSharedData::shouldPresentInDock, true},
        {"IsAutomaticTimeZoneEnabled", 0, AppSharedData::isAutomaticTimeZoneEnabled, true},
        {"useSystemThemeEnabled", false, AppSharedData::useSystemThemeEnabled, false},
        {"shouldStopTimerWhenSleep", "YES", AppSharedData::shouldStopTimerWhenSleep, true},
        {"statusBarTimerEnabled", 1, AppSharedData::statusBarTimerEnabled, true},
        {"showAppOnTopOfAllWindowses", true, AppSharedData::showAppOnTopOfAllWindowses, true},
    };
    for (const Case &c : cases) {
        reset([&](UserDefaults &store) { store.setObject(c.stored, c.key); });
        EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored.toDiagnosticNotation().toStdString();
    }

    // In this list only the integers 0 and 3 lead away from full. The integer 2, the string "3"
    // and the floating-point 3.0 all give full, so the stored type counts as well as the number.
    const QList<std::pair<QCborValue, DurationStatusFormat>> formats{
        {0, DurationStatusFormat::noHour}, {1, DurationStatusFormat::full},   {3, DurationStatusFormat::compact},
        {2, DurationStatusFormat::full},   {"3", DurationStatusFormat::full}, {3.0, DurationStatusFormat::full}};
    for (const auto &[stored, expected] : formats) {
        reset([&](UserDefaults &store) { store.setObject(stored, "statusBarTimeFormat"); });
        EXPECT_EQ(AppSharedData::statusBarTimeFormat(), expected) << stored.toDiagnosticNotation().toStdString();
    }
}

TEST_F(AppSharedDataTest, APreferenceIsReadOnceAndEveryAssignmentWritesTheStore) {
    for (const Bool &preference : booleans) {
        SCOPED_TRACE(preference.key);
        const bool first = preference.read();
        // Changes the store behind AppSharedData's back. The preference has just been read, so it
        // must keep the held value: for shouldPresentInDock first is true, the store now says
        // false, and the next read still gives true.
        UserDefaults::shared().setBool(!first, preference.key);
        EXPECT_EQ(preference.read(), first);

        // Removes the entry so that assigning the value already held can be told from doing
        // nothing: only a real write brings the entry back.
        UserDefaults::shared().removeObject(preference.key);
        preference.write(first);
        EXPECT_EQ(UserDefaults::shared().object(preference.key), QCborValue(first));
        preference.write(!first);
        EXPECT_EQ(preference.read(), !first);
        // Flushes to disk, because the check below opens a second UserDefaults on the same file
        // and has to find the value there.
        UserDefaults::shared().synchronize();
        EXPECT_EQ(UserDefaults(UserDefaults::shared().filePath()).optionalBool(preference.key), !first);
    }

    AppSharedData::setStatusBarTimeFormat(DurationStatusFormat::compact);
    EXPECT_EQ(UserDefaults::shared().object("statusBarTimeFormat"), QCborValue(3));
    UserDefaults::shared().setInteger(0, "statusBarTimeFormat");
    EXPECT_EQ(AppSharedData::statusBarTimeFormat(), DurationStatusFormat::compact);
}

TEST_F(AppSharedDataTest, ChangeActionsRunOnTheMainLoopAfterEachAssignment) {
    installShell();
    AppSharedData::setShowHideAppGlobalShortcut(true);
    AppSharedData::setStartStopTimerGlobalShortcut(true);
    AppSharedData::setChangeIconWhenTimerIsRunning(true);
    // Assigning the value it already has acts again; the action reads the value as it is when it runs.
    AppSharedData::setShouldPresentInDock(true);
    AppSharedData::setShouldPresentInDock(true);
    AppSharedData::setShouldPresentInDock(false);
    AppSharedData::setDarkModeEnabled(true);
    EXPECT_TRUE(shell.calls.isEmpty());

    QCoreApplication::processEvents();
    // Six calls for seven assignments, since darkModeEnabled adds none. The three dock entries are
    // all accessory although two assignments passed true, because the value was false by the time
    // the actions ran.
    EXPECT_EQ(shell.calls,
              QStringList({"showHide 1 1", "startStop 1 1", "icon 1", "accessory", "accessory", "accessory"}));

    shell.calls.clear();
    AppSharedData::setShouldPresentInDock(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.calls, QStringList({"regular"}));
}

TEST_F(AppSharedDataTest, WithoutAShellAnAssignmentOnlyStoresTheValue) {
    FakeShell other;
    hv::AppDelegateHooks::install(&other);
    hv::AppDelegateHooks::uninstall(&shell); // not the installed one: harmless
    EXPECT_EQ(hv::AppDelegateHooks::instance(), &other);
    hv::AppDelegateHooks::uninstall(&other);
    EXPECT_EQ(hv::AppDelegateHooks::instance(), nullptr);
    EXPECT_EQ(hv::MainWindowControllerHooks::instance(), nullptr);

    // All three are queued while no shell is installed; the hook is looked up when an action runs,
    // not when the value is assigned.
    AppSharedData::setChangeIconWhenTimerIsRunning(true);
    AppSharedData::setShowHideAppGlobalShortcut(true);
    AppSharedData::setShouldPresentInDock(false);
    // A shell that arrives before the queued actions run receives them.
    installShell();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.calls, QStringList({"icon 1", "showHide 1 1", "accessory"}));

    hv::AppDelegateHooks::uninstall(&shell);
    hv::MainWindowControllerHooks::uninstall(&shell);
    shell.calls.clear();
    AppSharedData::setChangeIconWhenTimerIsRunning(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_EQ(UserDefaults::shared().optionalBool("changeIconWhenTimerIsRunning"), false);
    EXPECT_TRUE(other.calls.isEmpty());
}

TEST_F(AppSharedDataTest, DarkModeFollowsTheDesktopOnlyWhileTheSystemThemeIsUsed) {
    struct Case {
        bool useSystemTheme;
        Scheme desktop;
        bool darkModeEnabled;
        bool expected;
    };
    // With the system theme in use only preferDark gives dark, and darkModeEnabled has no say:
    // noPreference with darkModeEnabled true is light. With it off the desktop has no say, so
    // preferDark with darkModeEnabled false is light.
    const QList<Case> cases{
        {true, Scheme::preferDark, false, true},   {true, Scheme::preferDark, true, true},
        {true, Scheme::noPreference, true, false}, {true, Scheme::preferLight, true, false},
        {false, Scheme::preferDark, false, false}, {false, Scheme::noPreference, true, true},
    };
    for (const Case &c : cases) {
        AppSharedData::setUseSystemThemeEnabled(c.useSystemTheme);
        AppSharedData::setDarkModeEnabled(c.darkModeEnabled);
        appearance.setColorScheme(c.desktop);
        EXPECT_EQ(AppSharedData::isDarkMode(), c.expected)
            << c.useSystemTheme << " " << int(c.desktop) << " " << c.darkModeEnabled;
    }
}
