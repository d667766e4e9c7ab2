#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace hv {

// The session's input idle time: how long no key was pressed and the pointer did not move, in the whole
// session, not only in this application. Asked once a second by idle detection, from the main thread, so no
// implementation may wait on another process there.
class IdleTime {
public:
    virtual ~IdleTime() = default;

    // Seconds since the last keyboard or pointer input; nothing when it cannot be told at the moment.
    virtual std::optional<double> idleTime() = 0;
    // False once it is known that this session never tells the idle time.
    virtual bool isAvailable() const = 0;
    // Why it is not available, in a few words for the log.
    virtual QString unavailableReason() const { return {}; }
    // Runs `changed` on the main thread, while `context` lives, when isAvailable() changes later; a source that
    // knows its answer from the start never does.
    virtual QMetaObject::Connection onAvailabilityChanged(QObject *context, std::function<void()> changed) {
        Q_UNUSED(context);
        Q_UNUSED(changed);
        return {};
    }

    // The source for the session the process runs in: the X screen saver extension on X11, a service of the
    // session bus on Wayland, or none.
    static std::unique_ptr<IdleTime> forCurrentSession();

    // The process's source, made by forCurrentSession() on first use. A test may install its own and must
    // uninstall it (nullptr) before it dies.
    static IdleTime &instance();
    static void setInstance(IdleTime *idleTime);
};

// A session that offers no idle time.
class NoIdleTime final : public IdleTime {
public:
    explicit NoIdleTime(QString reason) : m_reason(std::move(reason)) {}

    std::optional<double> idleTime() override { return std::nullopt; }
    bool isAvailable() const override { return false; }
    QString unavailableReason() const override { return m_reason; }

private:
    const QString m_reason;
};

// An idle time that tests set by hand.
class ManualIdleTime final : public IdleTime {
public:
    void setIdleTime(std::optional<double> seconds) { m_seconds = seconds; }
    void setAvailable(bool available) { m_available = available; }

    std::optional<double> idleTime() override { return m_available ? m_seconds : std::nullopt; }
    bool isAvailable() const override { return m_available; }
    QString unavailableReason() const override { return m_available ? QString() : QStringLiteral("set by the test"); }

private:
    std::optional<double> m_seconds;
    bool m_available = true;
};

} // namespace hv
