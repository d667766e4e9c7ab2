#pragma once

#include "support/CoroutineTest.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace hv::test {

// A message bus of its own for one test, so that no test talks to the machine's system or session bus. It
// lets everyone own any name and send anything, the way a permissive desktop bus does.
class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    ~PrivateBus() { stop(); }

    // Starts the daemon; false (with the reason in error()) when it cannot.
    bool start() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            m_error = QStringLiteral("dbus-daemon is needed (scripts/setup installs it)");
            return false;
        }
        QFile config(m_folder.path() + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) {
            m_error = config.errorString();
            return false;
        }
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir=%1</listen>\n"
                           "  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(m_folder.path())
                .toUtf8());
        config.close();
        m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                QStringLiteral("--config-file=") + config.fileName()});
        if (!m_daemon.waitForStarted() ||
            !spinUntil([&] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; })) {
            m_error = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty()) {
            m_error = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
        return true;
    }

    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // A new connection to the bus under that name; closed by disconnect() or when the bus stops.
    QDBusConnection connect(const QString &name) {
        m_connectionNames << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

    void disconnect(const QString &name) {
        QDBusConnection::disconnectFromBus(name);
        m_connectionNames.removeAll(name);
    }

    void stop() {
        for (const QString &name : std::as_const(m_connectionNames)) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_connectionNames.clear();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connectionNames;
};

} // namespace hv::test
