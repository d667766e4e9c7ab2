/*
 * Gives tests an X server of their own and a way to change environment variables for a while. Xvfb
 * keeps the display that start obtained, and clientEnvironment and probe build on it, so start has
 * to return true before they are used. The server's audit output, read from its standard error,
 * lets probe count a program's connections.
 */
#pragma once

#include "support/CoroutineTest.h"
#include "support/XvfbStart.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <optional>
#include <unistd.h>

namespace hv::test {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedSessionEnvironment {
public:
    ~ScopedSessionEnvironment() {
        for (const auto &[name, value] : m_saved) {
            if (value) {
                // An empty optional means the variable was not set at all, so it is removed again
                // rather than left set to an empty value.
                qputenv(name.constData(), *value);
            } else {
                qunsetenv(name.constData());
            }
        }
    }
    void set(const char *name, const std::optional<QByteArray> &value) {
        // Only the first change of a name saves its value. If DISPLAY was :0 and a test sets :5
        // and then :6, the destructor still restores :0.
        if (!m_saved.contains(name)) {
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        }
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    void clearSession() {
        set("DISPLAY", std::nullopt);
        set("WAYLAND_DISPLAY", std::nullopt);
        set("XDG_SESSION_TYPE", std::nullopt);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

// A display number that no server holds here.
inline QByteArray freeDisplay() {
    // The search starts at a number taken from the process id, so test processes running side by
    // side mostly begin apart: process 1234 starts at 134 and goes up until neither socket nor
    // lock file exists.
    for (int n = 100 + int(getpid() % 400);; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
            return ':' + QByteArray::number(n);
        }
    }
}

// An X server of the test's own, started with the given arguments, that writes who connects to it.
class Xvfb {
public:
    bool start(const QStringList &arguments) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            return false;
        }
        m_display = startXvfb(m_server, xvfb, 100 + int(getpid() % 400),
                              QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-audit"),
                                          QStringLiteral("4"), QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("320x240x24")} +
                                  arguments)
                        .toLatin1();
        return !m_display.isEmpty();
    }
    const QByteArray &display() const { return m_display; }

    ~Xvfb() {
        m_server.terminate();
        m_server.waitForFinished();
    }

    // The environment of a program that draws on this server with Qt's X11 platform.
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // What the probe program printed, and how many connections it opened to the server.
    std::pair<QString, int> probe(const QString &program) {
        QProcess probe;
        probe.setProcessEnvironment(clientEnvironment());
        probe.start(program, QStringList());
        // The id is taken while the process is known to have started, since QProcess reports 0
        // once it has ended.
        const qint64 pid = probe.waitForStarted() ? probe.processId() : 0;
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0) {
            // A count of -1 marks a failed run, and the text is then the program's error output.
            return {QString::fromUtf8(probe.readAllStandardError()), -1};
        }
        const QString output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        hv::test::spinFor(100);
        // Reading empties the process's buffer, so the lines are gathered over all probes. The pid
        // in the pattern, closed by " )", keeps earlier probes out and stops 12 from matching 123.
        m_audit += m_server.readAllStandardError();
        const QByteArray connected = "connected from local host ( uid=" + QByteArray::number(getuid()) +
                                     " gid=" + QByteArray::number(getgid()) + " pid=" + QByteArray::number(pid) + " )";
        return {output, int(m_audit.count(connected))};
    }

private:
    QByteArray m_display;
    QProcess m_server;
    QByteArray m_audit;
};

} // namespace hv::test
