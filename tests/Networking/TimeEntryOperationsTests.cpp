#include "Networking/Printers.h"
#include "Networking/TimeEntryServiceTest.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/ModuleSwitches.h"
#include "Networking/LogCapture.h"
#include "Networking/TimeEntryRequests.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

using hv::HourvaneError;
using hv::TimeEntry;
using hv::TimeViewMode;
using hv::test::Answer;
using hv::test::RecordedRequest;
using hv::test::StoredTimeEntry;
using hv::test::utc;

namespace {

class TimeEntryOperations : public hv::test::TimeEntryServiceTest {
protected:
    // The signed text of the request as the service rebuilds it from the start and description it knows.
    bool isSigned(const RecordedRequest &request, const QString &start, const QString &description) const {
        return service.hasValidSignature(request, start + u'.' + description + u'.' +
                                                      QString::fromLatin1(request.header("Request-Id").value_or("")));
    }
};

QStringList ids(const QList<TimeEntry> &entries) {
    QStringList result;
    for (const TimeEntry &entry : entries) {
        result.append(entry.id);
    }
    return result;
}

} // namespace

TEST_F(TimeEntryOperations, TheListAsksForItsPageInTheServicesCountAndReadsTheHeaderFigures) {
    stored().pageSize = 2;
    const StoredTimeEntry newest = seed(
        {.start = utc("2024-03-04T09:00:00.000Z"), .end = utc("2024-03-04T10:30:00.000Z"), .description = "Newest"});
    seed({.start = utc("2024-03-04T07:00:00.000Z"), .end = utc("2024-03-04T07:30:00.000Z"), .description = "Early"});
    const StoredTimeEntry oldest = seed(
        {.start = utc("2024-03-01T09:00:00.000Z"), .end = utc("2024-03-01T10:00:00.000Z"), .description = "Friday"});
    seed({.workspaceId = "ws-2", .start = utc("2024-03-05T09:00:00.000Z"), .description = "Elsewhere"});

    struct Case {
        int page;
        const char *query;
        QStringList descriptions;
    };
    const Case cases[] = {
        {1, "consider-duration-format=true&page=0&timeViewMode=TIME_SENSITIVE_VIEW", {"Newest", "Early"}},
        {0, "consider-duration-format=true&page=0&timeViewMode=TIME_SENSITIVE_VIEW", {"Newest", "Early"}},
        {-5, "consider-duration-format=true&page=0&timeViewMode=TIME_SENSITIVE_VIEW", {"Newest", "Early"}},
        {2, "consider-duration-format=true&page=1&timeViewMode=TIME_SENSITIVE_VIEW", {"Friday"}},
        {3, "consider-duration-format=true&page=2&timeViewMode=TIME_SENSITIVE_VIEW", {}},
    };
    for (const Case &c : cases) {
        const auto page = hv::test::await(client.getTimeEntries(workspaceId, hv::test::StandInService::userId, c.page,
                                                                TimeViewMode::timeSensitiveView));
        const RecordedRequest request = lastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, "/api/v1/workspaces/ws-1/timeEntries/user/user-1/full");
        EXPECT_EQ(request.query, c.query) << c.page;
        QStringList descriptions;
        for (const TimeEntry &entry : page.timeEntriesList) {
            descriptions.append(entry.description.value_or(""));
        }
        EXPECT_EQ(descriptions, c.descriptions) << c.page;
    }

    hv::test::LogCapture log;
    const auto first =
        hv::test::await(client.getTimeEntries(workspaceId, "user-1", 1, TimeViewMode::timeSensitiveView));
    EXPECT_EQ(first.timeEntriesList.first().id, newest.id);
    EXPECT_EQ(first.timeEntriesList.first().end, newest.end);
    EXPECT_EQ(first.approvalPeriod, hv::PresentationTimeInterval::weekly);
    EXPECT_EQ(first.durationMap, (QMap<QString, QString>{{"2024-03-04", "PT2H0M0S"}}));
    EXPECT_EQ(first.periodStatusMap, (QMap<QString, hv::PeriodStatus>{{"2024-03-04", {"PT2H0M0S"}}}));
    EXPECT_TRUE(log.contains(R"(Duration map received from server: {"2024-03-04":"PT2H0M0S"})"));

    // The header figures alone come from the same request.
    stored().approvalPeriods.insert(workspaceId, "MONTHLY");
    const auto totals =
        hv::test::await(client.getTimeEntriesDuration(workspaceId, "user-1", 2, TimeViewMode::timeSensitiveView));
    EXPECT_EQ(lastRequest().query, "consider-duration-format=true&page=1&timeViewMode=TIME_SENSITIVE_VIEW");
    EXPECT_EQ(totals.durationMap, (QMap<QString, QString>{{"2024-03-01", "PT1H0M0S"}}));
    EXPECT_EQ(totals.periodStatusMap, (QMap<QString, hv::PeriodStatus>{{"2024-03-01", {"PT3H0M0S"}}}));
    EXPECT_EQ(oldest.description, "Friday");
}

