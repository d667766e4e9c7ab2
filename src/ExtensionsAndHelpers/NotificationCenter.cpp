/*
 * Keeps registrations in a map keyed by increasing ids, and posting goes through them in that
 * order on the calling thread. m_mutex guards the map and the id counter; handlers run, and Qt
 * connections are made and ended, outside it. Each registration is tied to its context's destroyed
 * signal, which leads back to removeObserver, so removals take entries out under the lock first
 * and disconnect afterwards.
 */
#include "ExtensionsAndHelpers/NotificationCenter.h"

#include <QObject>

#include <utility>
#include <vector>

namespace hv {

namespace {

QObject *qobjectIn(const QVariant &value) {
    // The flag covers pointers to any class derived from QObject, and the conversion yields the
    // base pointer; other values give null.
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject) ? value.value<QObject *>() : nullptr;
}

// A QObject travels as a pointer of its own class; the same object must match whichever class it was
// posted or observed as.
bool sameObject(const QVariant &observed, const QVariant &posted) {
    QObject *observedObject = qobjectIn(observed);
    QObject *postedObject = qobjectIn(posted);
    // A pointer on one side only never matches, since the other side is null; when neither holds
    // one, QVariant's own equality decides.
    if (observedObject || postedObject) {
        return observedObject == postedObject;
    }
    return observed == posted;
}

bool hears(const QVariant &observed, const QVariant &posted) {
    // An observer registered for an object does not hear a post without one.
    return !observed.isValid() || sameObject(observed, posted);
}

} // namespace

NotificationCenter::~NotificationCenter() {
    QList<QMetaObject::Connection> watches;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &[id, observer] : m_observers) {
            watches << observer.contextWatch;
        }
        m_observers.clear();
    }
    endWatches(watches);
}

NotificationCenter &NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter &NotificationCenter::distributedCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter &NotificationCenter::workspaceCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo) {
    const Notification notification{name, object, userInfo};
    // Only ids are collected, so handlers can change the map during delivery. If the handler of 1
    // among 1, 2 and 3 removes 2 and adds 4, the lookup below skips 2, 3 still runs, and 4 waits
    // for the next post.
    std::vector<ObserverId> recipients;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &[id, observer] : m_observers) {
            if (observer.name == name && hears(observer.object, object)) {
                recipients.push_back(id);
            }
        }
    }
    for (const ObserverId id : recipients) {
        Handler handler;
        {
            const std::lock_guard lock(m_mutex);
            const auto it = m_observers.find(id);
            if (it == m_observers.end()) {
                continue; // removed by an earlier handler of this post
            }
            // A copy, because the handler may remove its own registration and so destroy the
            // stored function while it runs.
            handler = it->second.handler;
        }
        handler(notification);
    }
}

NotificationCenter::ObserverId NotificationCenter::addObserver(QObject *context, const QString &name, Handler handler,
                                                               const QVariant &object) {
    Q_ASSERT(context);
    Q_ASSERT(handler);
    ObserverId id = 0;
    {
        const std::lock_guard lock(m_mutex);
        id = ++m_lastId;
        m_observers.emplace(id, Observer{context, name, object, std::move(handler), {}});
    }
    // Delivered in the dying context's thread, whichever thread this centre is used from.
    QMetaObject::Connection watch = QObject::connect(context, &QObject::destroyed, [this, id] { removeObserver(id); });
    // The entry was visible before its watch was stored, so another thread may have removed it and
    // found only an empty connection to end. The watch made above would then be left over and has
    // to be ended here.
    bool removedMeanwhile = false;
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_observers.find(id);
        if (it != m_observers.end()) {
            it->second.contextWatch = watch;
        } else {
            removedMeanwhile = true;
        }
    }
    if (removedMeanwhile) {
        QObject::disconnect(watch);
    }
    return id;
}

NotificationCenter::ObserverId NotificationCenter::replaceObserver(QObject *context, const QString &name,
                                                                   Handler handler, const QVariant &object) {
    removeObserver(context, name, object);
    return addObserver(context, name, std::move(handler), object);
}

void NotificationCenter::removeObserver(ObserverId id) {
    QMetaObject::Connection watch;
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_observers.find(id);
        if (it == m_observers.end()) {
            return;
        }
        watch = takeLocked(it);
    }
    QObject::disconnect(watch);
}

void NotificationCenter::removeObserver(QObject *context, const QString &name, const QVariant &object) {
    QList<QMetaObject::Connection> watches;
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_observers.begin(); it != m_observers.end();) {
            const Observer &observer = it->second;
            // An invalid object matches registrations for any object; a valid one leaves those
            // made without an object in place.
            const bool matches = observer.context == context && (name.isEmpty() || observer.name == name) &&
                                 (!object.isValid() || sameObject(observer.object, object));
            if (matches) {
                // The iterator moves on before takeLocked erases the entry it pointed to.
                watches << takeLocked(it++);
            } else {
                ++it;
            }
        }
    }
    endWatches(watches);
}

void NotificationCenter::removeObservers(QObject *context) {
    removeObserver(context, QString());
}

QMetaObject::Connection NotificationCenter::takeLocked(std::map<ObserverId, Observer>::iterator it) {
    QMetaObject::Connection watch = it->second.contextWatch;
    m_observers.erase(it);
    return watch;
}

void NotificationCenter::endWatches(const QList<QMetaObject::Connection> &watches) {
    for (const QMetaObject::Connection &watch : watches) {
        QObject::disconnect(watch);
    }
}

} // namespace hv
