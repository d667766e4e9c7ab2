#pragma once

#include <QMap>
#include <QString>

namespace hv {

// One event of the usage-event catalogue: its description and its parameters ("moduleName", "featureName",
// "event").
struct DataAnalyticsEvent {
    QString description;
    QMap<QString, QString> parameters;

    static DataAnalyticsEvent make(const QString &description, const QString &moduleName, const QString &featureName,
                                   const QString &event) {
        return {description,
                {{QStringLiteral("moduleName"), moduleName},
                 {QStringLiteral("featureName"), featureName},
                 {QStringLiteral("event"), event}}};
    }

    friend bool operator==(const DataAnalyticsEvent &, const DataAnalyticsEvent &) = default;
};

// Where the data provider hands the session's usage events and the collector's user properties; the analytics
// service implements it and the shell installs it on the provider. Main thread only.
class UsageEventSink {
public:
    virtual ~UsageEventSink() = default;

    // Keeps the event, with the session id every event of the provider carries; never fails to its caller.
    virtual void store(const DataAnalyticsEvent &event, const QString &sessionId) = 0;
    // The collector's user properties ("userID", "workspaceID") and its switch, given at every boot.
    virtual void setUserProperty(const QString &name, const QString &value) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
};

} // namespace hv
