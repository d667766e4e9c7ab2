/*
 * Picks one source of idle time for the kind of display session and hands it out to the whole
 * process. Where no source can be had, the result is a NoIdleTime that carries the reason. An
 * instance set by setInstance() takes precedence, and the session's own source is built only when
 * it is first needed.
 */
#include "Platform/IdleTime.h"

#include "Platform/DisplaySession.h"
#include "Platform/SessionBusIdleTime.h"
#include "Platform/X11IdleTime.h"

#include <QDBusConnection>

#include <atomic>

namespace hv {

namespace {
std::atomic<IdleTime *> installed{nullptr};
} // namespace

std::unique_ptr<IdleTime> IdleTime::forCurrentSession() {
    switch (currentDisplaySession()) {
    case DisplaySession::x11: {
        auto x11 = X11IdleTime::open();
        if (auto *source = std::get_if<std::unique_ptr<X11IdleTime>>(&x11)) {
            return std::move(*source);
        }
        return std::make_unique<NoIdleTime>(std::get<QString>(x11));
    }
    case DisplaySession::wayland: {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            return std::make_unique<SessionBusIdleTime>(bus);
        }
        return std::make_unique<NoIdleTime>(QStringLiteral("no session bus to ask for it"));
    }
    case DisplaySession::none:
        break;
    }
    return std::make_unique<NoIdleTime>(QStringLiteral("no display"));
}

IdleTime &IdleTime::instance() {
    // Read at each call, so a change of instance shows at the next one; a reference handed out
    // earlier still names the former source.
    if (IdleTime *idleTime = installed.load()) {
        return *idleTime;
    }
    // Never destroyed: its display connection and D-Bus watchers must not be torn down after the application.
    static IdleTime *const sessionIdleTime = forCurrentSession().release();
    return *sessionIdleTime;
}

void IdleTime::setInstance(IdleTime *idleTime) {
    installed.store(idleTime);
}

} // namespace hv