TEST_F(TimeEntryOperations, TheAggregatedViewOrdersByTheWallClockWhereEachEntryWasTracked) {
    // 10:00 UTC is 05:00 in New York; 08:00 UTC is 17:00 in Tokyo.
    seed({.start = utc("2024-03-04T10:00:00.000Z"), .timeZone = "America/New_York", .description = "New York"});
    seed({.start = utc("2024-03-04T08:00:00.000Z"), .timeZone = "Asia/Tokyo", .description = "Tokyo"});
    struct Case {
        TimeViewMode mode;
        const char *query;
        QStringList descriptions;
    };
    const Case cases[] = {
        {TimeViewMode::timeSensitiveView,
         "consider-duration-format=true&page=0&timeViewMode=TIME_SENSITIVE_VIEW",
         {"New York", "Tokyo"}},
        {TimeViewMode::aggregatedTimeView,
         "consider-duration-format=true&page=0&timeViewMode=AGGREGATED_TIME_VIEW",
         {"Tokyo", "New York"}},
    };
    for (const Case &c : cases) {
        const auto page = hv::test::await(client.getTimeEntries(workspaceId, "user-1", 1, c.mode));
        EXPECT_EQ(lastRequest().query, c.query);
        ASSERT_EQ(page.timeEntriesList.size(), 2);
        EXPECT_EQ(page.timeEntriesList[0].description, c.descriptions[0]);
        EXPECT_EQ(page.timeEntriesList[0].timeZone.id(), c.mode == TimeViewMode::timeSensitiveView
                                                             ? QByteArray("America/New_York")
                                                             : QByteArray("Asia/Tokyo"));
    }

    // Without the switch the mode is not sent at all.
    hv::timeViewModeEnabled = false;
    hv::test::await(client.getTimeEntries(workspaceId, "user-1", 1, TimeViewMode::aggregatedTimeView));
    hv::timeViewModeEnabled = true;
    EXPECT_EQ(lastRequest().query, "consider-duration-format=true&page=0");
}

TEST_F(TimeEntryOperations, SuggestionsAndTheRunningEntryAreReadFromTheService) {
    for (int i = 0; i < 10; ++i) {
        seed({.start = utc("2024-03-01T09:00:00.000Z").addSecs(i * 3600),
              .end = utc("2024-03-01T09:30:00.000Z").addSecs(i * 3600),
              .description = QStringLiteral("Task %1").arg(i)});
    }
    seed({.start = utc("2024-03-02T09:00:00.000Z"), .description = "a b&c caf\u00E9 50%20", .billable = true});

    const auto recent = hv::test::await(client.getRecentTimeEntries(workspaceId));
    EXPECT_EQ(lastRequest().path, "/api/v1/workspaces/ws-1/timeEntries/recent");
    EXPECT_EQ(lastRequest().query, "limit=8");
    ASSERT_EQ(recent.size(), 8);
    EXPECT_EQ(recent[0].description, "a b&c caf\u00E9 50%20");
    EXPECT_TRUE(recent[0].billable);
    EXPECT_EQ(recent[1].description, "Task 9");

    // Free text reaches the service encoded once: "%20" the user typed is sent as "%2520".
    struct Case {
        QString text;
        QByteArray query;
        qsizetype found;
    };
    const Case cases[] = {
        {"a b&c", "searchValue=a%20b%26c", 1}, {"caf\u00E9", "searchValue=caf%C3%A9", 1},
        {"50%20", "searchValue=50%2520", 1},   {"task", "searchValue=task", 10},
        {"nothing", "searchValue=nothing", 0},
    };
    for (const Case &c : cases) {
        const auto found = hv::test::await(client.searchTimeEntries(workspaceId, c.text));
        EXPECT_EQ(lastRequest().path, "/api/v1/workspaces/ws-1/timeEntries");
        EXPECT_EQ(lastRequest().query, c.query);
        EXPECT_EQ(found.size(), c.found) << c.text.toStdString();
    }

    const auto running = hv::test::await(client.getInProgressTimeEntries(workspaceId, "user-1"));
    EXPECT_EQ(lastRequest().path, "/api/v1/v1/workspaces/ws-1/user/user-1/time-entries");
    EXPECT_EQ(lastRequest().query, "in-progress=true&hydrated=true");
    ASSERT_EQ(running.size(), 1);
    EXPECT_TRUE(running[0].isRunning());
}

