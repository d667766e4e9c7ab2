/*
 * Registers handlers for named notifications on behalf of a view. The overloads without a center
 * pass the default one to those that take it, and these hand the view to addObserver as the
 * observer and return the id it gives. The main-thread variant wraps the handler in a check that
 * runs at each delivery, not at registration.
 */
#include "ExtensionsAndHelpers/Extensions/View.h"

#include "ExtensionsAndHelpers/Logger.h"

#include <QCoreApplication>
#include <QThread>

namespace hv {

NotificationCenter::ObserverId onReceive(QObject *view, const QString &name, NotificationCenter::Handler perform) {
    return onReceive(view, name, NotificationCenter::defaultCenter(), std::move(perform));
}

NotificationCenter::ObserverId onReceive(QObject *view, const QString &name, NotificationCenter &center,
                                         NotificationCenter::Handler perform) {
    return center.addObserver(view, name, std::move(perform));
}

NotificationCenter::ObserverId onReceiveOnMainActor(QObject *view, const QString &name,
                                                    NotificationCenter::Handler perform,
                                                    const std::source_location &where) {
    // Passing where on keeps the place of the outer caller; left to its default, it would name
    // this line.
    return onReceiveOnMainActor(view, name, NotificationCenter::defaultCenter(), std::move(perform), where);
}

NotificationCenter::ObserverId onReceiveOnMainActor(QObject *view, const QString &name, NotificationCenter &center,
                                                    NotificationCenter::Handler perform,
                                                    const std::source_location &where) {
    // The handler and the location are held by value because the wrapper outlives this call.
    // Without an application object there is no main thread to compare with, so that case is
    // logged too. perform then runs on the thread the notification arrived on; nothing moves it to
    // the main one.
    return center.addObserver(view, name, [perform = std::move(perform), where](const Notification &notification) {
        const QCoreApplication *application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread()) {
            Logger::log(QStringLiteral("\"%1\" reached a main-thread handler on another thread").arg(notification.name),
                        Logger::Level::error, where);
        }
        perform(notification);
    });
}

} // namespace hv
