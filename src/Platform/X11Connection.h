#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <variant>

namespace hv {

// Qt's own connection to the X server and the root window of its first screen.
struct X11Connection {
    xcb_connection_t *connection; // Qt's, which outlives the application's objects
    std::uint32_t root;
};

// The connection of the application's Qt platform, or why there is none: Qt does not run on X11 (others, such
// as offscreen, may offer the interface for GL without a connection), or the server has no screen. Readers of
// the display use this one rather than a second connection, which could block on a hung server, and a broken
// one would end the process outside Qt's shutdown.
std::variant<X11Connection, QString> qtX11Connection();

// An atom asked for, and its answer (none where the server gave none): atoms asked for together before the first
// answer is read cost one wait for the server rather than one each.
xcb_intern_atom_cookie_t askForAtom(xcb_connection_t *connection, const char *name);
xcb_atom_t internedAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie);

} // namespace hv
