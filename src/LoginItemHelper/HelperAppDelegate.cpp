#include "HelperAppDelegate.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace hv {

HelperAppDelegate::HelperAppDelegate(QString applicationSocket, QString applicationProgram, QObject *parent)
    : QObject(parent), m_applicationSocket(std::move(applicationSocket)),
      m_applicationProgram(std::move(applicationProgram)) {}

QString HelperAppDelegate::applicationSocketName(const QString &applicationIdentifier) {
    // The whole name counts: the helper's own identifier begins with the application's and is no match.
    const QString ownName = applicationIdentifier + u'-' + QString::number(getuid());
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // Where the application keeps its channel when the user has no runtime folder.
        folder = QDir::tempPath() + u'/' + ownName;
    }
    return folder + u'/' + ownName + QStringLiteral(".socket");
}

void HelperAppDelegate::applicationDidFinishLaunching() {
    if (m_probe) {
        return;
    }
    m_probe = new QLocalSocket(this);
    connect(m_probe, &QLocalSocket::connected, this, &HelperAppDelegate::applicationIsRunning);
    // No socket, or one that nobody answers on (left by an application that ended): the application is not running.
    connect(m_probe, &QLocalSocket::errorOccurred, this, &HelperAppDelegate::launchApplication);
    m_probe->connectToServer(m_applicationSocket);
}

void HelperAppDelegate::applicationIsRunning() {
    m_probe->disconnect(this);
    m_probe->abort();
    m_probe->deleteLater();
}

void HelperAppDelegate::launchApplication() {
    m_probe->disconnect(this);
    m_probe->deleteLater();
    // Whether the start succeeds is not looked at: there is nobody to tell, and the next login tries again.
    QProcess::startDetached(m_applicationProgram, {});
}

} // namespace hv
