// Grabs a global shortcut as the application does, on Qt's X11 platform, and checks it from a second client of
// the same server: every lock-key variant is taken, a press reaches the handler whatever lock keys are on, the
// release frees the combination, and a combination another client holds is refused. Prints the outcomes as
// "name=value" words.
#include "Platform/GlobalHotKeys.h"
#include "ProbeEventLoop.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using hv::GlobalHotKey;

constexpr std::uint32_t key = 28; // "t" on the usual layouts
constexpr std::uint16_t modifiers = GlobalHotKey::controlMask | GlobalHotKey::mod1Mask;

// How many of the shortcut's lock-key variants the other client could not grab.
int taken(xcb_connection_t *other, xcb_window_t root) {
    int refused = 0;
    for (const std::uint16_t mask : GlobalHotKey::grabbedMasks(modifiers)) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(other, 1, root, mask, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(other, cookie)) {
            ++refused;
            std::free(error);
        } else {
            xcb_ungrab_key(other, key, root, mask);
        }
    }
    xcb_flush(other);
    return refused;
}

// A key press sent to the window, as the server delivers one.
void press(xcb_connection_t *other, xcb_window_t window, std::uint16_t state) {
    xcb_key_press_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_KEY_PRESS;
    event.detail = key;
    event.event = window;
    event.same_screen = 1;
    event.state = state;
    xcb_send_event(other, 0, window, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char *>(&event));
    xcb_flush(other);
}

using hv::probe::settles;
using hv::probe::spin;

} // namespace

int main(int argc, char **argv) {
    const QGuiApplication app(argc, argv);
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) {
        std::printf("no second connection\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    QWindow window;
    window.resize(50, 50);
    window.show();
    for (int i = 0; i < 500 && !window.isExposed(); ++i) {
        spin(10);
    }

    std::unique_ptr<GlobalHotKey> hotKey = GlobalHotKey::make(key, modifiers);
    if (!hotKey) {
        std::printf("not registered\n");
        return 1;
    }
    int presses = 0;
    hotKey->setKeyDownHandler([&presses] { ++presses; });
    const int takenWhileHeld = taken(other, root);
    press(other, xcb_window_t(window.winId()), modifiers | GlobalHotKey::lockMask | GlobalHotKey::mod2Mask);
    press(other, xcb_window_t(window.winId()), GlobalHotKey::controlMask);
    // The presses arrive in order: once the first is in, the second has been seen too.
    for (int i = 0; i < 500 && presses == 0; ++i) {
        spin(10);
    }
    spin(100);
    hotKey.reset();
    // The release reaches the server on our connection, which it may read after the other client's next request.
    settles([&] { return taken(other, root) == 0; });
    const int takenAfterRelease = taken(other, root);

    xcb_grab_key(other, 1, root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_flush(other);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    const bool refused = GlobalHotKey::make(key, modifiers) == nullptr;
    xcb_disconnect(other);
    std::printf("taken=%d presses=%d released=%d refused=%d\n", takenWhileHeld, presses, takenAfterRelease,
                refused ? 1 : 0);
    return 0;
}
