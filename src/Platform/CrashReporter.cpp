#include "Platform/CrashReporter.h"

namespace hv {

CrashReporter &CrashReporter::shared() {
    // Never destroyed: the logger's queue may still report while static objects are torn down.
    static auto *const reporter = new CrashReporter;
    return *reporter;
}

void CrashReporter::log(const QString &message) {
    const std::lock_guard lock(m_mutex);
    m_messages.append(message);
    if (m_messages.size() > capacity) {
        m_messages.removeFirst();
    }
}

QStringList CrashReporter::recentMessages() const {
    const std::lock_guard lock(m_mutex);
    return m_messages;
}

} // namespace hv
