#include "Platform/X11IdleTime.h"

#include "Platform/X11Connection.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace hv {

std::variant<std::unique_ptr<X11IdleTime>, QString> X11IdleTime::open() {
    auto opened = qtX11Connection();
    if (const auto *reason = std::get_if<QString>(&opened)) {
        return *reason;
    }
    const X11Connection x11 = std::get<X11Connection>(opened);
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(x11.connection, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        return QStringLiteral("the X server has no screen saver extension");
    }
    return std::unique_ptr<X11IdleTime>(new X11IdleTime(x11.connection, x11.root));
}

X11IdleTime::X11IdleTime(xcb_connection_t *connection, std::uint32_t root) : m_connection(connection), m_root(root) {}

std::optional<double> X11IdleTime::idleTime() {
    xcb_screensaver_query_info_reply_t *const reply =
        xcb_screensaver_query_info_reply(m_connection, xcb_screensaver_query_info(m_connection, m_root), nullptr);
    if (!reply) {
        return std::nullopt;
    }
    const double seconds = double(reply->ms_since_user_input) / 1000.0;
    std::free(reply);
    return seconds;
}

} // namespace hv
