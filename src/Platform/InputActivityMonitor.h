#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

namespace hv {

class IdleTime;

// Tells that the user pressed a key or moved the pointer, anywhere in the session, this application included.
// It never sees which key: no keystroke is ever read. Main thread only.
class InputActivityMonitor {
public:
    using Handler = std::function<void()>;
    virtual ~InputActivityMonitor() = default;

    // Calls the handler after input until the returned object is destroyed.
    virtual std::unique_ptr<QObject> addMonitor(Handler handler) = 0;

    // The process's monitor, over the session's idle time (IdleTime::instance()). A test may install its own and
    // must uninstall it (nullptr) before it dies.
    static InputActivityMonitor &instance();
    static void setInstance(InputActivityMonitor *monitor);
};

// Input shows as a drop of the session's idle time: asked once a second, an idle time shorter than the time
// since the last asking means there was input in between. So input is heard at most once a second, and not at
// all where the session tells no idle time.
class IdleTimeInputActivityMonitor final : public InputActivityMonitor {
public:
    explicit IdleTimeInputActivityMonitor(IdleTime &idleTime, int intervalMs = 1000)
        : m_idleTime(idleTime), m_intervalMs(intervalMs) {}

    std::unique_ptr<QObject> addMonitor(Handler handler) override;

private:
    IdleTime &m_idleTime;
    const int m_intervalMs;
};

// Input that tests make by hand.
class ManualInputActivityMonitor final : public QObject, public InputActivityMonitor {
public:
    std::unique_ptr<QObject> addMonitor(Handler handler) override {
        auto monitor = std::make_unique<QObject>();
        QObject *const key = monitor.get();
        m_handlers.insert(key, std::move(handler));
        QObject::connect(key, &QObject::destroyed, this, [this, key] { m_handlers.remove(key); });
        return monitor;
    }

    // Calls every monitor, as one key press would.
    void input() {
        const auto handlers = m_handlers;
        for (const Handler &handler : handlers) {
            handler();
        }
    }
    qsizetype monitors() const { return m_handlers.size(); }

private:
    QHash<QObject *, Handler> m_handlers;
};

} // namespace hv
