#include "support/DataProviderFixture.h"

namespace hv::test {
namespace {

class UsageEvents : public DataProviderTest {
protected:
    static DataAnalyticsEvent event(const char *description) {
        return DataAnalyticsEvent::make(QString::fromLatin1(description), QStringLiteral("Time Tracker"),
                                        QString::fromLatin1(description), QStringLiteral("Time Tracker > Start"));
    }
};

TEST_F(UsageEvents, EveryEventOfAProviderCarriesItsSessionId) {
    provider->setUsageEventSink(&sink);
    provider->track(event("Start The Tracker"));
    provider->track(event("Stop The Tracker"));

    ASSERT_EQ(sink.events.size(), 2);
    EXPECT_EQ(sink.events[0].first, event("Start The Tracker"));
    EXPECT_EQ(sink.events[0].second, provider->analyticsSessionId());
    EXPECT_EQ(sink.events[1].second, provider->analyticsSessionId());
}

TEST_F(UsageEvents, WithoutARecorderAnEventIsDroppedWithOneLine) {
    LogCapture log;
    provider->track(event("Start The Tracker"));
    EXPECT_EQ(log.messages().filter(QStringLiteral("Usage event dropped")).size(), 1);
}

TEST_F(UsageEvents, TheRecordsReachTheServerInTheirOrderAndNeverOffline) {
    const QList<QJsonObject> records{
        {{QStringLiteral("n"), 1}}, {{QStringLiteral("n"), 2}}, {{QStringLiteral("n"), 3}}};

    setReachable(false);
    EXPECT_EQ(failure(provider->sendAnalyticsEvents(records)).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_TRUE(model.analyticsBatches.isEmpty());

    setReachable(true);
    await(provider->sendAnalyticsEvents(records));
    ASSERT_EQ(model.analyticsBatches.size(), 1);
    EXPECT_EQ(model.analyticsBatches.first(), (QJsonArray{records[0], records[1], records[2]}));
}

} // namespace
} // namespace hv::test
