/*
 * Works out the session kind from the environment on each call and keeps no state between calls.
 */
#include "Platform/DisplaySession.h"

#include <QString>
#include <QtGlobal>

namespace hv {

DisplaySession currentDisplaySession() {
    const QString type = qEnvironmentVariable("XDG_SESSION_TYPE").toLower();
    if (type == QLatin1String("x11")) {
        return DisplaySession::x11;
    }
    if (type == QLatin1String("wayland")) {
        return DisplaySession::wayland;
    }
    // Checked before DISPLAY because a Wayland session that runs Xwayland usually sets both
    // variables.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return DisplaySession::wayland;
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        return DisplaySession::x11;
    }
    return DisplaySession::none;
}

} // namespace hv
