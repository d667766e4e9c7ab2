/*
 * Checks how ApprovalInfo reads its period from JSON and prints it as text. The fixture fixes the
 * clock and the time zone, because the moment of reading stands in for an unreadable period and
 * the text depends on the zone.
 */
#include "Models/ApprovalInfo.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"

#include "AccountFixtures.h"

using hv::ApprovalInfo;
using namespace hv::test::account;

namespace {
const QDateTime julyFirst(QDate(2024, 7, 1), QTime(0, 0), Qt::UTC);

class ApprovalInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        hv::Clock::setSource([] { return QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC); });
    }
    void TearDown() override { hv::Clock::reset(); }
    // As a member, the zone is set before SetUp runs and restored after TearDown.
    hv::test::ScopedTimeZone tz{"UTC"};
};
} // namespace

TEST_F(ApprovalInfoTest, ReadsTheServicePeriod) {
    // Timestamps are accepted with milliseconds, as in start, and without, as in end.
    const auto info = ApprovalInfo::fromJson(object(R"({"id": "a1", "workspaceName": "Design", "status": "PENDING",
        "dateRange": {"start": "2024-07-01T00:00:00.000+0000", "end": "2024-07-07T23:59:59+0000"}})"));
    EXPECT_EQ(info.id, "a1");
    EXPECT_EQ(info.workspaceName, "Design");
    EXPECT_EQ(info.dateRange.start, julyFirst);
    EXPECT_EQ(info.dateRange.end, QDateTime(QDate(2024, 7, 7), QTime(23, 59, 59), Qt::UTC));
    EXPECT_EQ(info.dateRange.formatted(), "01/07/2024 - 07/07/2024");
}

TEST_F(ApprovalInfoTest, MissingOrOddRangesAreTheMomentOfReading) {
    const QDateTime now = hv::Clock::now();
    // No range, a range that is not an object, and null or unreadable text inside one all give the
    // fixed now for both ends.
    for (const char *json : {R"({"id": "a", "workspaceName": "W"})", R"({"id": "a", "workspaceName": "W",
                                                                          "dateRange": "last week"})",
                             R"({"id": "a", "workspaceName": "W", "dateRange": 7})",
                             R"({"id": "a", "workspaceName": "W", "dateRange": {"start": null, "end": "soon"}})"}) {
        const auto info = ApprovalInfo::fromJson(object(json));
        EXPECT_EQ(info.dateRange.start, now) << json;
        EXPECT_EQ(info.dateRange.end, now) << json;
    }
    EXPECT_EQ(ApprovalInfo::fromJson(object(R"({"id": "a", "workspaceName": "W"})")).dateRange.formatted(),
              "14/03/2025 - 14/03/2025");
}

TEST_F(ApprovalInfoTest, MalformedRecordsFail) {
    // Unlike a range that is itself a number, a numeric start inside the range object fails the
    // record.
    for (const char *json : {R"({"workspaceName": "W"})", R"({"id": "a", "workspaceName": null})",
                             R"({"id": "a", "workspaceName": "W", "dateRange": {"start": 1720000000}})",
                             R"({"id": 1, "workspaceName": "W"})"}) {
        decodingFailure([&] { ApprovalInfo::fromJson(object(json)); });
    }
}

TEST_F(ApprovalInfoTest, PeriodTextFollowsTheCurrentZone) {
    const ApprovalInfo::DateRange range(julyFirst, julyFirst.addDays(6));
    {
        hv::test::ScopedTimeZone west("America/Bogota");
        // Bogota is five hours behind UTC, so midnight on 1 July is 19:00 on 30 June there.
        EXPECT_EQ(range.formatted(), "30/06/2024 - 06/07/2024");
    }
    // The same object prints UTC days again once the inner zone ends, so the text is made at each
    // call.
    EXPECT_EQ(range.formatted(), "01/07/2024 - 07/07/2024");
    EXPECT_NE(ApprovalInfo::DateRange(julyFirst, julyFirst).id, ApprovalInfo::DateRange(julyFirst, julyFirst).id);
}