TEST_F(TimeEntryOperations, ACreationSendsTheCreateBodySignedAndTheServiceKeepsTheEntry) {
    TimeEntry stopped =
        entry("09:05:07_ab12C", utc("2024-03-01T09:05:07.250Z"), utc("2024-03-01T10:00:00.000Z"), "  Review\n");
    stopped.timeZone = QTimeZone("Europe/Berlin");
    stopped.billable = true;
    stopped.projectId = "project-1";
    stopped.taskId = "task-1";
    stopped.tagIds = {"tag-2", "tag-1"};
    stopped.type = hv::TimeEntryType::breakEntry;
    stopped.customFields = {{"field-1", hv::CustomFieldSource::workspace, hv::CustomFieldValue::string("  x ")},
                            {"field-2", hv::CustomFieldSource::entry, hv::CustomFieldValue::double_(2.5)},
                            {"field-3", hv::CustomFieldSource::project, hv::CustomFieldValue::array()}};
    const QJsonObject localId{{"namespace", "macos"}, {"name", "localId"}, {"value", "09:05:07_ab12C"}};
    const QJsonObject stoppedBody{
        {"billable", true},
        {"start", "2024-03-01T09:05:07.250Z"},
        {"end", "2024-03-01T10:00:00.000Z"},
        {"description", "Review"},
        {"projectId", "project-1"},
        {"taskId", "task-1"},
        {"tagIds", QJsonArray{"tag-2", "tag-1"}},
        {"customFields",
         QJsonArray{QJsonObject{{"customFieldId", "field-1"}, {"sourceType", "WORKSPACE"}, {"value", "x"}},
                    QJsonObject{{"customFieldId", "field-2"}, {"sourceType", "TIMEENTRY"}, {"value", 2.5}},
                    QJsonObject{{"customFieldId", "field-3"}, {"sourceType", "PROJECT"}, {"value", QJsonValue::Null}}}},
        {"timeZone", "Europe/Berlin"},
        {"type", "BREAK"},
        {"customAttributes", QJsonArray{localId}},
    };
    const TimeEntry running = entry("09:10:00_xyz12", utc("2024-03-01T09:10:00.000Z"), std::nullopt, std::nullopt);
    QJsonObject runningLocalId = localId;
    runningLocalId.insert("value", "09:10:00_xyz12");
    const QJsonObject runningBody{
        {"billable", false},
        {"start", "2024-03-01T09:10:00.000Z"},
        {"tagIds", QJsonArray{}},
        {"customFields", QJsonArray{}},
        {"timeZone", "UTC"},
        {"type", "REGULAR"},
        {"customAttributes", QJsonArray{runningLocalId}},
    };
    TimeEntry blank = running;
    blank.description = " \n ";
    QJsonObject blankBody = runningBody;
    blankBody.insert("description", "");

    struct Case {
        const char *name;
        TimeEntry entry;
        QJsonObject body;
    };
    const Case cases[] = {
        {"stopped", stopped, stoppedBody}, {"running", running, runningBody}, {"blank", blank, blankBody}};
    for (const Case &c : cases) {
        const TimeEntry created = hv::test::await(client.createTimeEntry(workspaceId, c.entry));
        const RecordedRequest request = lastRequest();
        EXPECT_EQ(request.method, "POST") << c.name;
        EXPECT_EQ(request.path, "/write/v1/workspaces/ws-1/timeEntries/full") << c.name;
        EXPECT_EQ(request.query, "") << c.name;
        EXPECT_EQ(request.jsonBody(), c.body) << c.name << ": " << request.body.toStdString();
        const QString description = c.body.value("description").toString();
        EXPECT_TRUE(isSigned(request, c.body.value("start").toString(), description)) << c.name;
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{6}$").match(request.header("Request-Id").value_or("")).hasMatch());

        // The service gave the entry its own id and keeps the client's as its attribute.
        EXPECT_FALSE(created.hasLocalId()) << c.name;
        const StoredTimeEntry *kept = stored().find(workspaceId, created.id);
        ASSERT_NE(kept, nullptr) << c.name;
        EXPECT_EQ(kept->customAttributes.value("macos").value("localId"), c.entry.id);
        EXPECT_EQ(created.start, c.entry.start);
        EXPECT_EQ(created.end, c.entry.end);
        EXPECT_EQ(created.description, c.entry.description ? std::optional(description) : std::nullopt);
        EXPECT_EQ(created.tagIds, c.entry.tagIds);
        EXPECT_EQ(created.customFields.size(), c.entry.customFields.size());
        EXPECT_EQ(created.type, c.entry.type);
    }
}

