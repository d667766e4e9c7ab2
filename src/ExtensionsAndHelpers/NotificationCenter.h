#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>
#include <mutex>

class QObject;

namespace hv {

// One posted notification: its name, the object it concerns (none when invalid) and its user information.
struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Carries named notifications between parts of the application that hold no reference to each other.
//
// - post() calls every observer registered for the name, on the posting thread, before it returns; each
//   observer is called once per post. An observer added while a post is being delivered first hears the next
//   post; one removed meanwhile is not called any more.
// - Every observer has a context object: when the context is destroyed, its registrations go with it, so a
//   handler never runs for an object that has died.
// - An observer given an object hears only the notifications posted with an equal object (the same QObject
//   when both are QObject pointers); one given none hears every notification of its name.
// - Safe from any thread; handlers run with no lock held, so they may post, add and remove observers.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification &)>;
    // Identifies one registration; 0 is never given out.
    using ObserverId = quint64;

    NotificationCenter() = default;
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // The process's own centre: every name of the application travels here.
    static NotificationCenter &defaultCenter();
    // The system-wide names of screen locking and of the desktop's appearance.
    static NotificationCenter &distributedCenter();
    // The system's sleep, wake and power-off names.
    static NotificationCenter &workspaceCenter();

    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

    ObserverId addObserver(QObject *context, const QString &name, Handler handler, const QVariant &object = {});
    // Registers the observer at most once for the name and object: an earlier registration of the same context
    // for them is removed first. For set-up code that may run more than once.
    ObserverId replaceObserver(QObject *context, const QString &name, Handler handler, const QVariant &object = {});
    template <typename T>
    ObserverId replaceObserver(T *observer, void (T::*selector)(const Notification &), const QString &name,
                               const QVariant &object = {}) {
        return replaceObserver(
            observer, name,
            [observer, selector](const Notification &notification) { (observer->*selector)(notification); }, object);
    }

    void removeObserver(ObserverId id);
    // Removes the context's registrations for the name and object; an empty name means every name.
    void removeObserver(QObject *context, const QString &name, const QVariant &object = {});
    void removeObservers(QObject *context);

private:
    struct Observer {
        QObject *context = nullptr;
        QString name;
        QVariant object;
        Handler handler;
        QMetaObject::Connection contextWatch;
    };

    // Takes the registration out; its context watch is ended by the caller once the lock is released.
    QMetaObject::Connection takeLocked(std::map<ObserverId, Observer>::iterator it);
    static void endWatches(const QList<QMetaObject::Connection> &watches);

    std::mutex m_mutex;
    ObserverId m_lastId = 0;
    std::map<ObserverId, Observer> m_observers; // in the order of registration
};

} // namespace hv
