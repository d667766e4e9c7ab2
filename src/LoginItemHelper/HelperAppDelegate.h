#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QLocalSocket;

namespace hv {

// Starts the application once, at login, unless it already runs. A running application is recognised by its
// single-instance channel, found where the application listens (singleInstanceSocket::name): a socket that
// accepts a connection from a server of this user. A socket of anyone else, or no private folder for one, means
// the application does not run. The probe connects and closes without writing, so the running application does
// nothing.
class HelperAppDelegate final : public QObject {
    Q_OBJECT

public:
    // The socket that the application listens on (none without a private folder for it), and the program that is
    // started when no application of this user answers there.
    HelperAppDelegate(std::optional<QString> applicationSocket, QString applicationProgram, QObject *parent = nullptr);

    // The launch check; runs once, when the event loop has started.
    void applicationDidFinishLaunching();

private:
    void connectedToSocket();
    void endProbe();
    void launchApplication();

    const std::optional<QString> m_applicationSocket;
    const QString m_applicationProgram;
    QPointer<QLocalSocket> m_probe;
    bool m_checked = false;
};

} // namespace hv
