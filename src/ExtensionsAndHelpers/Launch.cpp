#include "ExtensionsAndHelpers/Launch.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace hv::detail {

// The body lives in this frame for as long as its coroutine runs; the frame frees itself when it ends.
QCoro::Task<> TaskRunner::runBody(Body body, TaskHandle task, QMetaObject::Connection ownerWatch,
                                  std::source_location where) {
    try {
        co_await body(task);
    } catch (const CancellationError &) {
        // Cancelled work ends early on purpose.
    } catch (const HourvaneError &error) {
        // A cancelled operation has nothing to report, as the alert service shows nothing for it.
        if (error.kind() != HourvaneError::Kind::cancelled) {
            Logger::log(error, where);
        }
    } catch (const std::exception &error) {
        Logger::log(QStringLiteral("A task ended with an exception: ") + QString::fromUtf8(error.what()),
                    Logger::Level::error, where);
    } catch (...) {
        Logger::log(QStringLiteral("A task ended with an exception of unknown type"), Logger::Level::error, where);
    }
    QObject::disconnect(ownerWatch);
    task.finish();
}

TaskHandle TaskRunner::start(Body body, QObject *context, const std::source_location &where) {
    TaskHandle task;
    QCoreApplication *application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application,
            [body = std::move(body), task, owner = QPointer<QObject>(context), owned = context != nullptr,
             where]() mutable {
                if (owned && owner.isNull()) {
                    // The owner died before the main thread got to the start.
                    task.cancel();
                    task.finish();
                    return;
                }
                run(std::move(body), task, owner.data(), where);
            },
            Qt::QueuedConnection);
        return task;
    }
    run(std::move(body), task, context, where);
    return task;
}

void TaskRunner::run(Body body, const TaskHandle &task, QObject *context, const std::source_location &where) {
    QMetaObject::Connection ownerWatch;
    if (context != nullptr) {
        ownerWatch = QObject::connect(context, &QObject::destroyed, [task] { task.cancel(); });
    }
    // The returned task is dropped on purpose: runBody catches everything, so nothing can be lost.
    runBody(std::move(body), task, std::move(ownerWatch), where);
}

} // namespace hv::detail
