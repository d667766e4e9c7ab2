#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace hv {

// The desktop portal's global shortcuts, where the session offers them (Wayland desktops that cannot grab keys for
// a client): one portal session for the process, in which every shortcut the application holds is bound; the
// desktop asks the user to confirm or change the keys, so the keys the application names are only preferred
// ones. Whether the portal offers them is asked when the object is made and known shortly after. Main thread only.
class GlobalShortcutPortal final : public QObject {
    Q_OBJECT
public:
    enum class State { unknown, offered, notOffered };

    // One shortcut as BindShortcuts takes and the portal's answers give it: an id and its properties
    // ("description", "preferred_trigger", and in answers "trigger_description").
    struct Shortcut {
        QString id;
        QVariantMap properties;
    };

    explicit GlobalShortcutPortal(QDBusConnection bus, QObject *parent = nullptr);

    State state() const { return m_state; }
    // Why the portal cannot serve, in a few words for the log; empty while it can or is not known.
    QString notOfferedReason() const { return m_reason; }
    // The portal session's object; empty until the portal made one.
    QString sessionHandle() const { return m_session; }

    // Binds the shortcut (again, with a new description or key) together with the others held.
    void bind(const QString &id, const QString &description, const QString &preferredTrigger);
    void unbind(const QString &id);

    // The portal's form of a recorded shortcut's keys: "Ctrl+Alt+Super+T" gives "CTRL+ALT+LOGO+t".
    static QString preferredTrigger(const QString &description);

signals:
    void stateChanged();
    // The user pressed the keys the desktop gave the shortcut.
    void activated(const QString &id);

private slots:
    void requestAnswered(uint response, const QVariantMap &results);
    void shortcutActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                           const QVariantMap &options);

private:
    void setState(State state, const QString &reason = {});
    void sync();
    void createSession();
    void bindAll();
    // Sends a call that the portal answers through a Request object; `answered` gets its results.
    void request(const QString &method, QList<QVariant> arguments, QVariantMap options,
                 std::function<void(uint, const QVariantMap &)> answered);
    QString nextToken();

    QDBusConnection m_bus;
    State m_state = State::unknown;
    QString m_reason;
    QMap<QString, QVariantMap> m_shortcuts;
    QString m_session;
    bool m_creating = false;
    bool m_bindPending = false;
    QString m_requestPath;
    std::function<void(uint, const QVariantMap &)> m_answered;
    int m_tokens = 0;
};

QDBusArgument &operator<<(QDBusArgument &argument, const GlobalShortcutPortal::Shortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, GlobalShortcutPortal::Shortcut &shortcut);

} // namespace hv

Q_DECLARE_METATYPE(hv::GlobalShortcutPortal::Shortcut)
