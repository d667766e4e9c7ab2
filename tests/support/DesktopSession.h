#pragma once

#include "support/CoroutineTest.h"
#include "support/XvfbStart.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace hv::test {

// A display of its own with a window manager, for what only a window manager does to a window.
class DesktopSession {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || manager.isEmpty()) {
            return false;
        }
        m_display = startXvfb(m_server, xvfb, 500 + int(getpid() % 400),
                              {QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("640x720x24")});
        if (m_display.isEmpty()) {
            return false;
        }
        m_manager.setProcessEnvironment(environment());
        m_manager.start(manager, {});
        xcb_connection_t *connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
        const auto settled = [&] { return managerAnnounced(connection) || m_manager.state() != QProcess::Running; };
        const bool announced = !xcb_connection_has_error(connection) && m_manager.waitForStarted() &&
                               spinUntil(settled) && m_manager.state() == QProcess::Running;
        xcb_disconnect(connection);
        return announced;
    }
    ~DesktopSession() {
        for (QProcess *process : {&m_manager, &m_server}) {
            process->terminate();
            process->waitForFinished();
        }
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
    // For a program of ours on this display: the D-Bus library's buffers that Qt's X11 platform leaves are not
    // ours, so the leak checker stays out of it.
    QProcessEnvironment probeEnvironment() const {
        QProcessEnvironment probe = environment();
        probe.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return probe;
    }

private:
    // Whether the window manager has announced itself on the root window, which it does once it has taken the
    // screen over: a window mapped from then on is managed.
    static bool managerAnnounced(xcb_connection_t *connection) {
        const char *name = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (!atom) {
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t *check = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool announced = check && xcb_get_property_value_length(check) == 4;
        std::free(check);
        std::free(atom);
        return announced;
    }

    QString m_display;
    QProcess m_server;
    QProcess m_manager;
};

} // namespace hv::test
