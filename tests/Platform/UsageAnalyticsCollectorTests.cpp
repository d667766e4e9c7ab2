/*
 * Checks that a new collector starts switched off, and that it then holds the user properties and
 * the collection switch as they were last set.
 */
#include "Platform/UsageAnalyticsCollector.h"

#include <gtest/gtest.h>

namespace {

TEST(UsageAnalyticsCollector, KeepsTheLatestValueOfEachPropertyAndTheSwitch) {
    hv::UsageAnalyticsCollector collector;
    EXPECT_FALSE(collector.isCollectionEnabled());

    collector.setUserProperty(QStringLiteral("userID"), QStringLiteral("u1"));
    collector.setUserProperty(QStringLiteral("workspaceID"), QStringLiteral("w1"));
    // The second userID overwrites u1 under the same key, so the map ends with two entries, not
    // three.
    collector.setUserProperty(QStringLiteral("userID"), QStringLiteral("u2"));
    collector.setCollectionEnabled(true);

    const QMap<QString, QString> expected{{QStringLiteral("userID"), QStringLiteral("u2")},
                                          {QStringLiteral("workspaceID"), QStringLiteral("w1")}};
    EXPECT_EQ(collector.userProperties(), expected);
    EXPECT_TRUE(collector.isCollectionEnabled());
}

} // namespace
