#pragma once

#include "ExtensionsAndHelpers/Logger.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <optional>

namespace hv::test {

// Sets an environment variable (TZ, LC_ALL ...) for one test and puts the old value back afterwards.
//
// The logger formats the local time of its lines on its own thread, and that reads TZ. glibc's setenv may free
// the environment array while another thread's getenv walks it, so the logger's queue is drained first, and the
// change goes through qputenv, which holds the lock Qt's own tzset call takes before it reads the zone.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const char *value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name)) {
            m_old = qgetenv(name);
        }
        set(value);
    }
    ~ScopedEnvironment() { set(m_old ? m_old->constData() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    void set(const char *value) {
        Logger::waitForPendingWork();
        if (value) {
            qputenv(m_name, QByteArray(value));
        } else {
            qunsetenv(m_name);
        }
        tzset();
    }
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// The zone the test runs in ("Europe/Berlin", "UTC"); the previous one comes back afterwards.
class ScopedTimeZone : public ScopedEnvironment {
public:
    explicit ScopedTimeZone(const char *zone) : ScopedEnvironment("TZ", zone) {}
};

} // namespace hv::test
