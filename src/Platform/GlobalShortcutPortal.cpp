/*
 * Keeps the wanted shortcuts in a map and brings the desktop portal in line with it through
 * asynchronous D-Bus calls. bind() and unbind() change the map and mark work as pending; sync()
 * then takes the next step, first creating a session and then binding the whole map in it. One
 * request is open at a time: its path in m_requestPath holds sync() back until requestAnswered()
 * clears it and calls sync() again. Presses come back as the portal's Activated signal and leave
 * as activated().
 */
#include "Platform/GlobalShortcutPortal.h"

#include "Platform/SystemLog.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QStringList>

namespace hv {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

void log(SystemLog::Type type, const QString &text) {
    SystemLog::instance().write(type, text);
}

} // namespace

// The order of the fields is the wire format, a structure of a string and a property map, so the
// reading operator below must keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const GlobalShortcutPortal::Shortcut &shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, GlobalShortcutPortal::Shortcut &shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

GlobalShortcutPortal::GlobalShortcutPortal(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)) {
    // Registration lets QtDBus use the streaming operators above; without it the shortcut list
    // could not be sent as an argument of BindShortcuts.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    // The Activated slot is found by its text, which names the path type: it must be known by then.
    qRegisterMetaType<QDBusObjectPath>();
    if (!m_bus.isConnected()) {
        setState(State::notOffered, QStringLiteral("no session bus"));
        return;
    }
    // Naming the service makes the bus deliver the signal only from the portal's owner.
    m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // Asking for the interface's version shows whether the portal implements it. Any normal reply
    // counts as an offer, and the number itself is not read. The state stays unknown until the
    // reply arrives.
    QDBusMessage version = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << shortcutsInterface << QStringLiteral("version");
    auto *answer = new QDBusPendingCallWatcher(m_bus.asyncCall(version), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage) {
            setState(State::notOffered,
                     QStringLiteral("the desktop portal offers no global shortcuts (%1)").arg(reply.errorName()));
            return;
        }
        setState(State::offered);
        // Shortcuts bound while the state was still unknown are only stored; this sends them.
        sync();
    });
}

void GlobalShortcutPortal::setState(State state, const QString &reason) {
    m_state = state;
    m_reason = reason;
    if (state == State::notOffered) {
        log(SystemLog::Type::info, QStringLiteral("No global shortcut: ") + reason);
    }
    emit stateChanged();
}

// Every part but the last is treated as a modifier and translated, or put in upper case when it is
// not in the table. A last part of one character is put in lower case, while a longer key name is
// kept: "Ctrl+F5" gives "CTRL+F5".
QString GlobalShortcutPortal::preferredTrigger(const QString &description) {
    static const QMap<QString, QString> modifiers{{QStringLiteral("Ctrl"), QStringLiteral("CTRL")},
                                                  {QStringLiteral("Alt"), QStringLiteral("ALT")},
                                                  {QStringLiteral("Super"), QStringLiteral("LOGO")},
                                                  {QStringLiteral("Shift"), QStringLiteral("SHIFT")}};
    QStringList parts = description.split(u'+');
    // "Ctrl++" ends with the plus key itself.
    if (description.endsWith(QLatin1String("++"))) {
        // Splitting "Ctrl++" gives "Ctrl" and two empty parts; one is dropped and the other
        // becomes "plus", so the result is "CTRL+plus".
        parts.removeLast();
        parts.last() = QStringLiteral("plus");
    }
    QStringList trigger;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (i + 1 < parts.size()) {
            trigger << modifiers.value(part, part.toUpper());
        } else {
            trigger << (part.size() == 1 ? part.toLower() : part);
        }
    }
    return trigger.join(u'+');
}

void GlobalShortcutPortal::bind(const QString &id, const QString &description, const QString &preferredTrigger) {
    QVariantMap properties{{QStringLiteral("description"), description}};
    if (!preferredTrigger.isEmpty()) {
        properties.insert(QStringLiteral("preferred_trigger"), preferredTrigger);
    }
    // An id already held has its properties replaced, and the next BindShortcuts call carries the
    // new ones.
    m_shortcuts.insert(id, properties);
    m_bindPending = true;
    sync();
}

