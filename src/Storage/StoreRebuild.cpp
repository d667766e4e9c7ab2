#include "Storage/StoreRebuild.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace hv {

namespace {

// The application object lives as long as the main loop: what is posted to it outlives any one rebuild.
void postToMainThread(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<StoreRebuild> StoreRebuild::start(Work work) {
    std::shared_ptr<StoreRebuild> rebuild(new StoreRebuild);
    const std::weak_ptr<StoreRebuild> weak = rebuild;
    rebuild->m_thread = std::jthread([weak, work = std::move(work)](std::stop_token stop) {
        const Report report = [weak](int done, int total) {
            postToMainThread([weak, done, total] {
                if (const std::shared_ptr<StoreRebuild> rebuild = weak.lock()) {
                    rebuild->m_done = done;
                    rebuild->m_total = total;
                    emit rebuild->progressChanged();
                }
            });
        };
        std::function<void()> end = work(stop, report);
        postToMainThread([weak, end = std::move(end)] {
            if (const std::shared_ptr<StoreRebuild> rebuild = weak.lock()) {
                rebuild->m_running = false;
                if (end) {
                    end();
                }
                emit rebuild->finished();
            }
        });
    });
    return rebuild;
}

StoreRebuild::~StoreRebuild() {
    m_thread.request_stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace hv