TEST_F(TimeEntryOperations, TwoCreationsOfOneEntryDrawTheirRequestIdsApart) {
    const TimeEntry timeEntry = entry("1:1_a", utc("2024-03-01T09:00:00.000Z"), std::nullopt, "Same");
    hv::test::await(client.createTimeEntry(workspaceId, timeEntry));
    hv::test::await(client.createTimeEntry(workspaceId, timeEntry));
    const auto requests = service.requestsTo("/write/v1/workspaces/ws-1/timeEntries/full");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_NE(requests[0].header("Request-Id"), requests[1].header("Request-Id"));
    EXPECT_NE(requests[0].header("Signature"), requests[1].header("Signature"));
}

TEST_F(TimeEntryOperations, AnUpdateSendsTheEntryBodySignedInItsNewState) {
    const StoredTimeEntry old = seed({.start = utc("2024-03-01T09:00:00.000Z"),
                                      .end = utc("2024-03-01T10:00:00.000Z"),
                                      .description = "Old",
                                      .tagIds = {"tag-1"}});
    TimeEntry changed = entry(old.id, utc("2024-03-01T08:30:00.000Z"), utc("2024-03-01T10:00:00.000Z"), "New ");
    changed.timeZone = QTimeZone("Asia/Tokyo");
    const TimeEntry updated = hv::test::await(client.updateTimeEntry(workspaceId, changed));

    const RecordedRequest request = lastRequest();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.path, "/write/v1/workspaces/ws-1/timeEntries/" + old.id + "/full");
    EXPECT_EQ(request.jsonBody(), (QJsonObject{{"billable", false},
                                               {"start", "2024-03-01T08:30:00.000Z"},
                                               {"end", "2024-03-01T10:00:00.000Z"},
                                               {"description", "New"},
                                               {"tagIds", QJsonArray{}},
                                               {"customFields", QJsonArray{}}}));
    EXPECT_TRUE(isSigned(request, "2024-03-01T08:30:00.000Z", "New"));
    EXPECT_EQ(updated.id, old.id);
    EXPECT_EQ(updated.description, "New");
    EXPECT_EQ(updated.start, changed.start);
    EXPECT_EQ(stored().find(workspaceId, old.id)->tagIds, QStringList());
}

