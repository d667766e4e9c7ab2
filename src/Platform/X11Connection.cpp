#include "Platform/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace hv {

std::variant<X11Connection, QString> qtX11Connection() {
    const auto *x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t *const connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) {
        return QStringLiteral("not X11 (Qt runs on the \"%1\" platform)").arg(QGuiApplication::platformName());
    }
    // The server counts idle time and keeps the window manager's properties for all its screens alike; any
    // root window names them.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem) {
        return QStringLiteral("the X server has no screen");
    }
    return X11Connection{connection, screens.data->root};
}

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t *connection, const char *name) {
    return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
}

xcb_atom_t internedAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace hv
