#include "Platform/X11IdleTime.h"

#include <QGuiApplication>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace hv {

std::variant<std::unique_ptr<X11IdleTime>, QString> X11IdleTime::open() {
    // Only Qt's X11 platform draws over the connection; others (offscreen) may offer the interface for GL
    // without one.
    const auto *x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t *const connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) {
        return QStringLiteral("not X11 (Qt runs on the \"%1\" platform)").arg(QGuiApplication::platformName());
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        return QStringLiteral("the X server has no screen saver extension");
    }
    // The server counts idle time for all its screens alike; any root window names it.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem) {
        return QStringLiteral("the X server has no screen");
    }
    return std::unique_ptr<X11IdleTime>(new X11IdleTime(connection, screens.data->root));
}

X11IdleTime::X11IdleTime(xcb_connection_t *connection, std::uint32_t root) : m_connection(connection), m_root(root) {}

std::optional<double> X11IdleTime::idleTime() {
    xcb_screensaver_query_info_reply_t *const reply = xcb_screensaver_query_info_reply(
        m_connection, xcb_screensaver_query_info(m_connection, m_root), nullptr);
    if (!reply) {
        return std::nullopt;
    }
    const double seconds = double(reply->ms_since_user_input) / 1000.0;
    std::free(reply);
    return seconds;
}

} // namespace hv
