/*
 * Shows requests as desktop notices over D-Bus and reports what the user does with them. A request
 * passes from add(), where a timer holds it for its delay, to show(), which sends the Notify call,
 * and to shown(), which records the id the service answered with. That id ties the later signals
 * back to the request and lets the next request of the same identifier replace the notice. One
 * call at a time is on its way for an identifier, since a replacement needs the id from the call
 * before it.
 */
#include "Platform/UserNotificationCenter.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace hv {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The desktop's own sound for a new message, from the freedesktop sound naming.
const QString soundName = QStringLiteral("message-new-instant");

UserNotificationCenter *installed = nullptr;

// The negated test also sends NaN to 0. Part milliseconds round up, so a notice is not early by
// rounding: 1.2345 seconds becomes 1235 ms. The cap keeps the conversion to int defined for very
// long delays.
int delayMilliseconds(double seconds) {
    if (!(seconds > 0)) {
        return 0;
    }
    return int(std::min(std::ceil(seconds * 1000.0), double(std::numeric_limits<int>::max())));
}

} // namespace

UserNotificationCenter &UserNotificationCenter::current() {
    if (installed) {
        return *installed;
    }
    static auto *sessionCenter = new DBusUserNotificationCenter(QDBusConnection::sessionBus(), qApp);
    return *sessionCenter;
}

void UserNotificationCenter::setCurrent(UserNotificationCenter *center) {
    installed = center;
}

DBusUserNotificationCenter::DBusUserNotificationCenter(QDBusConnection bus, QObject *parent)
    : UserNotificationCenter(parent), m_bus(std::move(bus)) {
    // Without a bus no signal is connected, but requests are still accepted; show() then fails
    // each when it is due.
    if (!m_bus.isConnected()) {
        return;
    }
    // Naming the service has each signal's sender checked against the name's current owner.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

// Notices already shown keep only their category's identifier, so their actions are looked up in
// the new table from here on. Of two categories with one identifier the later wins.
void DBusUserNotificationCenter::setNotificationCategories(const QList<UserNotificationCategory> &categories) {
    m_categories.clear();
    for (const UserNotificationCategory &category : categories) {
        m_categories.insert(category.identifier, category.actions);
    }
}

// Even a request without delay goes through a timer, so it is shown from the event loop and not
// inside this call. The completion of a request it replaces does run inside this call.
void DBusUserNotificationCenter::add(const UserNotificationRequest &request, Completion completion) {
    const QString identifier = request.identifier;
    // The firing timer leaves this table before it shows its request, so the one taken here is never emitting.
    if (QTimer *replaced = m_delayed.take(identifier)) {
        delete replaced;
        complete(m_delayedRequests.take(identifier).completion, std::nullopt);
    }
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, identifier, timer] {
        m_delayed.remove(identifier);
        // Deleted later because the timer is still emitting its timeout here.
        timer->deleteLater();
        show(m_delayedRequests.take(identifier));
    });
    m_delayed.insert(identifier, timer);
    m_delayedRequests.insert(identifier, Pending{request, std::move(completion)});
    timer->start(delayMilliseconds(request.triggerDelay));
}

