// A desktop panel's tray on the session bus, as bench/desktop-figures needs it: the StatusNotifierWatcher that
// tray icons register with, which is also their host. Like a panel, it reads an item's properties again each
// time the item announces a change of its icon, tool tip, title or status, so the program under measure pays
// what it pays beside a real panel.
//
//   TrayHost   (on the bus of DBUS_SESSION_BUS_ADDRESS; prints "ready" once it owns its name)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>

#include <cstdio>

namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");

class Watcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message) {
        // An item names its bus name, or only its object path on the caller's connection.
        const bool isPath = service.startsWith(QLatin1Char('/'));
        const QString name = isPath ? message.service() : service;
        const QString path = isPath ? service : QStringLiteral("/StatusNotifierItem");
        m_items.append(name + path);
        QDBusConnection bus = QDBusConnection::sessionBus();
        for (const char *change : {"NewIcon", "NewToolTip", "NewTitle", "NewStatus"}) {
            bus.connect(name, path, itemInterface, QString::fromLatin1(change), this, SLOT(itemChanged(QDBusMessage)));
        }
        emit StatusNotifierItemRegistered(service);
        readItem(name, path);
    }
    void RegisterStatusNotifierHost(const QString &) {}

signals:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private slots:
    void itemChanged(const QDBusMessage &signal) { readItem(signal.service(), signal.path()); }

private:
    static void readItem(const QString &name, const QString &path) {
        QDBusMessage get = QDBusMessage::createMethodCall(name, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("GetAll"));
        get << itemInterface;
        QDBusConnection::sessionBus().asyncCall(get);
    }

    QStringList m_items;
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "The tray's name on the session bus is taken or no bus runs.\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "TrayHost.moc"
