#include "PreferencesTestSupport.h"

#include "Platform/X11TestSupport.h"
#include "TestPaths.h"

namespace hv::test {
namespace {

constexpr quint32 tKey = 28; // "t" on the usual layouts
constexpr quint32 hKey = 43; // "h"
const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr std::uint16_t ctrlAltMask = GlobalHotKey::controlMask | GlobalHotKey::mod1Mask;

class PreferencesShortcuts : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        launch();
    }

    QPushButton *button(Shortcut shortcut) const { return shortcuts().recorderButton(shortcut); }
    std::optional<GlobalKeybindPreferences> stored(Shortcut shortcut) const {
        return shortcut == Shortcut::startStopTimer ? UserDefaults::shared().startStopTimerGlobalShortcutKeybind()
                                                    : UserDefaults::shared().showHideAppGlobalShortcutKeybind();
    }
    GlobalHotKey *registered(Shortcut shortcut) const {
        return shortcut == Shortcut::startStopTimer ? delegate->startStopTimerHotkey() : delegate->showHideAppHotkey();
    }
    void switchOn(Shortcut shortcut, bool on = true) {
        QAbstractButton *toggle = shortcuts().toggle(shortcut);
        if (toggle->isChecked() != on) {
            toggle->click();
        }
        settle(20);
    }
    // Switched on, the button pressed, the keys pressed in the window.
    void record(Shortcut shortcut, Qt::Key key, quint32 keyCode) {
        switchOn(shortcut);
        button(shortcut)->click();
        ASSERT_TRUE(shortcuts().isListening(shortcut));
        pressKey(preferencesWindow(), key, ctrlAlt, keyCode);
    }
};

TEST_F(PreferencesShortcuts, AFreshInstallHasBothRowsOffAndUnset) {
    open();
    for (const Shortcut shortcut : {Shortcut::startStopTimer, Shortcut::showHideApp}) {
        EXPECT_FALSE(shortcuts().toggle(shortcut)->isChecked());
        EXPECT_FALSE(button(shortcut)->isEnabled());
        EXPECT_EQ(button(shortcut)->text(), QStringLiteral("Set shortcut"));
    }
}

TEST_F(PreferencesShortcuts, ARecordedShortcutIsStoredShownRegisteredAndActs) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    const std::optional<GlobalKeybindPreferences> keybind = stored(Shortcut::startStopTimer);
    ASSERT_TRUE(keybind);
    EXPECT_TRUE(keybind->control && keybind->option && !keybind->command && !keybind->shift);
    EXPECT_EQ(keybind->carbonFlags, 6144u);
    EXPECT_EQ(keybind->characters, QStringLiteral("t"));
    EXPECT_EQ(keybind->keyCode, tKey);
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Ctrl+Alt+T"));
    ASSERT_FALSE(hotKeyRequests.isEmpty());
    EXPECT_EQ(hotKeyRequests.last(), (std::pair<std::uint32_t, std::uint16_t>{tKey, ctrlAltMask}));

    int starts = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::startTimerClicked,
                                                    [&](const Notification &) { ++starts; });
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    registered(Shortcut::startStopTimer)->keyPressed(tKey, ctrlAltMask);
    EXPECT_EQ(starts, 1);

    // A plain letter is a shortcut too; the show/hide one hides the application and shows it again.
    switchOn(Shortcut::showHideApp);
    button(Shortcut::showHideApp)->click();
    pressKey(preferencesWindow(), Qt::Key_H, Qt::NoModifier, hKey, QStringLiteral("h"));
    EXPECT_EQ(button(Shortcut::showHideApp)->text(), QStringLiteral("H"));
    GlobalHotKey *showHide = registered(Shortcut::showHideApp);
    ASSERT_NE(showHide, nullptr);
    EXPECT_EQ(showHide->modifiers(), 0);
    showHide->keyPressed(hKey, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    showHide->keyPressed(hKey, 0);
    EXPECT_TRUE(delegate->window()->isVisible());
}

