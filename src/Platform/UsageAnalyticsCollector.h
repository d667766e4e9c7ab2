#pragma once

#include <QMap>
#include <QString>

#include <mutex>

namespace hv {

// The usage-analytics collector of the desktop: it keeps the user properties and the collection switch the
// session hands it, in memory, for whoever reports on this run. Nothing leaves the machine through it; the
// usage events themselves go only to the service's analytics endpoint.
class UsageAnalyticsCollector {
public:
    static UsageAnalyticsCollector &shared();

    void setUserProperty(const QString &name, const QString &value);
    QMap<QString, QString> userProperties() const;

    void setCollectionEnabled(bool enabled);
    bool isCollectionEnabled() const;

private:
    mutable std::mutex m_mutex;
    QMap<QString, QString> m_userProperties;
    bool m_collectionEnabled = false;
};

} // namespace hv
