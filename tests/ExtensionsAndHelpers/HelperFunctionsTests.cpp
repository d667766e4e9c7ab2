#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "ExtensionsAndHelpers/HelperFunctions.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/IdleTime.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

TEST(HelperFunctions, SafeDivide) {
    EXPECT_EQ(hv::safeDivide(5.0, 0.0), 0.0);
    EXPECT_EQ(hv::safeDivide(5.0, -0.0), 0.0);
    EXPECT_EQ(hv::safeDivide(5.0, 2.0), 2.5);
    EXPECT_EQ(hv::safeDivide(0.0f, 0.0f), 0.0f);
}

TEST(HelperFunctions, RandomNumbersStayInTheirRanges) {
    EXPECT_EQ(hv::randomInt(7, 7), 7);
    QSet<qint64> seen;
    for (int i = 0; i < 200; ++i) {
        const qint64 value = hv::randomInt(10, 12);
        ASSERT_TRUE(value == 10 || value == 11) << value;
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 2);
    EXPECT_LT(hv::randomInt(-5, 0), 0);
    EXPECT_LT(hv::randomInt(0, 0xFFFF'FFFF), 0xFFFF'FFFF);

    for (int i = 0; i < 200; ++i) {
        const double value = hv::randomUnitInterval();
        ASSERT_GE(value, 0.0);
        ASSERT_LE(value, 1.0);
    }
}

TEST(HelperFunctions, OfflineIdentifiers) {
    EXPECT_TRUE(hv::isOfflineId(QStringLiteral("14:05:33_aB3x9")));
    EXPECT_FALSE(hv::isOfflineId(QStringLiteral("65f1c0a2b3e4d5f6a7b8c9d0")));
    EXPECT_FALSE(hv::isOfflineId(QString()));
}

TEST(HelperFunctions, BundleTexts) {
    EXPECT_EQ(hv::appIdentifier(), "norvo.HourvaneDesktop");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(hv::appVersion()).hasMatch());
    EXPECT_FALSE(hv::buildNumber().isEmpty());
}

TEST(HelperFunctions, IdleTimeAndTrustComeFromThePlatform) {
    hv::ManualIdleTime idle;
    hv::ManualAccessibilityTrust trust(false);
    hv::IdleTime::setInstance(&idle);
    hv::AccessibilityTrust::setInstance(&trust);

    idle.setIdleTime(12.5);
    EXPECT_EQ(hv::systemIdleTime(), 12.5);
    EXPECT_FALSE(hv::isAccessibilityTrusted(true));
    EXPECT_FALSE(hv::isAccessibilityTrusted(false));
    EXPECT_EQ(trust.prompts(), 1);
    trust.setTrusted(true);
    EXPECT_TRUE(hv::isAccessibilityTrusted(false));

    // A session that never tells the idle time is reported once, however often it is asked.
    idle.setAvailable(false);
    EXPECT_EQ(hv::systemIdleTime(), std::nullopt);
    EXPECT_EQ(hv::systemIdleTime(), std::nullopt);
    hv::Logger::waitForPendingWork();
    EXPECT_EQ(hv::Logger::logLines().filter(QStringLiteral("tells no input idle time (set by the test)")).size(), 1);

    hv::IdleTime::setInstance(nullptr);
    hv::AccessibilityTrust::setInstance(nullptr);
}
