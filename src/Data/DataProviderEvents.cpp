/*
 * Usage events go to the installed sink with the analytics session id, or are dropped with a debug
 * line when there is none; finished records are uploaded to the service, which must be reachable.
 */
#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/NetworkManager.h"

namespace hv {

void DataProvider::track(const DataAnalyticsEvent &event) {
    if (!m_usageEventSink) {
        Logger::log(QStringLiteral("Usage event dropped, no recorder installed: ") + event.description,
                    Logger::Level::debug);
        return;
    }
    m_usageEventSink->store(event, m_analyticsSessionId);
}

QCoro::Task<> DataProvider::sendAnalyticsEvents(QList<QJsonObject> records) {
    requireReachable();
    co_await m_networkManager->uploadAnalyticsEvents(std::move(records));
}

} // namespace hv
