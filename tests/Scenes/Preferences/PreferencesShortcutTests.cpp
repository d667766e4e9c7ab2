#include "PreferencesTestSupport.h"

#include "Networking/LogCapture.h"
#include "Platform/GlobalShortcutPortal.h"
#include "Platform/X11TestSupport.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "TestPaths.h"
#include "support/PrivateBus.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTimer>

namespace hv::test {
namespace {

constexpr quint32 tKey = 28; // "t" on the usual layouts
constexpr quint32 hKey = 43; // "h"
const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
// The X11 form of ctrlAlt, with Alt as mod1. Tests send ctrlAlt in the key event and expect this
// mask at the hot key, so the two constants must change together.
constexpr std::uint16_t ctrlAltMask = GlobalHotKey::controlMask | GlobalHotKey::mod1Mask;

// The shared fixture starts the application before the test body runs, so a test only has to open
// the window. The helpers read the state afresh on each call, because a hot key's pointer is gone
// once its shortcut is cleared or its switch goes off.
class PreferencesShortcuts : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        launch();
    }

    QPushButton *button(Shortcut shortcut) const { return shortcuts().recorderButton(shortcut); }
    // Empty when the row has no shortcut. Any shortcut other than startStopTimer is read as the
    // show/hide one, here and in registered(), so a third shortcut would need its own branch in
    // both.
    std::optional<GlobalKeybindPreferences> stored(Shortcut shortcut) const {
        return shortcut == Shortcut::startStopTimer ? UserDefaults::shared().startStopTimerGlobalShortcutKeybind()
                                                    : UserDefaults::shared().showHideAppGlobalShortcutKeybind();
    }
    // Null means that no key acts for the row, whether nothing was recorded, a recording is
    // running or the switch is off.
    GlobalHotKey *registered(Shortcut shortcut) const {
        return shortcut == Shortcut::startStopTimer ? delegate->startStopTimerHotkey() : delegate->showHideAppHotkey();
    }
    void switchOn(Shortcut shortcut, bool on = true) {
        QAbstractButton *toggle = shortcuts().toggle(shortcut);
        // Clicking flips the switch, so it is clicked only when its state differs. That makes the
        // helper repeatable: record() calls it even for rows a test has already switched on.
        if (toggle->isChecked() != on) {
            toggle->click();
        }
        settle(20);
    }
    // Switched on, the button pressed, the keys pressed in the window.
    void record(Shortcut shortcut, Qt::Key key, quint32 keyCode) {
        switchOn(shortcut);
        button(shortcut)->click();
        // A failed assertion here returns from this helper only, not from the test that called it,
        // so the checks after a record() call still run and may fail as a consequence.
        ASSERT_TRUE(shortcuts().isListening(shortcut));
        pressKey(preferencesWindow(), key, ctrlAlt, keyCode);
    }
};

TEST_F(PreferencesShortcuts, AFreshInstallHasBothRowsOffAndUnset) {
    open();
    for (const Shortcut shortcut : {Shortcut::startStopTimer, Shortcut::showHideApp}) {
        EXPECT_FALSE(shortcuts().toggle(shortcut)->isChecked());
        EXPECT_FALSE(button(shortcut)->isEnabled());
        // The title of a row without a shortcut; tests further down use the same text as the sign
        // that a recording left nothing behind.
        EXPECT_EQ(button(shortcut)->text(), QStringLiteral("Set shortcut"));
    }
}

// The title stands clear of the button's border, the short one and a long recorded one alike.
TEST_F(PreferencesShortcuts, TheRecorderButtonsTitleKeepsClearOfItsBorder) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    for (const Shortcut shortcut : {Shortcut::startStopTimer, Shortcut::showHideApp}) {
        QPushButton *shown = button(shortcut);
        // The button gets its new width from a later layout pass, not at the moment its text
        // changes. Measuring before width and size hint agree would compare the new title with the
        // old width.
        ASSERT_TRUE(spinUntil([&] { return shown->width() == shown->sizeHint().width(); }, 5000));
        const int title = shown->fontMetrics().horizontalAdvance(shown->text());
        // Eight pixels for each side of a centred title, so a title 70 pixels wide needs a button
        // of at least 86.
        EXPECT_GE(shown->width() - title, 2 * 8) << shown->text().toStdString();
    }
}

