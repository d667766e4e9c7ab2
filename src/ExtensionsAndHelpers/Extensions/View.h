#pragma once

#include "ExtensionsAndHelpers/NotificationCenter.h"

#include <source_location>

class QObject;

namespace hv {

// Calls perform with every notification of that name, from any object, for as long as the view lives.
NotificationCenter::ObserverId onReceive(QObject *view, const QString &name, NotificationCenter::Handler perform);
NotificationCenter::ObserverId onReceive(QObject *view, const QString &name, NotificationCenter &center,
                                         NotificationCenter::Handler perform);

// The same for a handler written for the main thread. A notification that arrives on another thread is
// logged as a fault, with the place of the registration, and still handed to perform.
NotificationCenter::ObserverId
onReceiveOnMainActor(QObject *view, const QString &name, NotificationCenter::Handler perform,
                     const std::source_location &where = std::source_location::current());
NotificationCenter::ObserverId
onReceiveOnMainActor(QObject *view, const QString &name, NotificationCenter &center,
                     NotificationCenter::Handler perform,
                     const std::source_location &where = std::source_location::current());

} // namespace hv
