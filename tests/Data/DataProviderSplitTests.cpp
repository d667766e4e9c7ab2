/*
 * Cuts a time entry in two through the provider, offline and online, and checks the returned
 * parts, the marks left in the store and the entry held as running. Offline the provider makes
 * both parts itself and marks them for a later synchronization; online the service makes the cut
 * and its answer is stored without marks. In both modes the second part of a running entry takes
 * over as the running one, while cutting a finished entry leaves the held entry alone.
 */
#include "Data/TimeEntryFixture.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"

namespace hv::test {
namespace {

class Split : public TimeEntryTest {
protected:
    // Taken once per test, so the start, the cut and the expected times derived from it agree
    // exactly.
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600).toUTC();
};

TEST_F(Split, OfflineTheRunningEntrysSecondPartRunsUnderATemporaryId) {
    const TimeEntry running = entry(QStringLiteral("e-run"), hourAgo, std::nullopt);
    store().add(running);
    heldEntry = running;
    setReachable(false);
    const QDateTime moment = hourAgo.addSecs(1800);

    const QList<TimeEntry> parts = await(provider->splitTimeEntry(running, moment));

    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].id, QStringLiteral("e-run"));
    EXPECT_EQ(parts[0].start, hourAgo);
    EXPECT_EQ(parts[0].end, moment);
    EXPECT_TRUE(parts[1].hasLocalId());
    EXPECT_EQ(parts[1].start, moment);
    EXPECT_TRUE(parts[1].isRunning());
    EXPECT_EQ(parts[1].description, running.description);
    // The first part keeps an id from before the cut and is marked as a change to it; the second
    // is a new record, so it waits as a creation.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e-run"), QStringLiteral("UPDATE")},
                                                     {parts[1].id, QStringLiteral("CREATE")}}));
    ASSERT_TRUE(heldEntry);
    EXPECT_EQ(heldEntry->id, parts[1].id);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Split, OfflineAFinishedEntryIsCutWithoutTouchingTheRunningOne) {
    struct Case {
        const char *id;
        const char *firstMark;
    };
    setReachable(false);
    // An entry that was itself made offline keeps the CREATE mark on its first part: it has yet to
    // be sent, so an UPDATE would refer to a record that the service doesn't have.
    for (const Case &c : {Case{"e-sent", "UPDATE"}, Case{"10:00:00_local", "CREATE"}}) {
        const TimeEntry finished =
            entry(QString::fromLatin1(c.id), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T11:00:00Z"));
        const QList<TimeEntry> parts = await(provider->splitTimeEntry(finished, utc("2026-03-02T09:59:00Z")));
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(storedMarks().value(finished.id), QString::fromLatin1(c.firstMark));
        EXPECT_EQ(storedMarks().value(parts[1].id), QStringLiteral("CREATE"));
        EXPECT_EQ(parts[1].end, finished.end);
    }
    EXPECT_FALSE(heldEntry);
}

// On the day the clocks go forward the cut keeps the instants: the two parts add up to the entry's two hours.
TEST_F(Split, TheCutIsAnInstantAcrossADaylightSavingChange) {
    const ScopedTimeZone zone("Europe/Berlin");
    setReachable(false);
    const TimeEntry night = inZone(
        entry(QStringLiteral("e-night"), utc("2026-03-28T23:30:00Z"), utc("2026-03-29T01:30:00Z")), "Europe/Berlin");

    // Berlin goes from UTC+1 to UTC+2 at 01:00Z, the very moment of the cut. On the wall clock the
    // entry runs from 00:30 to 03:30, which looks like three hours; counted in instants it is 90
    // minutes before the cut and 30 after.
    const QList<TimeEntry> parts = await(provider->splitTimeEntry(night, utc("2026-03-29T01:00:00Z")));

    EXPECT_EQ(parts[0].duration(), 5400);
    EXPECT_EQ(parts[1].duration(), 1800);
    EXPECT_EQ(parts[0].duration() + parts[1].duration(), night.duration());
}

TEST_F(Split, OnlineTheServicesPartsAreStoredWithTheEntrysProject) {
    Project project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Launch");
    TimeEntry finished = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T11:00:00Z"));
    finished.project = project;
    finished.projectId = project.id;
    addServiceEntry(finished);

    const QList<TimeEntry> parts = await(provider->splitTimeEntry(finished, utc("2026-03-02T10:15:30.250Z")));

    const auto sent = requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/e1/split"));
    ASSERT_EQ(sent.size(), 1);
    // The cut is sent in UTC with its milliseconds, so the 250 ms aren't rounded away.
    EXPECT_EQ(sent.first().jsonBody().value(QStringLiteral("splitTime")).toString(),
              QStringLiteral("2026-03-02T10:15:30.250Z"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].id, QStringLiteral("e1"));
    for (const TimeEntry &part : parts) {
        ASSERT_TRUE(part.project);
        EXPECT_EQ(part.project->name, QStringLiteral("Launch"));
        EXPECT_EQ(storedMarks().value(part.id), QString());
    }
    EXPECT_FALSE(heldEntry);
}

TEST_F(Split, OnlineTheRunningSecondPartBecomesTheRunningEntry) {
    const TimeEntry running = entry(QStringLiteral("e-run"), hourAgo, std::nullopt);
    addServiceEntry(running);

    const QList<TimeEntry> parts = await(provider->splitTimeEntry(running, hourAgo.addSecs(600)));

    ASSERT_EQ(parts.size(), 2);
    ASSERT_TRUE(heldEntry);
    EXPECT_EQ(heldEntry->id, parts[1].id);
    // The held entry carries the service's id, not a temporary one as in the offline case.
    EXPECT_FALSE(heldEntry->hasLocalId());
    EXPECT_EQ(provider->storedRunningTimeEntry()->id, parts[1].id);
}

TEST_F(Split, OnlineARefusedCutStoresNothing) {
    const TimeEntry finished = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T11:00:00Z"));
    addServiceEntry(finished);
    store().add(finished);
    // A different running entry is held beforehand, to show that the refusal doesn't replace it.
    heldEntry = entry(QStringLiteral("e-other"), hourAgo, std::nullopt);

    // The cut at 12:00 lies an hour after the entry's end, and the service answers with bad input.
    EXPECT_TRUE(failure(provider->splitTimeEntry(finished, utc("2026-03-02T12:00:00Z")))
                    .isServerError(HourvaneError::Server::badInput));

    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e1"), QString()}}));
    EXPECT_EQ(heldEntry->id, QStringLiteral("e-other"));
}

} // namespace
} // namespace hv::test