TEST_F(TimeEntryOperations, DuplicateAndContinueAreSignedWithTheEntryTheyStartFrom) {
    const StoredTimeEntry source = seed({.start = utc("2024-03-01T09:00:00.000Z"),
                                         .end = utc("2024-03-01T10:00:00.000Z"),
                                         .timeZone = "Europe/Berlin",
                                         .description = "Standup",
                                         .projectId = "project-1"});
    const StoredTimeEntry running = seed({.start = utc("2024-03-01T11:00:00.000Z"), .description = "Running"});
    TimeEntry given = entry(source.id, source.start, source.end, "Standup");
    given.timeZone = QTimeZone("Europe/Berlin");

    struct Case {
        TimeViewMode mode;
        const char *query;
    };
    for (const Case &c : {Case{TimeViewMode::aggregatedTimeView, "timeViewMode=AGGREGATED_TIME_VIEW"},
                          Case{TimeViewMode::timeSensitiveView, "timeViewMode=TIME_SENSITIVE_VIEW"}}) {
        // The copy's local id goes as its marker, so that a duplicate whose answer was lost can be found again.
        const QString copyId = QStringLiteral("10:00:00_dup01");
        const TimeEntry copy = hv::test::await(client.duplicateTimeEntry(workspaceId, "user-1", given, c.mode, copyId));
        const RecordedRequest request = lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/write/v1/workspaces/ws-1/user/user-1/time-entries/" + source.id + "/duplicate");
        EXPECT_EQ(request.query, c.query);
        EXPECT_EQ(
            request.jsonBody(),
            (QJsonObject{{"timeZone", "Europe/Berlin"},
                         {"customAttributes",
                          QJsonArray{QJsonObject{{"namespace", "macos"}, {"name", "localId"}, {"value", copyId}}}}}));
        EXPECT_EQ(stored().find(workspaceId, copy.id)->customAttributes.value("macos").value("localId"), copyId);
        EXPECT_TRUE(isSigned(request, "2024-03-01T09:00:00.000Z", "Standup"));
        EXPECT_NE(copy.id, source.id);
        EXPECT_EQ(copy.description, "Standup");
        EXPECT_EQ(copy.projectId, "project-1");
        EXPECT_EQ(copy.start, source.start);
    }

    // The new entry's local id goes as its marker, so that a continue whose answer was lost can be found again.
    const QString continuationId = QStringLiteral("10:00:00_cont1");
    const TimeEntry continued = hv::test::await(client.continueTimeEntry(workspaceId, given, continuationId));
    const RecordedRequest request = lastRequest();
    EXPECT_EQ(request.path, "/write/v1/workspaces/ws-1/stopwatch");
    EXPECT_EQ(request.query, "timeEntryId=" + source.id.toLatin1());
    EXPECT_EQ(request.jsonBody(),
              (QJsonObject{
                  {"continueStrategy", "STOP_PREVIOUS_TIMER"},
                  {"customAttributes",
                   QJsonArray{QJsonObject{{"namespace", "macos"}, {"name", "localId"}, {"value", continuationId}}}}}));
    EXPECT_TRUE(isSigned(request, "2024-03-01T09:00:00.000Z", "Standup"));
    EXPECT_TRUE(continued.isRunning());
    EXPECT_EQ(continued.description, "Standup");
    EXPECT_TRUE(stored().find(workspaceId, running.id)->end.has_value());
    EXPECT_EQ(stored().find(workspaceId, continued.id)->customAttributes.value("macos").value("localId"),
              continuationId);
}

