#include "Platform/X11IdleTime.h"

// Xlib's macros (Bool, None, Status ...) clash with Qt's names, so its headers come last and stay here.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace hv {

struct X11IdleTime::Connection {
    Display *display = nullptr;
    XScreenSaverInfo *info = nullptr;

    ~Connection() {
        if (info) {
            XFree(info);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }
};

std::unique_ptr<X11IdleTime> X11IdleTime::open() {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display) {
        return nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(connection->display, &eventBase, &errorBase)) {
        return nullptr;
    }
    connection->info = XScreenSaverAllocInfo();
    if (!connection->info) {
        return nullptr;
    }
    return std::unique_ptr<X11IdleTime>(new X11IdleTime(std::move(connection)));
}

X11IdleTime::X11IdleTime(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11IdleTime::~X11IdleTime() = default;

std::optional<double> X11IdleTime::idleTime() {
    const std::lock_guard lock(m_mutex);
    Display *display = m_connection->display;
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), m_connection->info)) {
        return std::nullopt;
    }
    return double(m_connection->info->idle) / 1000.0;
}

} // namespace hv
