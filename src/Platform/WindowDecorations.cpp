#include "Platform/WindowDecorations.h"

#include "Platform/X11Connection.h"

#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace hv {

namespace {

// The Motif window manager hints, as window managers read them.
constexpr std::uint32_t decorationsField = 1u << 1;
constexpr std::uint32_t decorateAll = 1u << 0;
constexpr std::uint32_t decorateResizeHandle = 1u << 2;
// Every decoration but the resize handle, spelt out: not every window manager reads "all but" from decorateAll.
constexpr std::uint32_t decorationsButHandle = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6);

bool isMapped(xcb_connection_t *connection, xcb_get_window_attributes_cookie_t cookie) {
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, cookie, nullptr);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return mapped;
}

// The X11 side of a window that has one: none off X11 or before the window is made.
struct X11Window {
    xcb_connection_t *connection;
    xcb_window_t id;
    xcb_window_t root;
};

std::optional<X11Window> x11Window(QWindow *window) {
    const auto x11 = qtX11Connection();
    const auto *display = std::get_if<X11Connection>(&x11);
    if (!window || !display || window->winId() == 0) {
        return std::nullopt;
    }
    return X11Window{display->connection, xcb_window_t(window->winId()), display->root};
}

} // namespace

void removeResizeHandle(QWindow *window) {
    const std::optional<X11Window> x11 = x11Window(window);
    if (!x11) {
        return;
    }
    xcb_connection_t *connection = x11->connection;
    const xcb_atom_t atom = internedAtom(connection, askForAtom(connection, "_MOTIF_WM_HINTS"));
    if (atom == XCB_ATOM_NONE) {
        return;
    }

    // flags, functions, decorations, input mode, status
    std::array<std::uint32_t, 5> hints{decorationsField, 0, decorationsButHandle, 0, 0};
    const xcb_window_t id = x11->id;
    xcb_get_property_reply_t *stored =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, atom, atom, 0, 5), nullptr);
    if (stored && stored->format == 32 && xcb_get_property_value_length(stored) >= int(sizeof(hints))) {
        std::memcpy(hints.data(), xcb_get_property_value(stored), sizeof(hints));
        if (!(hints[0] & decorationsField) || (hints[2] & decorateAll)) {
            hints[2] = decorationsButHandle;
        }
        hints[0] |= decorationsField;
        hints[2] &= ~decorateResizeHandle;
    }
    std::free(stored);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, std::uint32_t(hints.size()),
                        hints.data());
    xcb_flush(connection);
}

void setSkipTaskbarAndPager(QWindow *window, bool skip) {
    const std::optional<X11Window> x11 = x11Window(window);
    if (!x11) {
        return;
    }
    xcb_connection_t *connection = x11->connection;
    const xcb_window_t id = x11->id;
    // Asked for together, so that they cost one wait for the server rather than one each: the main window asks at
    // every show, and the start shows it.
    const xcb_intern_atom_cookie_t stateCookie = askForAtom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t taskbarCookie = askForAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_intern_atom_cookie_t pagerCookie = askForAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(connection, id);
    const xcb_atom_t state = internedAtom(connection, stateCookie);
    const std::array<xcb_atom_t, 2> ours{internedAtom(connection, taskbarCookie),
                                         internedAtom(connection, pagerCookie)};
    const bool mapped = isMapped(connection, attributesCookie);
    if (state == XCB_ATOM_NONE || ours[0] == XCB_ATOM_NONE || ours[1] == XCB_ATOM_NONE) {
        return;
    }
    if (mapped) {
        // The window manager owns the state of a mapped window: it is asked, as by an application (source 1).
        constexpr std::uint32_t remove = 0;
        constexpr std::uint32_t add = 1;
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof(message));
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = skip ? add : remove;
        message.data.data32[1] = ours[0];
        message.data.data32[2] = ours[1];
        message.data.data32[3] = 1;
        xcb_send_event(connection, 0, x11->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    } else {
        std::vector<xcb_atom_t> atoms;
        xcb_get_property_reply_t *stored = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (stored && stored->format == 32 && stored->type == XCB_ATOM_ATOM) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(stored));
            atoms.assign(values, values + xcb_get_property_value_length(stored) / 4);
        }
        std::free(stored);
        std::erase_if(atoms, [&](xcb_atom_t atom) { return atom == ours[0] || atom == ours[1]; });
        if (skip) {
            atoms.insert(atoms.end(), ours.begin(), ours.end());
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            std::uint32_t(atoms.size()), atoms.data());
    }
    xcb_flush(connection);
}

void setTransientFor(QWindow *window, QWindow *parent) {
    const std::optional<X11Window> x11 = x11Window(window);
    if (!x11) {
        return;
    }
    xcb_connection_t *connection = x11->connection;
    const xcb_window_t id = x11->id;
    if (parent && parent->winId() != 0) {
        const auto parentId = xcb_window_t(parent->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &parentId);
    } else {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(connection);
}

bool windowsComposited() {
    const auto x11 = qtX11Connection();
    const auto *display = std::get_if<X11Connection>(&x11);
    return !display || compositingManagerRuns(display->connection);
}

bool compositingManagerRuns(xcb_connection_t *connection) {
    // Screen 0, the one whose root window the rest of the program reads.
    const char *name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t *atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name), nullptr);
    // A name the server has never seen is one that no client has claimed.
    const xcb_atom_t selection = atomReply ? atomReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atomReply);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace hv
