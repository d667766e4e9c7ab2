/*
 * Checks that one page answer serves two client calls, getTimeEntries and getTimeEntriesDuration,
 * and that a faulty part fails only the calls that read it. page() builds a complete answer,
 * with() and without() change one key of it, and the table states for each variant which of the
 * two calls succeeds. Both calls are made against the same registered answer, so a difference in
 * outcome comes from the reading and not from the data.
 */
#include "Networking/Printers.h"
#include "Networking/TimeEntryServiceTest.h"

#include <QJsonArray>

using hv::HourvaneError;
using hv::TimeViewMode;
using hv::test::Answer;

namespace {

using TimeEntryPage = hv::test::TimeEntryServiceTest;

// An entry with an id and a start but no end still reads. The "e2" entry in the table has no
// timeInterval, and that one entry fails the whole list.
const QJsonObject validEntry{{"id", "e1"}, {"timeInterval", QJsonObject{{"start", "2024-03-01T09:00:00.000Z"}}}};

// page({}) keeps the timeEntriesList key with an empty array, which reads; taking the key away
// does not.
QJsonObject page(QJsonArray entries = {validEntry}) {
    return QJsonObject{{"timeEntriesList", entries},
                       {"approvalPeriod", "SEMI_MONTHLY"},
                       {"durationMap", QJsonObject{{"2024-03-01", "PT1H"}}},
                       {"periodStatusMap", QJsonObject{{"2024-03-01", QJsonObject{{"total", "PT8H"}}}}}};
}

// The object is taken by value, so the caller's copy stays whole and calls can be nested.
QJsonObject without(QJsonObject object, const QString &key) {
    object.remove(key);
    return object;
}

// insert replaces the value of a key that is already there, so with(page(), "durationMap", ...)
// swaps the map.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value) {
    object.insert(key, value);
    return object;
}

} // namespace

TEST_F(TimeEntryPage, EachRecordReadsOnlyWhatItNeedsAndFailsWholeOnAFaultyPart) {
    struct Case {
        const char *name;
        QJsonObject answer;
        // Expected of getTimeEntries, which needs all four parts: the entries, the reporting
        // period and both maps.
        bool readsWithEntries;
        // Expected of getTimeEntriesDuration, which needs the two maps alone, so faults in the
        // entries or the period leave it true.
        bool readsAsTotals;
    };
    const Case cases[] = {
        {"a full page", page(), true, true},
        {"an empty page", with(with(page({}), "durationMap", QJsonObject{}), "periodStatusMap", QJsonObject{}), true,
         true},
        {"no period totals", without(page(), "periodStatusMap"), false, false},
        {"no duration map", without(page(), "durationMap"), false, false},
        {"a duration that is no text", with(page(), "durationMap", QJsonObject{{"2024-03-01", 3600}}), false, false},
        {"a period without its total", with(page(), "periodStatusMap", QJsonObject{{"w", QJsonObject{}}}), false,
         false},
        {"an entry that does not read", page({validEntry, QJsonObject{{"id", "e2"}}}), false, true},
        {"no entries", without(page(), "timeEntriesList"), false, true},
        {"no reporting period", without(page(), "approvalPeriod"), false, true},
    };
    const QString path = "/api/v1/workspaces/ws-1/timeEntries/user/user-1/full";
    for (const Case &c : cases) {
        service.on("GET", path, Answer::json(c.answer));
        try {
            const auto read =
                hv::test::await(client.getTimeEntries(workspaceId, "user-1", 1, TimeViewMode::timeSensitiveView));
            // Reached only if the call did not throw. The catch holds the opposite expectation, so
            // each case is judged on either path.
            EXPECT_TRUE(c.readsWithEntries) << c.name;
            EXPECT_EQ(read.timeEntriesList.size(), c.answer.value("timeEntriesList").toArray().size()) << c.name;
            EXPECT_EQ(read.approvalPeriod, hv::PresentationTimeInterval::semiMonthly) << c.name;
        } catch (const HourvaneError &error) {
            EXPECT_FALSE(c.readsWithEntries) << c.name;
            EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON) << c.name;
        }
        try {
            const auto totals = hv::test::await(
                client.getTimeEntriesDuration(workspaceId, "user-1", 1, TimeViewMode::timeSensitiveView));
            EXPECT_TRUE(c.readsAsTotals) << c.name;
            EXPECT_EQ(totals.durationMap.size(), c.answer.value("durationMap").toObject().size()) << c.name;
            // In the empty page neither side has the day: the map yields a default value and the
            // missing JSON path an empty text, and the two compare equal.
            EXPECT_EQ(totals.periodStatusMap.value("2024-03-01").total,
                      c.answer.value("periodStatusMap")["2024-03-01"]["total"].toString())
                << c.name;
        } catch (const HourvaneError &error) {
            EXPECT_FALSE(c.readsAsTotals) << c.name;
            EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON) << c.name;
        }
    }
}
