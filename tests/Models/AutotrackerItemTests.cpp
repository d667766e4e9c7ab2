#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "Models/AutotrackerItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hv {
namespace {

AutotrackerItem span(double seconds, double idle) {
    AutotrackerItem item;
    item.timeStarted = QDateTime(QDate(2026, 6, 20), QTime(9, 0), Qt::UTC);
    item.timeEnded = item.timeStarted.addMSecs(qint64(std::round(seconds * 1000)));
    item.idleTime = idle;
    return item;
}

// The derived values of a span: idle seconds stay inside the duration, the whole seconds are cut toward zero
// and the idle share is not clamped.
TEST(AutotrackerItem, DerivedDurationsAndIdleShare) {
    struct Case {
        double seconds;
        double idle;
        double duration;
        qint64 whole;
        double ratio;
    };
    const Case cases[] = {
        {90, 30, 90, 90, 1.0 / 3}, {90, 120, 90, 90, 4.0 / 3}, {0, 15, 0, 0, 0},
        {59.9, 0, 59.9, 59, 0},    {-1.7, 0, -1.7, -1, 0},
    };
    for (const Case &each : cases) {
        const AutotrackerItem item = span(each.seconds, each.idle);
        ASSERT_TRUE(item.duration());
        EXPECT_NEAR(*item.duration(), each.duration, 1e-9) << each.seconds;
        EXPECT_EQ(item.durationInSeconds(), each.whole) << each.seconds;
        EXPECT_NEAR(item.idleRatio(), each.ratio, 1e-9) << each.seconds;
    }

    AutotrackerItem open = span(10, 5);
    open.timeEnded.reset();
    EXPECT_FALSE(open.duration());
    EXPECT_FALSE(open.durationInSeconds());
    EXPECT_EQ(open.idleRatio(), 0);
}

// New spans made while the clock stands still get distinct ids, each a moment in the stored form, and the
// next numbers of the run.
TEST(AutotrackerItem, NewSpansWithinOneMillisecondGetDistinctIdsAndRunningNumbers) {
    const QDateTime moment = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 600), Qt::UTC);
    Clock::setSource([moment] { return moment; });
    const auto make = [] {
        return AutotrackerItem::make("Mail", "Mail", "Inbox", {}, QDateTime::currentDateTimeUtc(), std::nullopt,
                                     "#000000", 0, std::nullopt);
    };
    const AutotrackerItem first = make();
    const AutotrackerItem second = make();
    Clock::reset();

    EXPECT_NE(first.itemId, second.itemId);
    EXPECT_TRUE(first.itemId.startsWith("2030-01-02T03:04:05.")) << first.itemId.toStdString();
    EXPECT_LT(first.itemId, second.itemId) << "the later one a millisecond on";
    EXPECT_EQ(second.itemNo, first.itemNo + 1);
    EXPECT_FALSE(first.timeEntryAdded);
    EXPECT_EQ(AutotrackerItem::dayTitleFormat, "EEE, dd MMM");
}

} // namespace
} // namespace hv
