/*
 * Passes entries to syslog(3) unless another log has been installed. instance() looks at the
 * installed pointer on each call and makes the syslog log only when it finds none, so the
 * connection opens on first need.
 */
#include "Platform/SystemLog.h"

#include "BuildInfo.h"

#include <atomic>
#include <syslog.h>

namespace hv {

namespace {
std::atomic<SystemLog *> installed{nullptr};

int priority(SystemLog::Type type) {
    switch (type) {
    case SystemLog::Type::debug:
        return LOG_DEBUG;
    case SystemLog::Type::info:
        return LOG_INFO;
    case SystemLog::Type::defaultType:
        return LOG_NOTICE;
    case SystemLog::Type::error:
        return LOG_ERR;
    }
    return LOG_NOTICE;
}
} // namespace

SystemLog &SystemLog::instance() {
    if (SystemLog *log = installed.load()) {
        return *log;
    }
    // Never destroyed: the logger's queue may still write while static objects are torn down.
    static auto *const syslogLog = new SyslogSystemLog(QString::fromUtf8(BuildInfo::bundleIdentifier));
    return *syslogLog;
}

// The pointer is stored, not owned; null brings back the syslog log.
void SystemLog::setInstance(SystemLog *log) {
    installed.store(log);
}

SyslogSystemLog::SyslogSystemLog(const QString &identifier) : m_identifier(identifier.toUtf8()) {
    openlog(m_identifier.constData(), LOG_PID, LOG_USER);
}

SyslogSystemLog::~SyslogSystemLog() {
    closelog();
}

// The fixed "%s" keeps a percent sign inside the entry from being read as a conversion.
void SyslogSystemLog::write(Type type, const QString &entry) {
    syslog(priority(type), "%s", entry.toUtf8().constData());
}

} // namespace hv