TEST_F(PreferencesShortcuts, ARecordedShortcutIsStoredShownRegisteredAndActs) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    const std::optional<GlobalKeybindPreferences> keybind = stored(Shortcut::startStopTimer);
    ASSERT_TRUE(keybind);
    EXPECT_TRUE(keybind->control && keybind->option && !keybind->command && !keybind->shift);
    // Carbon's control bit 4096 plus its option bit 2048 gives 6144, the same two modifiers as the
    // booleans checked above.
    EXPECT_EQ(keybind->carbonFlags, 6144u);
    EXPECT_EQ(keybind->characters, QStringLiteral("t"));
    EXPECT_EQ(keybind->keyCode, tKey);
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Ctrl+Alt+T"));
    ASSERT_FALSE(hotKeyRequests.isEmpty());
    // The request carries the raw key code and the X11 mask rather than the Carbon flags that are
    // stored with the keybind.
    EXPECT_EQ(hotKeyRequests.last(), (std::pair<std::uint32_t, std::uint16_t>{tKey, ctrlAltMask}));

    int starts = 0;
    // Declared after the counter and so destroyed before it, while the observer's lambda holds a
    // reference to that counter.
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::startTimerClicked,
                                                    [&](const Notification &) { ++starts; });
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    // Calling the hot key directly takes the place of a grabbed key press, so this check needs no
    // X server.
    registered(Shortcut::startStopTimer)->keyPressed(tKey, ctrlAltMask);
    EXPECT_EQ(starts, 1);

    // A plain letter is a shortcut too; the show/hide one hides the application and shows it again.
    switchOn(Shortcut::showHideApp);
    button(Shortcut::showHideApp)->click();
    pressKey(preferencesWindow(), Qt::Key_H, Qt::NoModifier, hKey, QStringLiteral("h"));
    EXPECT_EQ(button(Shortcut::showHideApp)->text(), QStringLiteral("H"));
    GlobalHotKey *showHide = registered(Shortcut::showHideApp);
    ASSERT_NE(showHide, nullptr);
    // No modifier gives mask 0, which is a valid registration and not a sign of a missing
    // shortcut.
    EXPECT_EQ(showHide->modifiers(), 0);
    // The same press is sent twice because the action toggles: the first hides the visible window,
    // the second brings it back. The pointer stays usable between them, as nothing re-registers
    // the shortcut.
    showHide->keyPressed(hKey, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    showHide->keyPressed(hKey, 0);
    EXPECT_TRUE(delegate->window()->isVisible());
}

// A reader hears each recorder as a push button named by what it sets, its keys as its description, and held
// down while it records: never a box to tick, and never only the row's title, which both rows' controls share.
TEST_F(PreferencesShortcuts, AReaderHearsEachRecorderAsAPushButtonWithItsKeys) {
    // Comes before the first query, since Qt caches the accessible interface it makes for an
    // object.
    accessibility::installControls();
    open();
    switchOn(Shortcut::startStopTimer);
    switchOn(Shortcut::showHideApp);
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    // Leaves the two rows in different states at once: the first with recorded keys and at rest,
    // the second listening with its keys cleared. The table below expects just that, including the
    // empty description of the second.
    button(Shortcut::showHideApp)->click();
    ASSERT_TRUE(shortcuts().isListening(Shortcut::showHideApp));
    const struct {
        Shortcut shortcut;
        const char *name;
        const char *keys;
        bool listening;
    } rows[] = {
        {Shortcut::startStopTimer, "Set shortcut for Start/Stop Hourvane timer", "Ctrl+Alt+T", false},
        {Shortcut::showHideApp, "Set shortcut for Hide/Show Hourvane app", "", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(button(row.shortcut));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromLatin1(row.name));
        EXPECT_EQ(node->text(QAccessible::Description), QString::fromLatin1(row.keys));
        EXPECT_FALSE(node->state().checkable);
        EXPECT_FALSE(node->state().checked);
        // The held-down state is what tells a reader that the button is recording. The conversion
        // to bool is needed because the state's members are bit fields.
        EXPECT_EQ(bool(node->state().pressed), row.listening);
    }
    // The recording ends with the keys: the button comes out and says them.
    pressKey(preferencesWindow(), Qt::Key_H, ctrlAlt, hKey);
    QAccessibleInterface *showHide = QAccessible::queryAccessibleInterface(button(Shortcut::showHideApp));
    EXPECT_FALSE(showHide->state().pressed);
    EXPECT_EQ(showHide->text(QAccessible::Description), QStringLiteral("Ctrl+Alt+H"));
}

