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
    // How soon input must be heard. Someone who waits for the user's return (an idle prompt) needs the first input
    // at once; what follows may be heard at the monitor's ordinary pace.
    enum class Hearing { ordinary, firstInputPromptly };
    virtual ~InputActivityMonitor() = default;

    // Calls the handler after input until the returned object is destroyed.
    virtual std::unique_ptr<QObject> addMonitor(Handler handler, Hearing hearing = Hearing::ordinary) = 0;

    // The process's monitor, over the session's idle time (IdleTime::instance()). A test may install its own and
    // must uninstall it (nullptr) before it dies.
    static InputActivityMonitor &instance();
    static void setInstance(InputActivityMonitor *monitor);
};

// Input shows as a drop of the session's idle time: asked once a second, an idle time shorter than the time
// since the last asking means there was input in between. So input is heard at most once a second, and not at
// all where the session tells no idle time. A monitor that must hear the first input promptly asks ten times a
// second until it has heard it, then once a second again: the faster asking lasts only while the user is away.
class IdleTimeInputActivityMonitor final : public InputActivityMonitor {
public:
    explicit IdleTimeInputActivityMonitor(IdleTime &idleTime, int intervalMs = 1000, int promptIntervalMs = 100)
        : m_idleTime(idleTime), m_intervalMs(intervalMs), m_promptIntervalMs(promptIntervalMs) {}

    std::unique_ptr<QObject> addMonitor(Handler handler, Hearing hearing = Hearing::ordinary) override;

private:
    IdleTime &m_idleTime;
    const int m_intervalMs;
    const int m_promptIntervalMs;
};

// Input that tests make by hand.
class ManualInputActivityMonitor final : public QObject, public InputActivityMonitor {
public:
    std::unique_ptr<QObject> addMonitor(Handler handler, Hearing hearing = Hearing::ordinary) override {
        auto monitor = std::make_unique<QObject>();
        QObject *const key = monitor.get();
        m_handlers.insert(key, std::move(handler));
        m_hearings.insert(key, hearing);
        QObject::connect(key, &QObject::destroyed, this, [this, key] {
            m_handlers.remove(key);
            m_hearings.remove(key);
        });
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
    // The monitors that must hear the first input promptly.
    qsizetype promptMonitors() const { return m_hearings.values().count(Hearing::firstInputPromptly); }

private:
    QHash<QObject *, Handler> m_handlers;
    QHash<QObject *, Hearing> m_hearings;
};

} // namespace hv