TEST_F(TimeEntryOperations, SignedWritesGoOutUnsignedWhenTheKeyCannotBeUsedAndTheServiceDecides) {
    const StoredTimeEntry source =
        seed({.start = utc("2024-03-01T09:00:00.000Z"), .end = utc("2024-03-01T10:00:00.000Z"), .description = "Kept"});
    const TimeEntry given = entry(source.id, source.start, source.end, "Kept");
    hv::Constants::setRequestSigningKey(hv::test::signingKeys().publicKeyPkcs1Base64);
    const std::function<void()> writes[] = {
        [&] { hv::test::await(client.createTimeEntry(workspaceId, entry("1:2_b", source.start, {}, {}))); },
        [&] { hv::test::await(client.updateTimeEntry(workspaceId, given)); },
        [&] {
            hv::test::await(client.duplicateTimeEntry(workspaceId, "user-1", given, TimeViewMode::timeSensitiveView));
        },
        [&] { hv::test::await(client.continueTimeEntry(workspaceId, given)); },
    };
    testing::internal::CaptureStdout();
    for (const auto &write : writes) {
        try {
            write();
            ADD_FAILURE() << "the service took an unsigned write";
        } catch (const HourvaneError &error) {
            EXPECT_TRUE(error.isServerError(HourvaneError::Server::forbidden)) << error.what();
        }
        EXPECT_EQ(lastRequest().header("Signature"), std::nullopt);
        EXPECT_EQ(lastRequest().header("Request-Id"), std::nullopt);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(stored().entries.size(), 1);
    EXPECT_EQ(stored().entries[0].description, "Kept");
}

TEST_F(TimeEntryOperations, SplitRestoreAndDeletionsChangeWhatTheServiceKeeps) {
    const StoredTimeEntry whole = seed(
        {.start = utc("2024-03-01T09:00:00.000Z"), .end = utc("2024-03-01T11:00:00.000Z"), .description = "Whole"});
    // The new part's local id goes as its marker, as with a duplicate.
    const QString secondId = QStringLiteral("10:15:00_spl01");
    const auto halves =
        hv::test::await(client.splitTimeEntry(workspaceId, whole.id, utc("2024-03-01T10:15:00.000Z"), secondId));
    EXPECT_EQ(lastRequest().path, "/write/v1/workspaces/ws-1/timeEntries/" + whole.id + "/split");
    EXPECT_EQ(
        lastRequest().jsonBody(),
        (QJsonObject{{"splitTime", "2024-03-01T10:15:00.000Z"},
                     {"customAttributes",
                      QJsonArray{QJsonObject{{"namespace", "macos"}, {"name", "localId"}, {"value", secondId}}}}}));
    EXPECT_EQ(lastRequest().header("Signature"), std::nullopt);
    ASSERT_EQ(halves.size(), 2);
    EXPECT_EQ(halves[0].id, whole.id);
    EXPECT_EQ(halves[0].end, utc("2024-03-01T10:15:00.000Z"));
    EXPECT_EQ(halves[1].start, utc("2024-03-01T10:15:00.000Z"));
    EXPECT_EQ(halves[1].end, whole.end);
    EXPECT_EQ(stored().find(workspaceId, halves[1].id)->customAttributes.value("macos").value("localId"), secondId);
    EXPECT_FALSE(stored().find(workspaceId, whole.id)->customAttributes.value("macos").contains("localId"));

    const TimeEntry removed = hv::test::await(client.deleteTimeEntry(workspaceId, halves[0].id));
    EXPECT_EQ(lastRequest().method, "DELETE");
    EXPECT_EQ(lastRequest().path, "/write/v1/workspaces/ws-1/timeEntries/" + whole.id);
    EXPECT_EQ(lastRequest().body, "");
    EXPECT_EQ(removed.id, whole.id);

    const auto bulk = hv::test::await(client.deleteTimeEntries(workspaceId, "user-1", {halves[1].id, "unknown"}));
    EXPECT_EQ(lastRequest().path, "/write/v1/v1/workspaces/ws-1/user/user-1/time-entries");
    // The list is one value, encoded once like every other: the service reads "a,b".
    EXPECT_EQ(lastRequest().query, "time-entry-ids=" + halves[1].id.toLatin1() + "%2Cunknown");
    EXPECT_EQ(ids(bulk), QStringList{halves[1].id});
    EXPECT_TRUE(hv::test::await(client.deleteTimeEntries(workspaceId, "user-1", {})).isEmpty());
    EXPECT_EQ(lastRequest().query, "time-entry-ids=");
    EXPECT_TRUE(stored().entriesOf(workspaceId, "user-1").isEmpty());

    const auto restored = hv::test::await(client.restoreTimeEntries(workspaceId, {halves[1], halves[0]}));
    EXPECT_EQ(lastRequest().path, "/write/v1/workspaces/ws-1/timeEntries/restore");
    EXPECT_EQ(lastRequest().jsonBody(), (QJsonObject{{"timeEntryIds", QJsonArray{halves[1].id, halves[0].id}}}));
    EXPECT_EQ(ids(restored), (QStringList{halves[1].id, halves[0].id}));
    EXPECT_EQ(stored().entriesOf(workspaceId, "user-1").size(), 2);
}

TEST_F(TimeEntryOperations, IdentifiersReachTheServiceEncodedOnce) {
    const StoredTimeEntry odd =
        seed({.id = "12:30:45_a b/c?d", .workspaceId = "w%20s", .start = utc("2024-03-01T09:00:00.000Z")});
    const TimeEntry removed = hv::test::await(client.deleteTimeEntry("w%20s", odd.id));
    EXPECT_EQ(lastRequest().path, "/write/v1/workspaces/w%2520s/timeEntries/12%3A30%3A45_a%20b%2Fc%3Fd");
    EXPECT_EQ(removed.id, odd.id);

    hv::test::await(client.restoreTimeEntries("w%20s", {removed}));
    const auto bulk = hv::test::await(client.deleteTimeEntries("w%20s", "user-1", {odd.id}));
    EXPECT_EQ(lastRequest().path, "/write/v1/v1/workspaces/w%2520s/user/user-1/time-entries");
    EXPECT_EQ(lastRequest().query, "time-entry-ids=12%3A30%3A45_a%20b%2Fc%3Fd");
    EXPECT_EQ(ids(bulk), QStringList{odd.id});
}

TEST_F(TimeEntryOperations, SeveralEntriesAreCreatedOneEvery300Milliseconds) {
    QElapsedTimer clock;
    QList<qint64> arrivals;
    const QObject context;
    QObject::connect(&service, &hv::test::StandInService::requestReceived, &context,
                     [&] { arrivals.append(clock.elapsed()); });
    const QList<TimeEntry> entries{
        entry("1:0_a", utc("2024-03-01T09:00:00.000Z"), utc("2024-03-01T09:10:00.000Z"), "One"),
        entry("1:0_b", utc("2024-03-01T10:00:00.000Z"), utc("2024-03-01T10:10:00.000Z"), "Two"),
        entry("1:0_c", utc("2024-03-01T11:00:00.000Z"), utc("2024-03-01T11:10:00.000Z"), "Three")};
    clock.start();
    const auto created = hv::test::await(client.createTimeEntries(entries, workspaceId));
    ASSERT_EQ(arrivals.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(arrivals[i], (i + 1) * 300) << i;
    }
    QStringList descriptions;
    for (const TimeEntry &entry : created) {
        descriptions.append(entry.description.value_or(""));
    }
    descriptions.sort();
    EXPECT_EQ(descriptions, (QStringList{"One", "Three", "Two"}));
    EXPECT_EQ(stored().entries.size(), 3);

    service.clearRequests();
    clock.restart();
    EXPECT_TRUE(hv::test::await(client.createTimeEntries({}, workspaceId)).isEmpty());
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryOperations, ACreationOfSeveralThatFailsPartWayReportsTheEntriesCreatedBeforeIt) {
    stored().lockedBefore.insert(workspaceId, utc("2024-03-01T00:00:00.000Z"));
    const QList<TimeEntry> entries{entry("1:0_a", utc("2024-03-02T09:00:00.000Z"), {}, "Kept"),
                                   entry("1:0_b", utc("2024-02-28T09:00:00.000Z"), {}, "Locked"),
                                   entry("1:0_c", utc("2024-03-03T09:00:00.000Z"), {}, "Later")};
    try {
        hv::test::await(client.createTimeEntries(entries, workspaceId));
        FAIL() << "a locked entry was created";
    } catch (const hv::TimeEntriesCreationError &error) {
        EXPECT_TRUE(error.isServerError(HourvaneError::Server::timeEntryLocked)) << error.what();
        // What the service holds is exactly what the caller learns about, so a retry creates nothing twice.
        QStringList kept;
        for (const StoredTimeEntry &entry : stored().entries) {
            kept.append(entry.id);
        }
        QStringList reported = ids(error.created());
        reported.sort();
        kept.sort();
        EXPECT_EQ(reported, kept);
        ASSERT_FALSE(error.created().isEmpty());
        EXPECT_EQ(error.created().first().description, "Kept");
        for (const TimeEntry &entry : error.created()) {
            EXPECT_NE(entry.description, "Locked");
        }
    }
}

TEST_F(TimeEntryOperations, EveryOperationPassesTheServicesFailuresOn) {
    const StoredTimeEntry target = seed(
        {.start = utc("2024-03-01T09:00:00.000Z"), .end = utc("2024-03-01T10:00:00.000Z"), .description = "Target"});
    const TimeEntry given = entry(target.id, target.start, target.end, "Target");
    const QString id = target.id;
    QTemporaryDir folder;
    QFile image(folder.filePath("SC_1.jpg"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write("jpeg");
    image.close();
    const hv::Screenshot screenshot{.id = "1:0_s",
                                    .entryId = id,
                                    .dateCreated = target.start,
                                    .name = "SC_1.jpg",
                                    .absoluteUrl = QUrl::fromLocalFile(image.fileName())};

    struct Operation {
        QByteArray method;
        QString path;
        std::function<void()> call;
    };
    const QString read = "/api/v1/workspaces/ws-1";
    const QString write = "/write/v1/workspaces/ws-1";
    const Operation operations[] = {
        {"GET", read + "/timeEntries/user/user-1/full",
         [&] { hv::test::await(client.getTimeEntries(workspaceId, "user-1", 1, TimeViewMode::timeSensitiveView)); }},
        {"GET", read + "/timeEntries/user/user-1/full",
         [&] {
             hv::test::await(client.getTimeEntriesDuration(workspaceId, "user-1", 1, TimeViewMode::timeSensitiveView));
         }},
        {"GET", "/api/v1/v1/workspaces/ws-1/user/user-1/time-entries",
         [&] { hv::test::await(client.getInProgressTimeEntries(workspaceId, "user-1")); }},
        {"GET", read + "/timeEntries/recent", [&] { hv::test::await(client.getRecentTimeEntries(workspaceId)); }},
        {"GET", read + "/timeEntries", [&] { hv::test::await(client.searchTimeEntries(workspaceId, "x")); }},
        {"POST", write + "/timeEntries/full", [&] { hv::test::await(client.createTimeEntry(workspaceId, given)); }},
        {"POST", write + "/timeEntries/full", [&] { hv::test::await(client.createTimeEntries({given}, workspaceId)); }},
        {"POST", write + "/user/user-1/time-entries/" + id + "/duplicate",
         [&] {
             hv::test::await(client.duplicateTimeEntry(workspaceId, "user-1", given, TimeViewMode::timeSensitiveView));
         }},
        {"POST", write + "/stopwatch", [&] { hv::test::await(client.continueTimeEntry(workspaceId, given)); }},
        {"POST", write + "/timeEntries/" + id + "/split",
         [&] { hv::test::await(client.splitTimeEntry(workspaceId, id, utc("2024-03-01T09:30:00.000Z"))); }},
        {"POST", write + "/timeEntries/restore",
         [&] { hv::test::await(client.restoreTimeEntries(workspaceId, {given})); }},
        {"PUT", write + "/timeEntries/" + id + "/full",
         [&] { hv::test::await(client.updateTimeEntry(workspaceId, given)); }},
        {"DELETE", write + "/timeEntries/" + id, [&] { hv::test::await(client.deleteTimeEntry(workspaceId, id)); }},
        {"DELETE", "/write/v1/v1/workspaces/ws-1/user/user-1/time-entries",
         [&] { hv::test::await(client.deleteTimeEntries(workspaceId, "user-1", {id})); }},
        {"POST", read + "/attributes/fetch",
         [&] { hv::test::await(client.getCustomAttributes(workspaceId, "1:0_a")); }},
        {"POST", read + "/attributes/fetch",
         [&] { hv::test::await(client.getCustomAttributes(QMap<QString, QString>{}, workspaceId)); }},
        {"POST", read + "/timeEntries/" + id + "/attributes/delete",
         [&] { hv::test::await(client.deleteCustomAttribute(workspaceId, id)); }},
        {"POST", "/screenshots/v1/workspaces/ws-1/time-entries/" + id + "/screenshots",
         [&] { hv::test::await(client.uploadScreenshot(workspaceId, screenshot)); }},
    };
    struct Failure {
        const char *name;
        Answer answer;
        std::function<bool(const HourvaneError &)> expected;
    };
    const Failure failures[] = {
        {"an error body", Answer::error(400, 501, "Bad input"),
         [](const HourvaneError &e) {
             return e == HourvaneError::server(HourvaneError::Server::badInput, "Bad input");
         }},
        {"429", Answer::json(QJsonObject{}, 429),
         [](const HourvaneError &e) {
             return e ==
                    HourvaneError::server(HourvaneError::Server::tooManyRequests, hv::localized("Too many attempts."));
         }},
        {"a dropped connection", Answer::droppedConnection(),
         [](const HourvaneError &e) { return e.isServerError(HourvaneError::Server::requestTimeOut); }},
    };
    for (const Operation &operation : operations) {
        for (const Failure &failure : failures) {
            service.on(operation.method, operation.path, failure.answer);
            const qsizetype before = service.requestsTo(operation.path).size();
            try {
                operation.call();
                ADD_FAILURE() << operation.path.toStdString() << " succeeded despite " << failure.name;
            } catch (const HourvaneError &error) {
                EXPECT_TRUE(failure.expected(error))
                    << operation.path.toStdString() << " with " << failure.name << ": " << error.what();
            }
            EXPECT_GT(service.requestsTo(operation.path).size(), before) << operation.path.toStdString();
            service.remove(operation.method, operation.path);
        }
    }
    EXPECT_EQ(stored().entries.size(), 1);
}