// Pressing the button forgets the shortcut at once; pressing it again without typing leaves none.
TEST_F(PreferencesShortcuts, CancellingARecordingClearsTheShortcut) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
    // The first press after a recording does two things: it drops the hot key and the stored
    // keybind, and it starts listening. The second press only ends the listening, so there is
    // nothing left to restore.
    button(Shortcut::startStopTimer)->click();
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
    EXPECT_FALSE(stored(Shortcut::startStopTimer));
    button(Shortcut::startStopTimer)->click();
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QStringLiteral("Set shortcut"));
    // The next start registers nothing either.
    delegate->setupStartStopTimerHotkey();
    // Setting up again, as at a start, reads an empty setting and must leave the hot key null.
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
}

// One key of a keyboard as the X server reports it: its press, with the modifiers held before it, and later its
// release, with those held while it went down.
struct Stroke {
    Qt::Key key;
    quint32 keyCode;
    // For a modifier key the two fields differ by its own bit: Ctrl pressed first has none before
    // and Control held. For an ordinary key such as T after Ctrl and Alt they are equal.
    Qt::KeyboardModifiers before;
    Qt::KeyboardModifiers held;
    const char *text;
};

// The strokes pressed one after another, then let go in the other order.
void type(QWidget *window, const QList<Stroke> &strokes) {
    for (const Stroke &stroke : strokes) {
        pressKey(window, stroke.key, stroke.before, stroke.keyCode, QString::fromLatin1(stroke.text));
    }
    // Walks backwards so that the last key down is the first one up: Alt, T is released as T, Alt.
    // The releases arrive after the recording has ended and must not disturb its result.
    for (auto stroke = strokes.crbegin(); stroke != strokes.crend(); ++stroke) {
        // The key code travels as the event's native scan code, the argument after the modifiers;
        // the native virtual key and native modifiers stay zero.
        QKeyEvent release(QEvent::KeyRelease, stroke->key, stroke->held, stroke->keyCode, 0, 0,
                          QString::fromLatin1(stroke->text));
        // sendEvent delivers before it returns and does not take ownership. The event can
        // therefore live on the stack, and callers can check the outcome straight after type().
        QApplication::sendEvent(window, &release);
    }
}

const Stroke ctrl{Qt::Key_Control, 37, Qt::NoModifier, Qt::ControlModifier, ""};
// Valid only when ctrl came first, since its press already reports Control as held. The row that
// starts with Alt spells out its own strokes for that reason.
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
        // Also clears what the previous row of the table recorded, which is why the check below
        // for nothing stored holds on the second and third passes too.
        button(Shortcut::startStopTimer)->click();
        ASSERT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
        // The modifiers alone: still listening, nothing stored.
        pressKey(preferencesWindow(), row.strokes[0].key, row.strokes[0].before, row.strokes[0].keyCode);
        EXPECT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
        EXPECT_FALSE(stored(Shortcut::startStopTimer));
        // Skips the first stroke, which was pressed on its own above. For Ctrl, Alt, T this sends
        // Alt and T down, then T and Alt up.
        type(preferencesWindow(), row.strokes.mid(1));
        EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
        const std::optional<GlobalKeybindPreferences> keybind = stored(Shortcut::startStopTimer);
        ASSERT_TRUE(keybind);
        EXPECT_EQ(keybind->keyCode, row.keyCode);
        EXPECT_EQ(button(Shortcut::startStopTimer)->text(), QString::fromLatin1(row.text));
        ASSERT_NE(registered(Shortcut::startStopTimer), nullptr);
        EXPECT_EQ(registered(Shortcut::startStopTimer)->keyCode(), row.keyCode);
        // The mask must hold every modifier of the sequence, not just the last one pressed: Shift
        // then Super then F5 gives shiftMask | mod4Mask.
        EXPECT_EQ(registered(Shortcut::startStopTimer)->modifiers(), row.mask);
    }
}

