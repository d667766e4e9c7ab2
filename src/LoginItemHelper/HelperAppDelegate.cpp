#include "HelperAppDelegate.h"

#include "Platform/SingleInstanceSocket.h"

#include <QLocalSocket>
#include <QProcess>

namespace hv {

HelperAppDelegate::HelperAppDelegate(std::optional<QString> applicationSocket, QString applicationProgram,
                                     QObject *parent)
    : QObject(parent), m_applicationSocket(std::move(applicationSocket)),
      m_applicationProgram(std::move(applicationProgram)) {}

void HelperAppDelegate::applicationDidFinishLaunching() {
    if (m_checked) {
        return;
    }
    m_checked = true;
    // Without a private folder the application has no channel either: nothing can tell that it runs.
    if (!m_applicationSocket) {
        launchApplication();
        return;
    }
    m_probe = new QLocalSocket(this);
    connect(m_probe, &QLocalSocket::connected, this, &HelperAppDelegate::connectedToSocket);
    // No socket, or one that nobody answers on (left by an application that ended): the application is not running.
    connect(m_probe, &QLocalSocket::errorOccurred, this, [this] {
        endProbe();
        launchApplication();
    });
    m_probe->connectToServer(*m_applicationSocket);
}

void HelperAppDelegate::connectedToSocket() {
    const bool running = singleInstanceSocket::reachesOwnServer(*m_probe, *m_applicationSocket);
    endProbe();
    if (!running) {
        launchApplication();
    }
}

void HelperAppDelegate::endProbe() {
    m_probe->disconnect(this);
    m_probe->abort();
    m_probe->deleteLater();
}

void HelperAppDelegate::launchApplication() {
    // Whether the start succeeds is not looked at: there is nobody to tell, and the next login tries again.
    QProcess::startDetached(m_applicationProgram, {});
}

} // namespace hv
