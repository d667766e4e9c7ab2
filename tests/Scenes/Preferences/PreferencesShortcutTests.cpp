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

// One key of a keyboard as the X server reports it: its press, with the modifiers held before it, and later its
// release, with those held while it went down.
struct Stroke {
    Qt::Key key;
    quint32 keyCode;
    Qt::KeyboardModifiers before;
    Qt::KeyboardModifiers held;
    const char *text;
};

// The strokes pressed one after another, then let go in the other order.
void type(QWidget *window, const QList<Stroke> &strokes) {
    for (const Stroke &stroke : strokes) {
        pressKey(window, stroke.key, stroke.before, stroke.keyCode, QString::fromLatin1(stroke.text));
    }
    for (auto stroke = strokes.crbegin(); stroke != strokes.crend(); ++stroke) {
        QKeyEvent release(QEvent::KeyRelease, stroke->key, stroke->held, stroke->keyCode, 0, 0,
                          QString::fromLatin1(stroke->text));
        QApplication::sendEvent(window, &release);
    }
}

const Stroke ctrl{Qt::Key_Control, 37, Qt::NoModifier, Qt::ControlModifier, ""};
const Stroke altAfterCtrl{Qt::Key_Alt, 64, Qt::ControlModifier, ctrlAlt, ""};
const Stroke escape{Qt::Key_Escape, 9, Qt::NoModifier, Qt::NoModifier, "\x1b"};

// Held modifiers go on listening; the first other key is the shortcut, with the modifiers held as it went down.
TEST_F(PreferencesShortcuts, ModifiersPressedFirstAreHeldForTheKeyThatFollows) {
    const struct {
        const char *name;
        QList<Stroke> strokes;
        quint32 keyCode;
        const char *text;
        std::uint16_t mask;
    } cases[] = {
        {"Ctrl, Alt, T",
         {ctrl, altAfterCtrl, {Qt::Key_T, tKey, ctrlAlt, ctrlAlt, "\x14"}},
         tKey,
         "Ctrl+Alt+T",
         ctrlAltMask},
        {"Alt, Ctrl, T",
         {{Qt::Key_Alt, 64, Qt::NoModifier, Qt::AltModifier, ""},
          {Qt::Key_Control, 37, Qt::AltModifier, ctrlAlt, ""},
          {Qt::Key_T, tKey, ctrlAlt, ctrlAlt, "\x14"}},
         tKey,
         "Ctrl+Alt+T",
         ctrlAltMask},
        {"Shift, Super, F5",
         {{Qt::Key_Shift, 50, Qt::NoModifier, Qt::ShiftModifier, ""},
          {Qt::Key_Super_L, 133, Qt::ShiftModifier, Qt::ShiftModifier | Qt::MetaModifier, ""},
          {Qt::Key_F5, 71, Qt::ShiftModifier | Qt::MetaModifier, Qt::ShiftModifier | Qt::MetaModifier, ""}},
         71,
         "Super+Shift+F5",
         GlobalHotKey::shiftMask | GlobalHotKey::mod4Mask},
    };
    open();
    switchOn(Shortcut::startStopTimer);
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        button(Shortcut::startStopTimer)->click();
        ASSERT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
        // The modifiers alone: still listening, nothing stored.
        pressKey(preferencesWindow(), row.strokes[0].key, row.strokes[0].before, row.strokes[0].keyCode);
        EXPECT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
        EXPECT_FALSE(stored(Shortcut::startStopTimer));
        type(preferencesWindow(), row.strokes.mid(1));
        EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
        const std::optional<GlobalKeybindPreferences> keybind = stored(Shortcut::startStopTimer);
        ASSERT_TRUE(keybind);
        EXPECT_EQ(keybind->keyCode, row.keyCode);
        EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QString::fromLatin1(row.text));
        ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
        EXPECT_EQ(registered(Shortcut::startStopTimer)->keyCode(), row.keyCode);
        EXPECT_EQ(registered(Shortcut::startStopTimer)->modifiers(), row.mask);
    }
}

// Escape, even after a modifier, ends the recording and gives back the shortcut the row had, registered again;
// a row that had none stays without.
TEST_F(PreferencesShortcuts, EscapeCancelsTheRecordingAndKeepsTheShortcutBefore) {
    open();
    switchOn(Shortcut::showHideApp);
    button(Shortcut::showHideApp)->click();
    type(preferencesWindow(), {escape});
    EXPECT_FALSE(shortcuts().isListening(Shortcut::showHideApp));
    EXPECT_FALSE(stored(Shortcut::showHideApp));
    EXPECT_EQ(button(Shortcut::showHideApp)->text(), QStringLiteral("Set shortcut"));
    EXPECT_EQ(registered(Shortcut::showHideApp), nullptr);

    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    button(Shortcut::startStopTimer)->click();
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
    pressKey(preferencesWindow(), ctrl.key, ctrl.before, ctrl.keyCode);
    type(preferencesWindow(), {escape});
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    const std::optional<GlobalKeybindPreferences> keybind = stored(Shortcut::startStopTimer);
    ASSERT_TRUE(keybind);
    EXPECT_EQ(keybind->keyCode, tKey);
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Ctrl+Alt+T"));
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_EQ(registered(Shortcut::startStopTimer)->modifiers(), ctrlAltMask);
    // The next key press is no recording.
    pressKey(preferencesWindow(), Qt::Key_H, Qt::NoModifier, hKey, QStringLiteral("h"));
    EXPECT_EQ(stored(Shortcut::startStopTimer)->keyCode, tKey);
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
