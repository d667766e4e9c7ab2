#include "Platform/TrayHostWatcher.h"

#include "Platform/X11Connection.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace hv {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

TrayHostWatcher::TrayHostWatcher(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) {
    if (m_bus.isConnected()) {
        m_watcher = new QDBusServiceWatcher(watcherService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatcher::askForHost);
        // A watcher may come before any panel that shows its items; it announces each host that registers. The
        // signal only prompts the question, so a peer that sends it falsely makes nothing appear.
        m_bus.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                      SLOT(askForHost()));
        askForHost();
    }
    watchXEmbed();
}

TrayHostWatcher::~TrayHostWatcher() {
    if (m_bus.isConnected()) {
        m_bus.disconnect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"),
                         this, SLOT(askForHost()));
    }
    if (m_x11) {
        if (QCoreApplication *application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
}

void TrayHostWatcher::askForHost() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Asking starts no watcher that the bus could activate: only one that runs counts.
    get.setAutoStartService(false);
    auto *answer = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            return;
        }
        const QVariant registered = reply.value().variant();
        if (registered.typeId() == QMetaType::Bool && registered.toBool()) {
            emit trayAppeared(Kind::statusNotifier);
        }
    });
}

void TrayHostWatcher::watchXEmbed() {
    const auto x11 = qtX11Connection();
    const auto *connection = std::get_if<X11Connection>(&x11);
    if (!connection) {
        return;
    }
    // A tray manager that takes the selection announces it to the root window's clients with a "MANAGER" message,
    // which Qt's connection receives since Qt watches the root window's structure.
    const xcb_intern_atom_cookie_t manager = askForAtom(connection->connection, "MANAGER");
    const xcb_intern_atom_cookie_t selection = askForAtom(connection->connection, "_NET_SYSTEM_TRAY_S0");
    m_managerAtom = internedAtom(connection->connection, manager);
    m_traySelection = internedAtom(connection->connection, selection);
    if (m_managerAtom == XCB_ATOM_NONE || m_traySelection == XCB_ATOM_NONE) {
        return;
    }
    m_x11 = connection->connection;
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The one there already, once the caller has connected to the signal.
    QTimer::singleShot(0, this, &TrayHostWatcher::checkXEmbedOwner);
}

void TrayHostWatcher::checkXEmbedOwner() {
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(m_x11, xcb_get_selection_owner(m_x11, m_traySelection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    if (owned) {
        emit trayAppeared(Kind::xembed);
    }
}

bool TrayHostWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto *announcement = static_cast<const xcb_client_message_event_t *>(message);
    if (announcement->type == m_managerAtom && announcement->format == 32 &&
        announcement->data.data32[1] == m_traySelection) {
        // Told from the event loop, after Qt has seen the message itself: an icon made in answer then finds the
        // tray as Qt's own tracking of it does, rather than inside Qt's handling of the event.
        QTimer::singleShot(0, this, [this] { emit trayAppeared(Kind::xembed); });
    }
    return false; // Qt handles its own events as before
}

} // namespace hv
