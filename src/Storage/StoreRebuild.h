#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace hv {

// Work on a thread of its own that reports to the main thread: its progress, then its end. The work never
// touches this object: each report is posted to the main thread and dropped there when the object is gone.
// Ending the object asks the work to stop and waits for it, which the work keeps short by checking its token.
class StoreRebuild final : public QObject {
    Q_OBJECT

public:
    // Called on the work's thread.
    using Report = std::function<void(int done, int total)>;
    // The work; what it returns runs on the main thread once it has ended, unless this object is gone by then.
    using Work = std::function<std::function<void()>(std::stop_token stop, const Report &report)>;

    static std::shared_ptr<StoreRebuild> start(Work work);
    ~StoreRebuild() override;
    StoreRebuild(const StoreRebuild &) = delete;
    StoreRebuild &operator=(const StoreRebuild &) = delete;

    bool isRunning() const { return m_running; }
    int done() const { return m_done; }
    int total() const { return m_total; }

signals:
    void progressChanged();
    // On the main thread, after what the work returned has run.
    void finished();

private:
    StoreRebuild() = default;

    bool m_running = true;
    int m_done = 0;
    int m_total = 0;
    std::jthread m_thread;
};

} // namespace hv
