#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace hv {

// A system-wide key combination of the X server: the key and its modifiers are grabbed on the root window
// through Qt's own xcb connection, once for every combination of the lock modifiers (Caps Lock, Num Lock) so
// that the shortcut works whichever of them is on. Releasing the handle ungrabs the key. The key-down handler
// runs on the main thread. Wayland gives clients no such grab: there a handle may come from the desktop portal
// instead (throughPortal()); wherever the X server refuses the grab (another client holds the combination), no
// handle is made.
class GlobalShortcutPortal;

class GlobalHotKey {
public:
    // X modifier bits (a key event's state).
    static constexpr std::uint16_t shiftMask = 1 << 0;
    static constexpr std::uint16_t lockMask = 1 << 1;
    static constexpr std::uint16_t controlMask = 1 << 2;
    static constexpr std::uint16_t mod1Mask = 1 << 3; // Alt
    static constexpr std::uint16_t mod2Mask = 1 << 4; // Num Lock
    static constexpr std::uint16_t mod4Mask = 1 << 6; // Super

    using Handler = std::function<void()>;

    // Grabs the key; none when the grab is not possible here. keyCode is the X key code, modifiers the X mask.
    static std::unique_ptr<GlobalHotKey> make(std::uint32_t keyCode, std::uint16_t modifiers);
    // A shortcut bound in the portal's session under the id, with its description for the desktop's dialog and the
    // recorded keys ("Ctrl+Alt+T") as the preferred ones; the key-down handler runs when the portal reports it
    // pressed, and releasing the handle unbinds it. The portal must be offered.
    static std::unique_ptr<GlobalHotKey> throughPortal(GlobalShortcutPortal &portal, const QString &id,
                                                       const QString &description, const QString &keys,
                                                       std::uint32_t keyCode, std::uint16_t modifiers);
    // Whether this session's X server can take key grabs.
    static bool grabsAreAvailable();
    // A handle that grabs nothing and sees no key presses but those handed to keyPressed(); for tests.
    GlobalHotKey(std::uint32_t keyCode, std::uint16_t modifiers);
    ~GlobalHotKey();
    GlobalHotKey(const GlobalHotKey &) = delete;
    GlobalHotKey &operator=(const GlobalHotKey &) = delete;

    std::uint32_t keyCode() const { return m_keyCode; }
    std::uint16_t modifiers() const { return m_modifiers; }
    void setKeyDownHandler(Handler handler) { m_keyDown = std::move(handler); }

    // The modifier masks grabbed for one shortcut: the shortcut's own with each combination of the lock keys.
    static QList<std::uint16_t> grabbedMasks(std::uint16_t modifiers);
    // Whether a key press with this state is the shortcut, whatever lock keys are on.
    bool matches(std::uint32_t keyCode, std::uint16_t state) const;
    // Runs the handler when the press is this shortcut's; what the native event filter calls.
    bool keyPressed(std::uint32_t keyCode, std::uint16_t state);

private:
    class Filter;

    std::uint32_t m_keyCode;
    std::uint16_t m_modifiers;
    Handler m_keyDown;
    bool m_grabbed = false;
    std::function<void()> m_release;
};

} // namespace hv