void DBusUserNotificationCenter::show(Pending pending) {
    const QString identifier = pending.request.identifier;
    // With requests A, B and C for one identifier, A on its way and B waiting, the arrival of C
    // completes B without an error and takes its place. C is sent once A is answered.
    if (const auto waiting = m_inFlight.find(identifier); waiting != m_inFlight.end()) {
        // The notice of the call on its way is the one to replace: this waits for its id.
        if (waiting->has_value()) {
            complete((*waiting)->completion, std::nullopt);
        }
        *waiting = std::move(pending);
        return;
    }
    if (!m_bus.isConnected()) {
        failed(QStringLiteral("No session bus"), pending.completion);
        return;
    }
    // Notify takes the actions as one flat list, each identifier followed by its title. An unknown
    // category gives an empty list, and so no buttons.
    QStringList actions;
    for (const UserNotificationAction &action : m_categories.value(pending.request.categoryIdentifier)) {
        actions << action.identifier << action.title;
    }
    QVariantMap hints;
    if (pending.request.playsSound) {
        hints.insert(QStringLiteral("sound-name"), soundName);
    }
    if (!QCoreApplication::applicationName().isEmpty()) {
        hints.insert(QStringLiteral("desktop-entry"), QCoreApplication::applicationName());
    }
    // An id of 0 asks for a new notice, any other for the replacement of that one. The final -1
    // leaves the time on screen to the service.
    QDBusMessage notify = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The name the user knows the application by; its identifier names only its desktop entry.
    notify << QGuiApplication::applicationDisplayName() << m_noticeOfRequest.value(identifier, 0u) << QString()
           << pending.request.title << pending.request.body << actions << hints << -1;
    // An entry without a value means that a call is on its way and nothing waits behind it.
    m_inFlight.insert(identifier, std::nullopt);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, pending = std::move(pending)](QDBusPendingCallWatcher *finished) { shown(finished, pending); });
}

void DBusUserNotificationCenter::shown(QDBusPendingCallWatcher *watcher, Pending pending) {
    watcher->deleteLater();
    const QString identifier = pending.request.identifier;
    // The entry is taken out before anything else is sent; left in, it would make show() below
    // queue the next request behind a call that has already ended.
    const std::optional<Pending> next = m_inFlight.take(identifier);
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        failed(reply.error().name() + QStringLiteral(": ") + reply.error().message(), pending.completion);
    } else {
        const uint id = reply.value();
        // The service may answer with another id than the one it was asked to replace. The old id
        // is then forgotten, so its closing is not reported as the closing of the new notice.
        if (const auto previous = m_noticeOfRequest.constFind(identifier);
            previous != m_noticeOfRequest.constEnd() && *previous != id) {
            m_issued.remove(*previous);
        }
        m_issued.insert(id, Issued{identifier, pending.request.categoryIdentifier});
        m_noticeOfRequest.insert(identifier, id);
        complete(pending.completion, std::nullopt);
    }
    // Sent after a failure too, and after the new id is stored, so that it replaces the notice
    // just shown.
    if (next) {
        show(*next);
    }
}

// Only the first failure of this centre is logged, while each failed request's completion gets its
// own error.
void DBusUserNotificationCenter::failed(const QString &error, const Completion &completion) {
    if (!m_unavailableLogged) {
        m_unavailableLogged = true;
        SystemLog::instance().write(
            SystemLog::Type::info,
            QStringLiteral("Desktop notifications cannot be shown (%1); they are dropped").arg(error));
    }
    complete(completion, error);
}

void DBusUserNotificationCenter::complete(const Completion &completion, const std::optional<QString> &error) {
    if (completion) {
        completion(error);
    }
}

// The service's signals also concern other programs' notices, whose ids are not in the table. A
// key that the category does not declare at this moment is dropped as well.
void DBusUserNotificationCenter::onActionInvoked(uint id, const QString &actionKey) {
    const auto issued = m_issued.constFind(id);
    if (issued == m_issued.constEnd()) {
        return;
    }
    for (const UserNotificationAction &action : m_categories.value(issued->categoryIdentifier)) {
        if (action.identifier == actionKey) {
            emit actionInvoked(issued->requestIdentifier, issued->categoryIdentifier, actionKey);
            return;
        }
    }
}

void DBusUserNotificationCenter::onNotificationClosed(uint id, uint) {
    const auto issued = m_issued.find(id);
    if (issued == m_issued.end()) {
        return;
    }
    // Copied first, since the erase below ends the entry it is read from.
    const QString identifier = issued->requestIdentifier;
    m_issued.erase(issued);
    // With the id forgotten, the next request of this identifier sends 0 and opens a new notice.
    if (m_noticeOfRequest.value(identifier) == id) {
        m_noticeOfRequest.remove(identifier);
    }
    emit closed(identifier);
}

} // namespace hv