// Escape, even after a modifier, ends the recording and gives back the shortcut the row had, registered again;
// a row that had none stays without.
TEST_F(PreferencesShortcuts, EscapeCancelsTheRecordingAndKeepsTheShortcutBefore) {
    open();
    switchOn(Shortcut::showHideApp);
    button(Shortcut::showHideApp)->click();
    // This row had no shortcut before, so cancelling has nothing to give back and must not store
    // Escape itself as the key.
    type(preferencesWindow(), {escape});
    EXPECT_FALSE(shortcuts().isListening(Shortcut::showHideApp));
    EXPECT_FALSE(stored(Shortcut::showHideApp));
    EXPECT_EQ(button(Shortcut::showHideApp)->text(), QStringLiteral("Set shortcut"));
    EXPECT_EQ(registered(Shortcut::showHideApp), nullptr);

    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    // This press empties the stored keybind and frees the hot key, so the shortcut that Escape
    // restores has to be remembered apart from the user defaults while the row listens.
    button(Shortcut::startStopTimer)->click();
    EXPECT_EQ(registered(Shortcut::startStopTimer), nullptr);
    // Pressed without a release, so that a modifier is still pending when Escape arrives.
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
    // Were the row still listening after Escape, this plain H would have replaced the T.
    EXPECT_EQ(stored(Shortcut::startStopTimer)->keyCode, tKey);
}

TEST_F(PreferencesShortcuts, BothRowsListeningTheStartStopRowTakesTheFirstKey) {
    open();
    switchOn(Shortcut::startStopTimer);
    switchOn(Shortcut::showHideApp);
    // Pressed in the opposite order to the one in which the keys are taken. This shows that the
    // row decides and not which button was pressed first: T goes to start/stop, then H to
    // show/hide.
    button(Shortcut::showHideApp)->click();
    button(Shortcut::startStopTimer)->click();
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    EXPECT_EQ(stored(Shortcut::startStopTimer)->keyCode, tKey);
    EXPECT_TRUE(shortcuts().isListening(Shortcut::showHideApp));
    EXPECT_FALSE(stored(Shortcut::showHideApp));
    // The first key ended only the start/stop recording, so the second key now reaches the row
    // that is still waiting.
    pressKey(preferencesWindow(), Qt::Key_H, ctrlAlt, hKey);
    EXPECT_EQ(stored(Shortcut::showHideApp)->keyCode, hKey);
    EXPECT_FALSE(shortcuts().isListening(Shortcut::showHideApp));
}

TEST_F(PreferencesShortcuts, KeysPressedOnAnotherTabAreNotRecorded) {
    open();
    switchOn(Shortcut::startStopTimer);
    button(Shortcut::startStopTimer)->click();
    // The key is still sent to the same window; only the selected tab has changed. The row goes on
    // listening, so leaving the tab neither records a key nor cancels.
    preferences->viewController()->selectTab(Preferences::timer);
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    EXPECT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
    EXPECT_FALSE(stored(Shortcut::startStopTimer));
}

TEST_F(PreferencesShortcuts, TheSwitchOffKeepsTheShortcutAndOnBringsItBack) {
    open();
    record(Shortcut::startStopTimer, Qt::Key_T, tKey);
    // Switching off frees the hot key but leaves the setting alone, unlike pressing the button,
    // which clears both.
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
    // Counted before the key press, so the comparison below also catches a hot key that was
    // requested and dropped again, which a null pointer alone would not show.
    const qsizetype requests = hotKeyRequests.size();
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    // Gives a registration that might come late the time to happen before its absence is checked.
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

// The desktop portal's global shortcuts as a desktop serves them: a session per CreateSession, the shortcuts of
// the last BindShortcuts, each request answered through its Request object on the next turn of the loop.
class ShortcutPortalStandIn : public QDBusVirtualObject {
public:
    explicit ShortcutPortalStandIn(QDBusConnection bus) : connection(std::move(bus)) {}

    // Names the session created last and does not look at what is bound, so a test can report an
    // identifier the application never offered. The explicit types matter: an object path, a
    // string, an unsigned 64-bit timestamp and a map make up the signature of the portal's signal.
    void activate(const QString &id) {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.GlobalShortcuts", "Activated");
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0) << QVariantMap();
        connection.send(signal);
    }

    QString introspect(const QString &) const override { return {}; }
    // Returning true tells Qt that the message was answered here; for false Qt sends the caller an
    // error reply itself.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override {
        const QList<QVariant> arguments = message.arguments();
        if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
            // Each property read gets the unsigned number 1, whatever property was asked for. Get
            // replies with a D-Bus variant, so the value has to be wrapped in QDBusVariant.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
            return true;
        }
        if (message.member() == "CreateSession" && arguments.size() == 1) {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments[0]);
            ++sessions;
            // Built from the caller's bus name and its own token, as the portal does: caller :1.7
            // with token abc gets a path ending in session/1_7/abc.
            session = "/org/freedesktop/portal/desktop/session/" + sender(message) + u'/' +
                      options.value("session_handle_token").toString();
            answer(message, options, {{"session_handle", session}});
            return true;
        }
        if (message.member() == "BindShortcuts" && arguments.size() == 4) {
            // Replaces the earlier list instead of adding to it, so it shows the latest binding
            // only. The shortcuts are the second argument and the options, with the request's
            // token, the fourth.
            bound = qdbus_cast<QList<GlobalShortcutPortal::Shortcut>>(arguments[1]);
            answer(message, qdbus_cast<QVariantMap>(arguments[3]), {});
            return true;
        }
        return false;
    }

    QDBusConnection connection;
    QString session;
    QList<GlobalShortcutPortal::Shortcut> bound;
    int sessions = 0;

