#include "Platform/UsageAnalyticsCollector.h"

namespace hv {

UsageAnalyticsCollector &UsageAnalyticsCollector::shared() {
    // Never destroyed, like the crash reporter: a late report during teardown must still find it.
    static auto *const collector = new UsageAnalyticsCollector;
    return *collector;
}

void UsageAnalyticsCollector::setUserProperty(const QString &name, const QString &value) {
    const std::lock_guard lock(m_mutex);
    m_userProperties.insert(name, value);
}

QMap<QString, QString> UsageAnalyticsCollector::userProperties() const {
    const std::lock_guard lock(m_mutex);
    return m_userProperties;
}

void UsageAnalyticsCollector::setCollectionEnabled(bool enabled) {
    const std::lock_guard lock(m_mutex);
    m_collectionEnabled = enabled;
}

bool UsageAnalyticsCollector::isCollectionEnabled() const {
    const std::lock_guard lock(m_mutex);
    return m_collectionEnabled;
}

} // namespace hv
