// An X server of a test's own on a display number no other server holds. Tests that run side by side look for a
// free number at the same moment, so a number without a socket or lock file is only a candidate: the server is
// started on it, and only its own word that it serves there (the number, written on its output once it listens)
// makes the display the test's. A server that finds the number taken meanwhile stops, and the next one is tried;
// without that, a test whose server lost the race went on with the other test's display.
#pragma once

#include "support/MainLoopWaits.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace hv::test {

// Starts the program (Xvfb) with the arguments on the first display from the given number on that it can hold, and
// returns that display (":N"); an empty text when no server could be started. The server's standard output has
// carried the number and is the caller's from then on.
inline QString startXvfb(QProcess &server, const QString &program, int first, const QStringList &arguments) {
    constexpr int attempts = 40;
    for (int n = first, tried = 0; tried < attempts; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
            continue;
        }
        ++tried;
        server.start(program,
                     QStringList{QStringLiteral(":%1").arg(n), QStringLiteral("-displayfd"), QStringLiteral("1")} +
                         arguments);
        if (!server.waitForStarted()) {
            return {};
        }
        // A server starts slowly beside a full test run and a build; the limit is only reached when it hangs.
        spinUntil([&] { return server.canReadLine() || server.state() != QProcess::Running; }, 60000);
        if (server.canReadLine() && server.readLine().trimmed() == QByteArray::number(n)) {
            return QStringLiteral(":%1").arg(n);
        }
        const bool hung = server.state() == QProcess::Running;
        server.kill();
        server.waitForFinished();
        if (hung) {
            return {};
        }
    }
    return {};
}

} // namespace hv::test