private:
    // Turns a unique bus name into a valid path element by dropping the leading colon and
    // replacing the dots: :1.42 becomes 1_42.
    static QString sender(const QDBusMessage &message) { return message.service().mid(1).replace(u'.', u'_'); }
    // Answers in the portal's two steps: the method reply carries only the path of a request
    // object, and the result follows as a Response signal from that path. The path must be derived
    // from the caller's name and handle_token, because a client can work it out beforehand and
    // listen there before it calls.
    void answer(const QDBusMessage &call, const QVariantMap &options, const QVariantMap &results) {
        const QString path =
            "/org/freedesktop/portal/desktop/request/" + sender(call) + u'/' + options.value("handle_token").toString();
        connection.send(call.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        QTimer::singleShot(0, this, [this, path, results] {
            QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            // The response code 0 means success and must be an unsigned 32-bit value to match the
            // signal's signature.
            response << 0u << results;
            connection.send(response);
        });
    }
};

// The application as it runs off X11 (the tests' platform grabs no keys): its shortcuts go to the desktop portal
// of a private bus, or nowhere.
class PortalShortcuts : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        // A precondition for the whole fixture: with key grabs at hand, these tests would not show
        // that the portal serves the shortcuts. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_FALSE(GlobalHotKey::grabsAreAvailable());
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    }
    void TearDown() override {
        preferences.reset();
        delegate.reset();
        portal.reset();
        standIn.reset();
        PreferencesTest::TearDown();
    }
    void launchWith(bool offered) {
        if (offered) {
            standIn = std::make_unique<ShortcutPortalStandIn>(bus.connect("portal"));
            // The object is registered before the service name, so whoever sees the name appear
            // finds an object behind it. Both happen before the client is created below.
            ASSERT_TRUE(standIn->connection.registerVirtualObject("/org/freedesktop/portal/desktop", standIn.get()));
            ASSERT_TRUE(standIn->connection.registerService("org.freedesktop.portal.Desktop"));
        }
        portal = std::make_unique<GlobalShortcutPortal>(bus.connect("client"));
        AppDelegate::Configuration made = configuration();
        // Emptied so that the fixture's own hot keys do not take the shortcuts in place of the
        // portal.
        made.makeHotKey = {};
        made.shortcutPortal = portal.get();
        // Replaces the fixture's delegate before launch(), so the application starts with this
        // configuration.
        delegate = std::make_unique<AppDelegate>(std::move(made));
        launch();
        // The client learns over the bus whether a portal exists, so its state begins as unknown.
        // Tests may rely on offered or notOffered only after this wait.
        ASSERT_TRUE(spinUntil([&] { return portal->state() != GlobalShortcutPortal::State::unknown; }, 10000));
    }
    QPushButton *button() const { return shortcuts().recorderButton(Shortcut::startStopTimer); }
    void switchOn() {
        if (!shortcuts().toggle(Shortcut::startStopTimer)->isChecked()) {
            shortcuts().toggle(Shortcut::startStopTimer)->click();
        }
    }

    PrivateBus bus;
    std::unique_ptr<ShortcutPortalStandIn> standIn;
    std::unique_ptr<GlobalShortcutPortal> portal;
};

