#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusPendingCallWatcher;
class QTimer;

namespace hv {

// A button a notice of the category offers.
struct UserNotificationAction {
    QString identifier;
    QString title;
};

// A kind of notice: the notices of the category offer its actions.
struct UserNotificationCategory {
    QString identifier;
    QList<UserNotificationAction> actions;
};

// One notice to show.
struct UserNotificationRequest {
    // A later request with the same identifier replaces this one, pending or shown.
    QString identifier;
    QString title;
    QString body;
    QString categoryIdentifier;
    bool playsSound = true;
    // Seconds from add() until the notice is shown.
    double triggerDelay = 0;
};

// The desktop's notices of this application. Used on the main thread.
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    // Called once, with what failed when the notice could not be shown; without an error when it was shown or
    // was replaced before it was due. A centre destroyed first calls none.
    using Completion = std::function<void(const std::optional<QString> &error)>;

    using QObject::QObject;

    // Replaces the categories, for the notices shown from then on.
    virtual void setNotificationCategories(const QList<UserNotificationCategory> &categories) = 0;
    virtual void add(const UserNotificationRequest &request, Completion completion = {}) = 0;

    // The process's centre, on the session bus, made on first use. A test may install its own and must
    // uninstall it (nullptr) before it dies.
    static UserNotificationCenter &current();
    static void setCurrent(UserNotificationCenter *center);

signals:
    // The user took one of the category's actions on a notice of this process.
    void actionInvoked(const QString &requestIdentifier, const QString &categoryIdentifier,
                       const QString &actionIdentifier);
    // A notice of this process went away (dismissed, expired or replaced by the desktop).
    void closed(const QString &requestIdentifier);
};

// The freedesktop notification service on the session bus ("org.freedesktop.Notifications"). A request
// identifier keeps one notice: its next request replaces it ("replaces_id"). Answers count only for notices this
// process issued, and only from the current owner of the service's name, so no other program on the bus can
// act on the user's behalf. Where no service runs, that is logged once and the notices are dropped.
class DBusUserNotificationCenter final : public UserNotificationCenter {
    Q_OBJECT
public:
    explicit DBusUserNotificationCenter(QDBusConnection bus, QObject *parent = nullptr);

    void setNotificationCategories(const QList<UserNotificationCategory> &categories) override;
    void add(const UserNotificationRequest &request, Completion completion = {}) override;

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Pending {
        UserNotificationRequest request;
        Completion completion;
    };
    struct Issued {
        QString requestIdentifier;
        QString categoryIdentifier;
    };

    void show(Pending pending);
    void shown(QDBusPendingCallWatcher *watcher, Pending pending);
    void failed(const QString &error, const Completion &completion);
    static void complete(const Completion &completion, const std::optional<QString> &error);

    QDBusConnection m_bus;
    QHash<QString, QList<UserNotificationAction>> m_categories;
    // Requests waiting for their trigger delay, by identifier.
    QHash<QString, QTimer *> m_delayed;
    QHash<QString, Pending> m_delayedRequests;
    // A request whose Notify call is on its way, and the newest request for its identifier that waits for the
    // answer, so that it can replace the notice the call shows.
    QHash<QString, std::optional<Pending>> m_inFlight;
    // The notices shown, by the service's id, and the service's id of each request identifier's notice.
    QHash<uint, Issued> m_issued;
    QHash<QString, uint> m_noticeOfRequest;
    bool m_unavailableLogged = false;
};

} // namespace hv
