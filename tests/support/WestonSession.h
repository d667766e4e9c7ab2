#pragma once

#include "support/CoroutineTest.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <unistd.h>

namespace hv::test {

// A Wayland compositor of the test's own, on Weston's headless backend, for what only a real Wayland platform does to
// the program. Its socket lies in the test's runtime folder.
class WestonSession {
public:
    // Starts the compositor; false, with the reason in error(), when Weston or Qt's Wayland platform is not
    // installed (scripts/setup installs both) or the compositor does not come up.
    bool start() {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) {
            m_error = QStringLiteral("weston is not installed (scripts/setup installs it)");
            return false;
        }
        const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        if (plugins.entryList({QStringLiteral("libqwayland*.so")}).isEmpty()) {
            m_error = QStringLiteral("Qt's Wayland platform is not installed (scripts/setup installs qt6-wayland)");
            return false;
        }
        static int sessions = 0;
        m_socket = QStringLiteral("hv-weston-%1-%2").arg(getpid()).arg(++sessions);
        m_runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        m_compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                    QStringLiteral("--socket=") + m_socket, QStringLiteral("--idle-time=0"),
                                    QStringLiteral("--width=1024"), QStringLiteral("--height=768")});
        const QString socket = m_runtime + QLatin1Char('/') + m_socket;
        if (!m_compositor.waitForStarted() ||
            !spinUntil([&] { return QFile::exists(socket) || m_compositor.state() != QProcess::Running; }, 30000) ||
            m_compositor.state() != QProcess::Running) {
            m_error = QStringLiteral("weston did not start: ") + QString::fromUtf8(m_compositor.readAll());
            return false;
        }
        return true;
    }
    ~WestonSession() {
        m_compositor.terminate();
        m_compositor.waitForFinished();
    }
    QString error() const { return m_error; }

    // The environment of a program of ours that runs on Qt's Wayland platform in this session; the D-Bus library's
    // buffers that Qt's platforms leave are not ours, so the leak checker stays out of it.
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return environment;
    }

private:
    QProcess m_compositor;
    QString m_socket;
    QString m_runtime;
    QString m_error;
};

} // namespace hv::test