// The recorded keys are offered to the desktop as the preferred ones, under a description the user can
// recognise in the desktop's dialog; the desktop's report of a press starts the timer, and a cleared shortcut
// leaves a session without it.
TEST_F(PortalShortcuts, ARecordedShortcutIsBoundThroughThePortalAndActs) {
    LogCapture log;
    launchWith(true);
    EXPECT_EQ(portal->state(), GlobalShortcutPortal::State::offered);
    open();
    EXPECT_FALSE(shortcuts().unavailableNote()->isVisible());
    switchOn();
    button()->click();
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    EXPECT_EQ(button()->text(), QStringLiteral("Ctrl+Alt+T"));
    // The button's text changes at once, but the binding needs several messages over the bus, so
    // it has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return !standIn->bound.isEmpty(); }, 10000))
        << log.messages().join(u'\n').toStdString();
    ASSERT_EQ(standIn->bound.size(), 1);
    EXPECT_EQ(standIn->bound[0].id, "start-stop-timer");
    EXPECT_EQ(standIn->bound[0].properties.value("preferred_trigger").toString(), "CTRL+ALT+t");
    EXPECT_EQ(standIn->bound[0].properties.value("description").toString(), "Start/Stop Hourvane timer");
    ASSERT_NE(delegate->startStopTimerHotkey(), nullptr);

    int starts = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::startTimerClicked,
                                                    [&](const Notification &) { ++starts; });
    standIn->activate("start-stop-timer");
    EXPECT_TRUE(spinUntil([&] { return starts == 1; }, 10000));
    standIn->activate("show-hide-app");
    // There is no event to wait for when nothing should happen, so the loop runs for a fixed time
    // in which a wrong start would show up.
    spinFor(100);
    EXPECT_EQ(starts, 1) << "a shortcut the application does not hold";

    button()->click(); // listening: the shortcut is released
    EXPECT_EQ(delegate->startStopTimerHotkey(), nullptr);
    standIn->activate("start-stop-timer");
    spinFor(200);
    EXPECT_EQ(starts, 1) << "the closed session's shortcut";
}

// Neither X11 nor a portal: the section says so and no press is recorded.
TEST_F(PortalShortcuts, WithoutAPortalTheSectionSaysSoAndRecordsNothing) {
    launchWith(false);
    EXPECT_EQ(portal->state(), GlobalShortcutPortal::State::notOffered);
    EXPECT_FALSE(delegate->canServeGlobalShortcuts());
    open();
    ASSERT_TRUE(spinUntil([&] { return shortcuts().unavailableNote()->isVisible(); }, 10000));
    // The switch itself can still be turned on; it is the recorder button that stays disabled.
    switchOn();
    EXPECT_FALSE(button()->isEnabled());
    // click() does nothing on a disabled button, so the row does not begin to listen and the key
    // press after it has no taker.
    button()->click();
    pressKey(preferencesWindow(), Qt::Key_T, ctrlAlt, tKey);
    EXPECT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
    EXPECT_FALSE(UserDefaults::shared().startStopTimerGlobalShortcutKeybind());
    EXPECT_EQ(button()->text(), QStringLiteral("Set shortcut"));
}

TEST(PortalShortcutTrigger, RecordedKeysInThePortalsForm) {
    // Modifiers keep their order and are written in capitals, with Super as LOGO. A letter becomes
    // lower case, a named key such as Left stays as it is, and in Ctrl++ the second plus is the
    // key itself, written out as plus.
    const std::pair<const char *, const char *> cases[] = {
        {"Ctrl+Alt+T", "CTRL+ALT+t"},
        {"Ctrl+Alt+Super+Shift+Left", "CTRL+ALT+LOGO+SHIFT+Left"},
        {"H", "h"},
        {"Ctrl++", "CTRL+plus"},
    };
    for (const auto &[description, trigger] : cases) {
        EXPECT_EQ(GlobalShortcutPortal::preferredTrigger(description), trigger) << description;
    }
}

TEST(PreferencesShortcutGrab, ARecordedShortcutIsGrabbedActsFromAnotherClientAndIsFreedWhenOff) {
    // Declared before the probe's process and so destroyed after it, which keeps the X server up
    // for as long as the probe can run.
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    QProcess probe;
    // The D-Bus library's buffers that Qt's X11 platform leaves are not ours.
    QProcessEnvironment environment = server.clientEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    // Runs as its own process because a Qt application picks its platform once, at its start, and
    // this one already runs on a platform without key grabs.
    probe.start(QStringLiteral(HV_PREFERENCES_SHORTCUT_PROBE), QStringList());
    // Also false when the probe could not be started at all, in which case the error output may be
    // empty.
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAllStandardError().toStdString();
    // The probe reports everything in one line, so a single comparison covers the grab, the one
    // start it caused, the release and the button's text. Trimming removes the line end.
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "grabbed=1 starts=1 released=1 text=Ctrl+Alt+T")
        << probe.readAllStandardError().toStdString();
}

} // namespace
} // namespace hv::test