// Pressing the button forgets the shortcut at once; pressing it again without typing leaves none.
TEST_F(PreferencesShortcuts, CancellingARecordingClearsTheShortcut) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    button(Shortcut::startStopTimer)->click();
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_FALSE(stored(Shortcut::startStopTimer));
    button(Shortcut::startStopTimer)->click();
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Set shortcut"));
    // The next start registers nothing either.
    delegate->setupStartStopTimerHotkey();
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
}

TEST_F(PreferencesShortcuts, AModifierAloneEndsTheRecordingWithoutAShortcut) {
    open();
    switchOn(Shortcut::startStopTimer);
    button(Shortcut::startStopTimer)->click();
    const qsizetype requests = hotKeyRequests.size();
    pressKey(preferencesWindow(), Qt::Key_Shift, Qt::ShiftModifier, 50);
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    EXPECT_FALSE(stored(Shortcut::startStopTimer));
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Set shortcut"));
    EXPECT_EQ(hotKeyRequests.size(), requests);
}

TEST_F(PreferencesShortcuts, BothRowsListeningTheStartStopRowTakesTheFirstKey) {
    open();
    switchOn(Shortcut::startStopTimer);
    switchOn(Shortcut::showHideApp);
    button(Shortcut::showHideApp)->click();
    button(Shortcut::startStopTimer)->click();
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    EXPECT_EQ(stored(Shortcut::startStopTimer)->keyCode, tKey);
    EXPECT_TRUE(shortcuts().isListening(Shortcut::showHideApp));
    EXPECT_FALSE(stored(Shortcut::showHideApp));
    pressKey(preferencesWindow(), Qt::Key_H, ctrlAlt, hKey);
    EXPECT_EQ(stored(Shortcut::showHideApp)->keyCode, hKey);
    EXPECT_FALSE(shortcuts().isListening(Shortcut::showHideApp));
}

TEST_F(PreferencesShortcuts, KeysPressedOnAnotherTabAreNotRecorded) {
    open();
    switchOn(Shortcut::startStopTimer);
    button(Shortcut::startStopTimer)->click();
    preferences->viewController()->selectTab(Preferences::timer);
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    EXPECT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
    EXPECT_FALSE(stored(Shortcut::startStopTimer));
}

TEST_F(PreferencesShortcuts, TheSwitchOffKeepsTheShortcutAndOnBringsItBack) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    switchOn(Shortcut::startStopTimer, false);
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_FALSE(button(Shortcut::startStopTimer)->isEnabled());
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Ctrl+Alt+T"));
    EXPECT_TRUE(stored(Shortcut::startStopTimer));
    switchOn(Shortcut::startStopTimer);
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_EQ(registered(Shortcut::startStopTimer)->keyCode(), tKey);
    EXPECT_EQ(registered(Shortcut::startStopTimer)->modifiers(), ctrlAltMask);
}

// A recording that ends after its switch went off is kept, but no shortcut acts while the switch reads off.
TEST_F(PreferencesShortcuts, ARecordingFinishedWithTheSwitchOffRegistersOnlyOnceSwitchedOn) {
    open();
    switchOn(Shortcut::startStopTimer);
    button(Shortcut::startStopTimer)->click();
    switchOn(Shortcut::startStopTimer, false);
    const qsizetype requests = hotKeyRequests.size();
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    settle(20);
    EXPECT_TRUE(stored(Shortcut::startStopTimer));
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Ctrl+Alt+T"));
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_EQ(hotKeyRequests.size(), requests);
    switchOn(Shortcut::startStopTimer);
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_EQ(registered(Shortcut::startStopTimer)->keyCode(), tKey);
}

} // namespace
} // namespace hv::test

namespace hv::test {
namespace {

TEST(PreferencesShortcutGrab, ARecordedShortcutIsGrabbedActsFromAnotherClientAndIsFreedWhenOff) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    QProcess probe;
    // The D-Bus library's buffers that Qt's X11 platform leaves are not ours.
    QProcessEnvironment environment = server.clientEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_PREFERENCES_SHORTCUT_PROBE), QStringList());
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "grabbed=1 starts=1 released=1 text=Ctrl+Alt+T")
        << probe.readAllStandardError().toStdString();
}

} // namespace
} // namespace hv::test