void GlobalShortcutPortal::unbind(const QString &id) {
    if (!m_shortcuts.remove(id)) {
        return;
    }
    // The portal binds and never unbinds: the session goes, and a new one holds the shortcuts that remain.
    if (!m_session.isEmpty()) {
        m_bus.asyncCall(QDBusMessage::createMethodCall(
            portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
        m_session.clear();
    }
    // With no shortcut left nothing is pending, so sync() does not open a new session just to hold
    // an empty list.
    m_bindPending = !m_shortcuts.isEmpty();
    sync();
}

void GlobalShortcutPortal::sync() {
    // Each reason to wait has an event that calls sync() again: the version reply, a later bind()
    // or unbind(), or the answer to the open request.
    if (m_state != State::offered || !m_bindPending || !m_requestPath.isEmpty()) {
        return;
    }
    if (m_session.isEmpty()) {
        createSession();
    } else {
        bindAll();
    }
}

QString GlobalShortcutPortal::nextToken() {
    return QStringLiteral("hourvane%1").arg(++m_tokens);
}

// m_bindPending stays set through this request, so the sync() that follows a good answer goes on
// to bindAll().
void GlobalShortcutPortal::createSession() {
    request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), nextToken()}},
            [this](uint response, const QVariantMap &results) {
                const QVariant handle = results.value(QStringLiteral("session_handle"));
                // The handle is accepted as an object path or as a plain string, since the variant
                // may hold either.
                m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : handle.toString();
                if (response != 0 || m_session.isEmpty()) {
                    m_session.clear();
                    // Without this the sync() after the answer would ask for a session again at
                    // once, and keep doing so as long as the portal refuses. The next bind() tries
                    // again.
                    m_bindPending = false;
                    log(SystemLog::Type::error,
                        QStringLiteral("The desktop portal made no shortcut session (answer %1)").arg(response));
                }
            });
}

void GlobalShortcutPortal::bindAll() {
    // Cleared before the call rather than on the answer, so a bind() made while this request is
    // open sets it again and is sent once the answer is in.
    m_bindPending = false;
    QList<Shortcut> shortcuts;
    for (auto it = m_shortcuts.cbegin(); it != m_shortcuts.cend(); ++it) {
        shortcuts.append({it.key(), it.value()});
    }
    const QString session = m_session;
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {},
            [session](uint response, const QVariantMap &) {
                // 1: the user declined in the desktop's dialog; the shortcuts stay unbound until recorded again.
                if (response != 0) {
                    log(SystemLog::Type::info,
                        QStringLiteral("The desktop bound no global shortcut (answer %1)").arg(response));
                }
            });
}

// Must be called only when no other request is open, as m_requestPath and m_answered hold just
// one; sync() sees to that.
void GlobalShortcutPortal::request(const QString &method, QList<QVariant> arguments, QVariantMap options,
                                   std::function<void(uint, const QVariantMap &)> answered) {
    const QString token = nextToken();
    options.insert(QStringLiteral("handle_token"), token);
    // The portal names the request object after the caller and the token; listening starts before the call so
    // that no answer is missed.
    QString sender = m_bus.baseService();
    // A bus name of ":1.42" becomes "1_42", so with the token "hourvane2" the path ends in
    // "/request/1_42/hourvane2".
    sender.remove(0, 1).replace(u'.', u'_');
    m_requestPath = portalPath + QStringLiteral("/request/") + sender + u'/' + token;
    m_answered = std::move(answered);
    m_bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                  SLOT(requestAnswered(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    arguments.append(options);
    call.setArguments(arguments);
    auto *sent = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(sent, &QDBusPendingCallWatcher::finished, this, [this, path = m_requestPath](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // A normal reply only means the call was accepted; the result follows in the Response
        // signal. After an error no such signal can be counted on, so the request is ended here
        // with a failure code. Comparing the paths keeps a late error from ending a newer request.
        if (reply.type() == QDBusMessage::ErrorMessage && m_requestPath == path) {
            log(SystemLog::Type::error,
                QStringLiteral("The desktop portal refused the shortcuts: %1").arg(reply.errorMessage()));
            requestAnswered(2, {});
        }
    });
}

void GlobalShortcutPortal::requestAnswered(uint response, const QVariantMap &results) {
    if (m_requestPath.isEmpty()) {
        return;
    }
    m_bus.disconnect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                     SLOT(requestAnswered(uint, QVariantMap)));
    // The path and the handler are both cleared before the handler runs, so the object is ready
    // for a new request by the time sync() is reached.
    m_requestPath.clear();
    if (const auto answered = std::exchange(m_answered, nullptr)) {
        answered(response, results);
    }
    sync();
}

void GlobalShortcutPortal::shortcutActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                             const QVariantMap &) {
    // Signals for a session already given up, or for an id no longer held, are dropped; they can
    // still arrive after unbind() because closing the session is asynchronous.
    if (!m_session.isEmpty() && session.path() == m_session && m_shortcuts.contains(id)) {
        emit activated(id);
    }
}

} // namespace hv
