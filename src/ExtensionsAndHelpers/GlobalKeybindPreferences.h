#pragma once

#include <QCborMap>
#include <QString>

#include <optional>

class QKeyEvent;

namespace hv {

// One recorded global shortcut: the modifiers that were held, the key, and the characters it types. The
// preferences window makes it from the key press, the defaults keep it, and the application registers the
// hot key from keyCode and carbonFlags; the flags and characters only serve the shortcut's description.
struct GlobalKeybindPreferences {
    // The modifier mask kept in carbonFlags: Command, Shift, Option and Control. Caps Lock and Fn never enter it.
    static constexpr quint32 carbonCommand = 256;
    static constexpr quint32 carbonShift = 512;
    static constexpr quint32 carbonOption = 2048;
    static constexpr quint32 carbonControl = 4096;

    // The X11 modifier bits of a key grab.
    static constexpr quint16 x11ShiftMask = 1 << 0;
    static constexpr quint16 x11LockMask = 1 << 1;
    static constexpr quint16 x11ControlMask = 1 << 2;
    static constexpr quint16 x11Mod1Mask = 1 << 3; // Alt
    static constexpr quint16 x11Mod4Mask = 1 << 6; // Super

    bool function = false;
    bool control = false;
    // The Super key.
    bool command = false;
    bool shift = false;
    // The Alt key.
    bool option = false;
    bool capsLock = false;
    quint32 carbonFlags = 0;
    std::optional<QString> characters;
    // The X11 key code of the key (the event's native scan code).
    quint32 keyCode = 0;

    // The shortcut of a key press; nothing when the key types no characters, as a modifier pressed alone.
    static std::optional<GlobalKeybindPreferences> fromEvent(const QKeyEvent &event);

    // The modifiers by their Linux names, in a fixed order whatever order they were pressed in, then the key (a
    // character in upper case, a key's name as it is), joined by "+": "Ctrl+Alt+Super+T", "Super+Left".
    QString description() const;

    // The modifiers of the hot-key registration, from carbonFlags.
    quint16 x11ModifierMask() const;

    // Keyed by the field names; "characters" is left out when there are none. Reading needs every other key
    // with a value of its kind and ignores keys it does not know; it throws the decoding error otherwise.
    static GlobalKeybindPreferences fromPropertyList(const QCborMap &map);
    QCborMap toPropertyList() const;

    friend bool operator==(const GlobalKeybindPreferences &, const GlobalKeybindPreferences &) = default;
};

} // namespace hv
