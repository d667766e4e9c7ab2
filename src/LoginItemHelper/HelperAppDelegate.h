#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalSocket;

namespace hv {

// Starts the application once, at login, unless it already runs. A running application is recognised by its
// single-instance channel: a socket of the application's identifier in the user's runtime folder that accepts a
// connection. The probe connects and closes without writing, so the running application does nothing.
class HelperAppDelegate final : public QObject {
    Q_OBJECT

public:
    // The socket that the application listens on, and the program that is started when nobody answers there.
    HelperAppDelegate(QString applicationSocket, QString applicationProgram, QObject *parent = nullptr);

    // The launch check; runs once, when the event loop has started.
    void applicationDidFinishLaunching();

    // The socket name the application's channel listens on for this user.
    static QString applicationSocketName(const QString &applicationIdentifier);

private:
    void applicationIsRunning();
    void launchApplication();

    const QString m_applicationSocket;
    const QString m_applicationProgram;
    QPointer<QLocalSocket> m_probe;
};

} // namespace hv
