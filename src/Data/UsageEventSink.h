#pragma once

#include "Data/DataAnalyticsEvent.h"

#include <QString>

namespace hv {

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
