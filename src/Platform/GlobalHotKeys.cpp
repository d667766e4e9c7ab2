/*
 * Turns system-wide key presses into handler calls by one of two routes. On X11, make() grabs the
 * key on the root window and registers the handle with a single native event filter, which offers
 * it the key presses Qt receives. Through the portal, the handle listens to the portal's activated
 * signal instead and never enters the filter. The destructor undoes whichever route was taken, so
 * a handle's lifetime is the lifetime of its shortcut.
 */
#include "Platform/GlobalHotKeys.h"

#include "Platform/GlobalShortcutPortal.h"
#include "Platform/SystemLog.h"
#include "Platform/X11Connection.h"

#include <QCoreApplication>
#include <QPointer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace hv {

namespace {

constexpr std::uint16_t lockModifiers = GlobalHotKey::lockMask | GlobalHotKey::mod2Mask;

} // namespace

// One filter for the process sees the key presses of every grab and hands each to the hot key it belongs to.
class GlobalHotKey::Filter final : public QAbstractNativeEventFilter {
public:
    // Made and installed on first use, so the application object must exist by then; the one
    // filter then serves all later grabs.
    static Filter &instance() {
        static Filter *filter = [] {
            auto *made = new Filter();
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return *filter;
    }

    void add(GlobalHotKey *key) { m_keys.append(key); }
    void remove(GlobalHotKey *key) { m_keys.removeAll(key); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit of the type only marks an event that another client sent, so it is masked
        // off before comparing.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
            return false;
        }
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        // A handler may release its own or another hot key.
        const QList<GlobalHotKey *> keys = m_keys;
        for (GlobalHotKey *key : keys) {
            // The first hot key that takes the press ends the search, and returning true keeps Qt
            // from handling the event further.
            if (m_keys.contains(key) && key->keyPressed(press->detail, press->state)) {
                return true;
            }
        }
        return false;
    }

private:
    QList<GlobalHotKey *> m_keys;
};

GlobalHotKey::GlobalHotKey(std::uint32_t keyCode, std::uint16_t modifiers)
    : m_keyCode(keyCode), m_modifiers(modifiers & ~lockModifiers) {}

// X matches a grab's modifiers exactly, so a grab without the lock bits would miss the key while
// Caps Lock or Num Lock is on. Ctrl+Alt is 4 + 8 = 12 and gives the masks 12, 14, 28 and 30.
QList<std::uint16_t> GlobalHotKey::grabbedMasks(std::uint16_t modifiers) {
    const std::uint16_t base = modifiers & ~lockModifiers;
    return {base, std::uint16_t(base | lockMask), std::uint16_t(base | mod2Mask),
            std::uint16_t(base | lockMask | mod2Mask)};
}

bool GlobalHotKey::matches(std::uint32_t keyCode, std::uint16_t state) const {
    // Lock and mouse button bits in the state are left out of the comparison. Ctrl+Alt pressed
    // with Num Lock on arrives as 28, and masking leaves 12, which equals the stored modifiers.
    constexpr std::uint16_t significant = shiftMask | controlMask | mod1Mask | mod4Mask;
    return keyCode == m_keyCode && (state & significant) == m_modifiers;
}

bool GlobalHotKey::keyPressed(std::uint32_t keyCode, std::uint16_t state) {
    if (!matches(keyCode, state)) {
        return false;
    }
    // A press that matches counts as handled even when no handler is set.
    if (m_keyDown) {
        m_keyDown();
    }
    return true;
}

std::unique_ptr<GlobalHotKey> GlobalHotKey::make(std::uint32_t keyCode, std::uint16_t modifiers) {
    const auto x11 = qtX11Connection();
    if (const auto *reason = std::get_if<QString>(&x11)) {
        SystemLog::instance().write(SystemLog::Type::info, QStringLiteral("No global shortcut: ") + *reason);
        return nullptr;
    }
    // X key codes run from 8 to 255; a larger number would be cut to another key by the cast to
    // xcb_keycode_t.
    if (keyCode < 8 || keyCode > 255) {
        return nullptr;
    }
    const X11Connection &display = std::get<X11Connection>(x11);
    std::unique_ptr<GlobalHotKey> key(new GlobalHotKey(keyCode, modifiers));
    // All the grabs are sent before the first check waits for the server. Each cookie is then
    // checked, even after a refusal, because every error returned has to be freed here.
    QList<xcb_void_cookie_t> cookies;
    for (const std::uint16_t mask : grabbedMasks(modifiers)) {
        cookies.append(xcb_grab_key_checked(display.connection, 1, display.root, mask, xcb_keycode_t(keyCode),
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(display.connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Another client holds the combination; the grabs that were taken go again with the handle.
        key->m_grabbed = true;
        SystemLog::instance().write(SystemLog::Type::info,
                                    QStringLiteral("The global shortcut is taken by another program"));
        return nullptr;
    }
    key->m_grabbed = true;
    Filter::instance().add(key.get());
    return key;
}

std::unique_ptr<GlobalHotKey> GlobalHotKey::throughPortal(GlobalShortcutPortal &portal, const QString &id,
                                                          const QString &description, const QString &keys,
                                                          std::uint32_t keyCode, std::uint16_t modifiers) {
    std::unique_ptr<GlobalHotKey> key(new GlobalHotKey(keyCode, modifiers));
    // The lambda holds a bare pointer to the key, which stays valid because m_release cuts this
    // connection before the key is gone.
    const QMetaObject::Connection pressed = QObject::connect(&portal, &GlobalShortcutPortal::activated, &portal,
                                                             [raw = key.get(), id](const QString &which) {
                                                                 if (which == id && raw->m_keyDown) {
                                                                     raw->m_keyDown();
                                                                 }
                                                             });
    portal.bind(id, description, GlobalShortcutPortal::preferredTrigger(keys));
    // The portal may be destroyed before the handle, hence the QPointer. m_grabbed stays false on
    // this route, so the destructor stops after this release and leaves the X server alone.
    key->m_release = [portal = QPointer<GlobalShortcutPortal>(&portal), id, pressed] {
        QObject::disconnect(pressed);
        if (portal) {
            portal->unbind(id);
        }
    };
    return key;
}

bool GlobalHotKey::grabsAreAvailable() {
    return std::holds_alternative<X11Connection>(qtX11Connection());
}

GlobalHotKey::~GlobalHotKey() {
    if (m_release) {
        m_release();
    }
    if (!m_grabbed) {
        return;
    }
    Filter::instance().remove(this);
    const auto x11 = qtX11Connection();
    if (const auto *display = std::get_if<X11Connection>(&x11)) {
        for (const std::uint16_t mask : grabbedMasks(m_modifiers)) {
            xcb_ungrab_key(display->connection, xcb_keycode_t(m_keyCode), display->root, mask);
        }
        // Ungrab requests wait in xcb's output buffer; the flush sends them now, so the
        // combination becomes free for other programs without waiting for later traffic.
        xcb_flush(display->connection);
    }
}

} // namespace hv
