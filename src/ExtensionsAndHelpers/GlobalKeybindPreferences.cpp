/*
 * Turns a key press into a stored shortcut record, and the record into display text, an X11
 * modifier mask or a CBOR map. fromEvent fills both the separate modifier flags and the combined
 * carbonFlags; description reads the flags, while x11ModifierMask reads carbonFlags alone, so code
 * that changes a modifier must update both. toPropertyList and fromPropertyList share the key
 * names below, and a record written by one is read back equal by the other. Reading checks kinds
 * and ranges but does not compare the flags with carbonFlags.
 */
#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>

#include <array>
#include <utility>

namespace hv {

namespace {

// These names are the stored format: after a change to any but "characters", records saved earlier
// fail to decode, and a renamed "characters" would read as absent.
const QString functionKey = QStringLiteral("function");
const QString controlKey = QStringLiteral("control");
const QString commandKey = QStringLiteral("command");
const QString shiftKey = QStringLiteral("shift");
const QString optionKey = QStringLiteral("option");
const QString capsLockKey = QStringLiteral("capsLock");
const QString carbonFlagsKey = QStringLiteral("carbonFlags");
const QString charactersKey = QStringLiteral("characters");
const QString keyCodeKey = QStringLiteral("keyCode");

// These keys cannot form a shortcut by themselves, so fromEvent gives no record for them.
bool isModifierOrUnknown(int key) {
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// What the key types with no modifier but Shift; a key that types nothing visible is named as Qt names it
// ("F5", "Left", "Esc"). A modifier pressed alone types nothing, and a dead key types the empty text until
// the next key.
std::optional<QString> charactersIgnoringModifiers(const QKeyEvent &event) {
    const int key = event.key();
    if (isModifierOrUnknown(key)) {
        return std::nullopt;
    }
    // Dead keys give an empty text rather than nothing, so a record is still made with its key
    // code. The test comes before the name lookup at the end, which would otherwise handle them.
    if (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay) {
        return QString();
    }
    // Qt's values for keys without a character start at Key_Escape, 0x01000000, above the last
    // Unicode code point, so a smaller value is the character itself.
    if (key < Qt::Key_Escape) {
        const char32_t codePoint = char32_t(key);
        const QString text = QString::fromUcs4(&codePoint, 1);
        // Qt reports a letter key by its upper-case code whether or not Shift is held: the A key
        // gives "a" alone and "A" with Shift.
        return event.modifiers().testFlag(Qt::ShiftModifier) ? text.toUpper() : text.toLower();
    }
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

bool requiredBool(const QCborMap &map, const QString &key) {
    // A missing key yields an undefined value, which is not a Boolean, so absence and a wrong kind
    // raise the same error.
    const QCborValue value = map.value(key);
    if (!value.isBool()) {
        throw HourvaneError::decoding(QStringLiteral("GlobalKeybindPreferences.%1 is not a Boolean").arg(key));
    }
    return value.toBool();
}

quint32 requiredUInt32(const QCborMap &map, const QString &key) {
    const QCborValue value = map.value(key);
    // The range is checked on the signed 64-bit value before the cast, so -1 or 4294967296 is
    // refused instead of wrapping round.
    if (!value.isInteger() || !std::in_range<quint32>(value.toInteger())) {
        throw HourvaneError::decoding(
            QStringLiteral("GlobalKeybindPreferences.%1 is not an unsigned 32-bit integer").arg(key));
    }
    return quint32(value.toInteger());
}

std::optional<QString> optionalString(const QCborMap &map, const QString &key) {
    const QCborValue value = map.value(key);
    // Absent and null both mean no characters; an empty text is kept as a text, so a dead key's
    // record survives storage.
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        throw HourvaneError::decoding(QStringLiteral("GlobalKeybindPreferences.%1 is not a text").arg(key));
    }
    return value.toString();
}

} // namespace

std::optional<GlobalKeybindPreferences> GlobalKeybindPreferences::fromEvent(const QKeyEvent &event) {
    // This comes first because a key without characters ends the recording before anything is
    // filled in.
    auto characters = charactersIgnoringModifiers(event);
    if (!characters) {
        return std::nullopt;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    GlobalKeybindPreferences record;
    // Linux keyboards report no Fn key: the firmware turns Fn combinations into keys of their own.
    record.function = false;
    record.control = modifiers.testFlag(Qt::ControlModifier);
    record.command = modifiers.testFlag(Qt::MetaModifier);
    record.shift = modifiers.testFlag(Qt::ShiftModifier);
    record.option = modifiers.testFlag(Qt::AltModifier);
    // Qt has no modifier for a locked Caps Lock; the window system's own state bits carry it.
    record.capsLock = (event.nativeModifiers() & x11LockMask) != 0;
    // Ctrl with Super gives 4096 + 256 = 4352. Each term tests the flag set just above, so the
    // mask must be built after them.
    record.carbonFlags = (record.command ? carbonCommand : 0) | (record.shift ? carbonShift : 0) |
                         (record.option ? carbonOption : 0) | (record.control ? carbonControl : 0);
    record.characters = std::move(characters);
    record.keyCode = event.nativeScanCode();
    return record;
}

QString GlobalKeybindPreferences::description() const {
    QStringList parts;
    // The order of this array is the order shown.
    const std::array modifiers{std::pair{function, "Fn"}, std::pair{control, "Ctrl"},
                               std::pair{option, "Alt"},  std::pair{command, "Super"},
                               std::pair{shift, "Shift"}, std::pair{capsLock, "CapsLock"}};
    for (const auto &[held, name] : modifiers) {
        if (held) {
            parts << QString::fromLatin1(name);
        }
    }
    // With no characters, or the empty text of a dead key, only the modifiers are shown.
    if (characters && !characters->isEmpty()) {
        // A bare space would be invisible after the last "+", so it is spelled out.
        if (*characters == QStringLiteral(" ")) {
            parts << QStringLiteral("Space");
        } else if (characters->toUcs4().size() == 1) {
            parts << characters->toUpper();
        } else {
            // A key's name ("Left", "F5") reads as it is.
            parts << *characters;
        }
    }
    return parts.join('+');
}

// Translates bit by bit, since the two masks place the modifiers differently: 4352 (Control and
// Command) becomes 4 + 64 = 68. Caps Lock has no bit in carbonFlags and so does not reach the
// mask.
quint16 GlobalKeybindPreferences::x11ModifierMask() const {
    quint16 mask = 0;
    if (carbonFlags & carbonCommand) {
        mask |= x11Mod4Mask;
    }
    if (carbonFlags & carbonShift) {
        mask |= x11ShiftMask;
    }
    if (carbonFlags & carbonOption) {
        mask |= x11Mod1Mask;
    }
    if (carbonFlags & carbonControl) {
        mask |= x11ControlMask;
    }
    return mask;
}

GlobalKeybindPreferences GlobalKeybindPreferences::fromPropertyList(const QCborMap &map) {
    // The first key that is missing or of the wrong kind throws, so the caller never receives a
    // half-filled record.
    GlobalKeybindPreferences record;
    record.function = requiredBool(map, functionKey);
    record.control = requiredBool(map, controlKey);
    record.command = requiredBool(map, commandKey);
    record.shift = requiredBool(map, shiftKey);
    record.option = requiredBool(map, optionKey);
    record.capsLock = requiredBool(map, capsLockKey);
    record.carbonFlags = requiredUInt32(map, carbonFlagsKey);
    record.characters = optionalString(map, charactersKey);
    record.keyCode = requiredUInt32(map, keyCodeKey);
    return record;
}

QCborMap GlobalKeybindPreferences::toPropertyList() const {
    // In the order of the fields.
    QCborMap map{{functionKey, function}, {controlKey, control},   {commandKey, command},        {shiftKey, shift},
                 {optionKey, option},     {capsLockKey, capsLock}, {carbonFlagsKey, carbonFlags}};
    // Leaving the key out, rather than storing null, is what optionalString reads back as no
    // characters.
    if (characters) {
        map.insert(charactersKey, *characters);
    }
    // Inserted after the optional characters, and not in the list above, so that the key code
    // stays last.
    map.insert(keyCodeKey, keyCode);
    return map;
}

} // namespace hv
