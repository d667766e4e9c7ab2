#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"
#include "ExtensionsAndHelpers/UserDefaults.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using hv::GlobalKeybindPreferences;
using hv::UserDefaults;

namespace {

QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode = 45, quint32 nativeModifiers = 0) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, nativeModifiers);
}

GlobalKeybindPreferences sample() {
    GlobalKeybindPreferences record;
    record.control = true;
    record.option = true;
    record.carbonFlags = GlobalKeybindPreferences::carbonControl | GlobalKeybindPreferences::carbonOption;
    record.characters = QStringLiteral("t");
    record.keyCode = 28;
    return record;
}

} // namespace

TEST(GlobalKeybindPreferencesTest, KeyPressesMakeRecordsWithLinuxDescriptionsAndGrabMasks) {
    constexpr Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeModifiers;
        QString characters;
        quint32 carbonFlags;
        QString description;
        quint16 x11Mask;
    };
    const QList<Case> cases{
        {"super k", Qt::Key_K, Qt::MetaModifier, 0, "k", 256, "Super+K", GlobalKeybindPreferences::x11Mod4Mask},
        // Whatever order the keys were pressed in, the names come in one order.
        {"all four", Qt::Key_T, all, 0, "T", 6912, "Ctrl+Alt+Super+Shift+T", 1 | 4 | 8 | 64},
        // A locked Caps Lock shows but is no part of the hot key.
        {"caps lock", Qt::Key_A, Qt::NoModifier, GlobalKeybindPreferences::x11LockMask, "a", 0, "CapsLock+A", 0},
        {"function key", Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier, 0, "F5", 6144, "Ctrl+Alt+F5", 4 | 8},
        {"named key", Qt::Key_Left, Qt::MetaModifier, 0, "Left", 256, "Super+Left", 64},
        {"space", Qt::Key_Space, Qt::ControlModifier, 0, " ", 4096, "Ctrl+Space", 4},
        {"shifted symbol", Qt::Key_Exclam, Qt::ShiftModifier | Qt::AltModifier, 0, "!", 2560, "Alt+Shift+!", 1 | 8},
        // A dead key types nothing yet: the record shows its modifiers alone.
        {"dead key", Qt::Key_Dead_Acute, Qt::ControlModifier, 0, "", 4096, "Ctrl", 4},
    };
    for (const Case &c : cases) {
        const auto record = GlobalKeybindPreferences::fromEvent(keyPress(c.key, c.modifiers, 45, c.nativeModifiers));
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->characters, c.characters) << c.name;
        EXPECT_EQ(record->carbonFlags, c.carbonFlags) << c.name;
        EXPECT_EQ(record->description(), c.description) << c.name;
        EXPECT_EQ(record->x11ModifierMask(), c.x11Mask) << c.name;
        EXPECT_EQ(record->keyCode, 45u) << c.name;
        EXPECT_FALSE(record->function) << c.name;
    }

    const auto superK = GlobalKeybindPreferences::fromEvent(keyPress(Qt::Key_K, Qt::MetaModifier));
    EXPECT_TRUE(superK->command);
    EXPECT_FALSE(superK->control || superK->option || superK->shift || superK->capsLock);
}

TEST(GlobalKeybindPreferencesTest, AModifierPressedAloneMakesNoRecord) {
    for (const int key : {int(Qt::Key_Control), int(Qt::Key_Shift), int(Qt::Key_Meta), int(Qt::Key_Alt),
                          int(Qt::Key_CapsLock), int(Qt::Key_unknown)}) {
        EXPECT_EQ(GlobalKeybindPreferences::fromEvent(keyPress(key, Qt::ControlModifier)), std::nullopt) << key;
    }
}

TEST(GlobalKeybindPreferencesTest, DescriptionFollowsTheFixedOrderAndShowsFnFirst) {
    GlobalKeybindPreferences record;
    record.function = record.control = record.command = record.shift = record.option = record.capsLock = true;
    record.characters = QStringLiteral("é");
    EXPECT_EQ(record.description(), "Fn+Ctrl+Alt+Super+Shift+CapsLock+É");
    record.characters.reset();
    EXPECT_EQ(record.description(), "Fn+Ctrl+Alt+Super+Shift+CapsLock");
    EXPECT_EQ(GlobalKeybindPreferences().description(), "");
}

TEST(GlobalKeybindPreferencesTest, StoredShortcutsRoundTripAndUnreadableOnesReadAsNothing) {
    QTemporaryDir folder;
    UserDefaults store(folder.path() + "/UserDefaults.cbor");
    const GlobalKeybindPreferences record = sample();

    store.setShowHideAppGlobalShortcutKeybind(record);
    EXPECT_EQ(store.showHideAppGlobalShortcutKeybind(), record);
    EXPECT_EQ(store.startStopTimerGlobalShortcutKeybind(), std::nullopt);
    const QCborMap stored = QCborValue::fromCbor(*store.dataForKey("ShowHideAppGlobalShortcutKeybind")).toMap();
    EXPECT_EQ(stored, QCborMap({{"function", false},
                                {"control", true},
                                {"command", false},
                                {"shift", false},
                                {"option", true},
                                {"capsLock", false},
                                {"carbonFlags", 6144},
                                {"characters", "t"},
                                {"keyCode", 28}}));

    // A record without characters leaves the key out, reads back, and shows its modifiers alone.
    GlobalKeybindPreferences bare = record;
    bare.characters.reset();
    store.setStartStopTimerGlobalShortcutKeybind(bare);
    EXPECT_FALSE(QCborValue::fromCbor(*store.dataForKey("StartStopTimerGlobalShortcutKeybind"))
                     .toMap()
                     .contains(QStringLiteral("characters")));
    const auto readBare = store.startStopTimerGlobalShortcutKeybind();
    ASSERT_TRUE(readBare);
    EXPECT_EQ(readBare->description(), "Ctrl+Alt");
    EXPECT_EQ(readBare->keyCode, 28u);

    QCborMap extra = stored;
    extra.insert(QStringLiteral("unknown"), "ignored");
    extra.insert(QStringLiteral("characters"), nullptr);
    EXPECT_EQ(GlobalKeybindPreferences::fromPropertyList(extra), bare);

    struct Unreadable {
        const char *name;
        QString key;
        QCborValue value; // undefined: the key is removed
    };
    const QList<Unreadable> unreadable{
        {"no key code", "keyCode", QCborValue()},
        {"no flag", "capsLock", QCborValue()},
        {"flag as number", "shift", 1},
        {"flags as text", "carbonFlags", "6144"},
        {"negative key code", "keyCode", -1},
        {"key code past 32 bits", "keyCode", qint64(1) << 32},
        {"characters as data", "characters", QByteArray("t")},
    };
    for (const Unreadable &u : unreadable) {
        QCborMap map = stored;
        if (u.value.isUndefined()) {
            map.remove(u.key);
        } else {
            map.insert(u.key, u.value);
        }
        store.setObject(QCborValue(map).toCbor(), "ShowHideAppGlobalShortcutKeybind");
        EXPECT_EQ(store.showHideAppGlobalShortcutKeybind(), std::nullopt) << u.name;
    }

    store.setShowHideAppGlobalShortcutKeybind(std::nullopt);
    EXPECT_EQ(store.object("ShowHideAppGlobalShortcutKeybind"), std::nullopt);
}
