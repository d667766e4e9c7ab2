#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "Models/TimeEntry.h"
#include "RecordTestSupport.h"

using namespace hv;
using test::jsonObject;

namespace {
const QDateTime decodingTime = QDateTime::fromString("2025-01-10T12:00:00.000Z", Qt::ISODateWithMs);

QDateTime utc(const char *text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

class TimeEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSource([] { return decodingTime; });
    }
    void TearDown() override { Clock::reset(); }
};

// An entry of the service with the given members added to the required ones.
TimeEntry decoded(const char *members = "") {
    const QByteArray json =
        QByteArray(R"({"id": "e1", "timeInterval": {"start": "2024-03-01T08:15:00.250+0000")") + "}" + members + "}";
    return TimeEntry::fromJson(jsonObject(json.constData()));
}

TimeEntry entry(std::function<void(TimeEntry &)> change = {}) {
    TimeEntry e;
    e.id = "e1";
    e.start = utc("2024-03-01T10:00:00.000Z");
    e.end = utc("2024-03-01T11:00:00.000Z");
    e.timeZone = QTimeZone::utc();
    if (change) {
        change(e);
    }
    return e;
}

Project::Task task(const char *id, Project::Task::Status status = Project::Task::Status::active) {
    return Project::Task{id, "w", "p", "Task", false, std::nullopt, 0, status, {}, {}};
}
} // namespace

TEST_F(TimeEntryTest, AMinimalEntryGetsTheDefaults) {
    const TimeEntry e = decoded();
    EXPECT_EQ(e.id, "e1");
    EXPECT_EQ(e.userId, "");
    EXPECT_EQ(e.workspaceId, std::nullopt);
    EXPECT_EQ(e.type, TimeEntryType::regularEntry);
    EXPECT_EQ(e.start, utc("2024-03-01T08:15:00.250Z"));
    EXPECT_TRUE(e.isRunning());
    EXPECT_EQ(e.timeZone, TimeZone::current());
    EXPECT_EQ(e.description, std::nullopt);
    EXPECT_FALSE(e.billable);
    EXPECT_TRUE(e.customFields.isEmpty());
    EXPECT_FALSE(e.isLocked);
    EXPECT_FALSE(e.hasApprovalRequest());
    EXPECT_EQ(e.offlineStatus, std::nullopt);
}

TEST_F(TimeEntryTest, DecodesAFullAnswer) {
    const TimeEntry e = TimeEntry::fromJson(jsonObject(R"({
        "id": "e1", "userId": "u1", "workspaceId": "w1", "type": "BREAK", "description": "",
        "billable": true, "isLocked": true, "approvalRequestId": "r1", "projectColor": 12,
        "timeInterval": {"start": "2024-03-01T08:15:00+0000", "end": "2024-03-01T09:00:00.000+0100",
                         "timeZone": "Asia/Kolkata", "duration": "PT45M"},
        "project": {"id": "p1", "name": "Website"}, "projectId": "p2",
        "task": {"id": "t1", "projectId": "p1", "name": "Design", "status": "ACTIVE", "estimate": ""},
        "tags": [{"id": "a", "name": "A", "workspaceId": "w1", "archived": false},
                 {"id": "b", "name": "B", "workspaceId": "w1", "archived": true}],
        "tagIds": ["x"],
        "customFieldValues": [{"customFieldId": "f", "type": "NUMBER", "value": 3, "sourceType": "PROJECT"}]})"));
    EXPECT_EQ(e.userId, "u1");
    EXPECT_EQ(e.workspaceId, "w1");
    EXPECT_EQ(e.type, TimeEntryType::breakEntry);
    EXPECT_EQ(e.description, ""); // an empty description stays empty
    EXPECT_TRUE(e.billable);
    EXPECT_TRUE(e.isLocked);
    EXPECT_TRUE(e.hasApprovalRequest());
    EXPECT_EQ(e.start, utc("2024-03-01T08:15:00.000Z"));
    EXPECT_EQ(e.end, utc("2024-03-01T08:00:00.000Z"));
    EXPECT_EQ(e.timeZone, QTimeZone("Asia/Kolkata"));
    ASSERT_TRUE(e.project);
    EXPECT_EQ(e.projectId, "p1"); // the resolved project wins over "projectId"
    EXPECT_EQ(e.taskId, "t1");
    EXPECT_EQ(e.tagIds, QStringList({"a", "b"}));
    EXPECT_EQ(e.tags.size(), 2);
    ASSERT_EQ(e.customFields.size(), 1);
    EXPECT_EQ(e.customFields[0].value, CustomFieldValue::double_(3));
}

TEST_F(TimeEntryTest, TimesAndZonesThatDoNotReadFallBack) {
    EXPECT_EQ(decoded(R"(, "timeInterval": {"start": "2024-03-01 08:15", "end": "soon"})").start, decodingTime);
    EXPECT_EQ(decoded(R"(, "timeInterval": {"start": "2024-03-01 08:15", "end": "soon"})").end, decodingTime);
    EXPECT_TRUE(decoded(R"(, "timeInterval": {"start": "2024-03-01T08:15:00+0000", "end": null})").isRunning());
    const test::ScopedTimeZone zone("Pacific/Auckland");
    for (const char *interval : {R"({"start": "x", "timeZone": null})", R"({"start": "x", "timeZone": "Mars/Olympus"})",
                                 R"({"start": "x", "timeZone": ""})"}) {
        const QByteArray members = QByteArray(R"(, "timeInterval": )") + interval;
        EXPECT_EQ(decoded(members.constData()).timeZone, QTimeZone("Pacific/Auckland")) << interval;
    }
}

TEST_F(TimeEntryTest, IdentifierKeysOnlyCountWithoutResolvedRecords) {
    const TimeEntry emptyTags = decoded(R"(, "tags": [], "tagIds": ["t1"], "projectId": "p2", "taskId": "t2")");
    EXPECT_TRUE(emptyTags.tags.isEmpty());
    EXPECT_TRUE(emptyTags.tagIds.isEmpty());
    EXPECT_EQ(emptyTags.projectId, "p2");
    EXPECT_EQ(emptyTags.taskId, "t2");
    const TimeEntry nullTags = decoded(R"(, "tags": null, "tagIds": ["t1"])");
    EXPECT_TRUE(nullTags.tags.isEmpty());
    EXPECT_EQ(nullTags.tagIds, QStringList({"t1"}));
    // Keys that are not read cannot fail the entry.
    EXPECT_NO_THROW(decoded(R"(, "project": {"id": "p1"}, "projectId": 5, "tags": [], "tagIds": 5)"));
}

TEST_F(TimeEntryTest, DecodingFailures) {
    for (const char *json : {
             R"({"timeInterval": {"start": "2024-03-01T08:15:00+0000"}})",
             R"({"id": "e"})",
             R"({"id": "e", "timeInterval": null})",
             R"({"id": "e", "timeInterval": {"end": "2024-03-01T08:15:00+0000"}})",
             R"({"id": "e", "timeInterval": {"start": 1709280900}})",
             R"({"id": "e", "timeInterval": {"start": "x", "timeZone": 1}})",
             R"({"id": "e", "timeInterval": {"start": "x"}, "billable": "yes"})",
             R"({"id": "e", "timeInterval": {"start": "x"}, "type": 1})",
             R"({"id": "e", "timeInterval": {"start": "x"}, "tags": [{"id": "t"}]})",
             R"({"id": "e", "timeInterval": {"start": "x"}, "project": {"name": "no id"}})",
             R"({"id": "e", "timeInterval": {"start": "x"}, "customFieldValues": [{"type": "TXT"}]})",
             R"({"id": "e", "timeInterval": {"start": "x"}, "tagIds": [1]})",
         }) {
        EXPECT_DECODING_FAILS(TimeEntry::fromJson(jsonObject(json))) << json;
    }
    // An unknown kind is a regular entry, not a failure.
    EXPECT_EQ(decoded(R"(, "type": "OVERTIME")").type, TimeEntryType::regularEntry);
}

TEST_F(TimeEntryTest, EqualityComparesContentOnly) {
    const TimeEntry base = entry([](TimeEntry &e) {
        e.description = "Write";
        e.projectId = "p";
        e.tagIds = {"a", "b"};
        e.customFields = {{"f", CustomFieldSource::entry, CustomFieldValue::array(QStringList{"x", "y"})}};
        e.approvalRequestId = "r1";
    });
    const TimeEntry sameContent = entry([&](TimeEntry &e) {
        e = base;
        e.id = "other";
        e.userId = "u2";
        e.workspaceId = "w2";
        e.start = e.start.addDays(1);
        e.end.reset();
        e.timeZone = QTimeZone("Asia/Tokyo");
        e.isLocked = true;
        e.offlineStatus = OfflineStatus::update;
        e.project = Project{};
        e.task = task("t");
        e.tags = {Tag{"a", "A", "w", false}};
        e.tagIds = {"b", "a"};
        e.customFields = {{"f", CustomFieldSource::workspace, CustomFieldValue::array(QStringList{"y", "x"})}};
        e.approvalRequestId = "r2";
    });
    EXPECT_EQ(base, sameContent);

    const std::pair<const char *, std::function<void(TimeEntry &)>> differences[] = {
        {"description none", [](TimeEntry &e) { e.description.reset(); }},
        {"description empty", [](TimeEntry &e) { e.description = ""; }},
        {"billable", [](TimeEntry &e) { e.billable = true; }},
        {"project", [](TimeEntry &e) { e.projectId = "q"; }},
        {"task", [](TimeEntry &e) { e.taskId = "t"; }},
        {"tag length",
         [](TimeEntry &e) {
             e.tagIds = {"a", "b", "b"};
         }},
        {"tag",
         [](TimeEntry &e) {
             e.tagIds = {"a", "c"};
         }},
        {"custom field", [](TimeEntry &e) { e.customFields[0].value = CustomFieldValue::array(QStringList{"x"}); }},
        {"no custom field", [](TimeEntry &e) { e.customFields.clear(); }},
        {"blank approval", [](TimeEntry &e) { e.approvalRequestId = " \n"; }},
        {"type", [](TimeEntry &e) { e.type = TimeEntryType::holiday; }},
    };
    for (const auto &[name, change] : differences) {
        TimeEntry changed = base;
        change(changed);
        EXPECT_NE(base, changed) << name;
    }
    // The list tests are one-sided with duplicates.
    const TimeEntry aa = entry([](TimeEntry &e) { e.tagIds = {"a", "a"}; });
    const TimeEntry ab = entry([](TimeEntry &e) { e.tagIds = {"a", "b"}; });
    EXPECT_EQ(aa, ab);
    EXPECT_NE(ab, aa);
}

TEST_F(TimeEntryTest, DerivedValues) {
    EXPECT_TRUE(entry([](TimeEntry &e) { e.id = "10:15:02_ab3De"; }).hasLocalId());
    EXPECT_FALSE(entry([](TimeEntry &e) { e.id = "65f1a2b3c4"; }).hasLocalId());
    EXPECT_EQ(entry([](TimeEntry &e) { e.end.reset(); }).duration(), 0);
    EXPECT_EQ(entry([](TimeEntry &e) { e.end = e.start.addMSecs(30'500); }).duration(), 30.5);
    EXPECT_EQ(entry([](TimeEntry &e) { e.end = e.start.addSecs(-60); }).duration(), -60);
    EXPECT_FALSE(entry().isRunning());
}

TEST_F(TimeEntryTest, SetEndToNowCapsAt999Hours) {
    TimeEntry longRunning = entry([](TimeEntry &e) {
        e.start = decodingTime.addSecs(-1000 * 3600);
        e.end.reset();
    });
    longRunning.setEndToNow();
    EXPECT_EQ(longRunning.end, longRunning.start.addSecs(999 * 3600));
    EXPECT_EQ(longRunning.duration(), 3'596'400);

    TimeEntry recent = entry([](TimeEntry &e) { e.start = decodingTime.addSecs(-60); });
    recent.setEndToNow();
    EXPECT_EQ(recent.end, decodingTime);

    TimeEntry future = entry([](TimeEntry &e) { e.start = decodingTime.addSecs(3600); });
    future.setEndToNow();
    EXPECT_EQ(future.end, decodingTime);
}

TEST_F(TimeEntryTest, DatesInTheEntrysWallClock) {
    const test::ScopedTimeZone zone("Europe/Paris"); // one hour ahead of UTC in winter
    const TimeEntry e = entry([](TimeEntry &e) {
        e.start = utc("2024-01-15T14:00:00.000Z");
        e.end = utc("2024-01-15T15:30:00.000Z");
        e.timeZone = QTimeZone("America/New_York"); // five hours behind: 09:00 there
    });
    EXPECT_EQ(e.startDate(false), e.start);
    EXPECT_EQ(e.startDate(true), utc("2024-01-15T08:00:00.000Z")); // shows 09:00 in Paris
    EXPECT_EQ(e.endDate(false), e.end);
    EXPECT_EQ(e.endDate(true), utc("2024-01-15T09:30:00.000Z"));
    EXPECT_EQ(entry([](TimeEntry &e) { e.end.reset(); }).endDate(true), std::nullopt);
    const TimeEntry local = entry([](TimeEntry &e) { e.timeZone = QTimeZone("Europe/Paris"); });
    EXPECT_EQ(local.startDate(true), local.start);
}

TEST_F(TimeEntryTest, CompletingRelations) {
    Project project;
    project.id = "p";
    const TimeEntry source = entry([&](TimeEntry &e) {
        e.project = project;
        e.projectId = "p";
        e.task = task("t");
        e.taskId = "t";
        e.tags = {Tag{"a", "A", "w", false}, Tag{"b", "B", "w", false}};
        e.tagIds = {"a", "b"};
    });
    const TimeEntry bare = entry([](TimeEntry &e) {
        e.projectId = "p";
        e.taskId = "t";
        e.tagIds = {"a", "b"};
    });
    const TimeEntry completed = bare.completingRelations(source);
    EXPECT_EQ(completed.project, project);
    EXPECT_EQ(completed.task, task("t"));
    EXPECT_EQ(completed.tags.size(), 2);
    EXPECT_FALSE(bare.project); // the receiver is unchanged

    // Tag identifiers in another order do not match; a record already there is never replaced.
    const TimeEntry reordered = entry([](TimeEntry &e) {
        e.projectId = "p";
        e.task = task("own");
        e.taskId = "t";
        e.tagIds = {"b", "a"};
    });
    const TimeEntry partly = reordered.completingRelations(source);
    EXPECT_TRUE(partly.tags.isEmpty());
    EXPECT_EQ(partly.task, task("own"));
    EXPECT_EQ(partly.project, project);

    // Both project identifiers absent: the source's project (none in a consistent entry) is taken.
    const TimeEntry noProject = entry().completingRelations(entry());
    EXPECT_FALSE(noProject.project);
}

TEST_F(TimeEntryTest, CompletingListsBySourceId) {
    const auto withId = [](const char *id, std::optional<QString> taskName = std::nullopt) {
        return entry([&](TimeEntry &e) {
            e.id = id;
            e.taskId = "t";
            if (taskName) {
                e.task = task("t");
                e.task->name = taskName;
            }
        });
    };
    const QList<TimeEntry> entries{withId("1"), withId("2"), withId("3")};
    EXPECT_EQ(TimeEntry::completingRelations(entries, QList<TimeEntry>{}).at(1).task, std::nullopt);
    const QList<TimeEntry> completed = TimeEntry::completingRelations(
        entries, QList<TimeEntry>{withId("2", "first"), withId("2", "last"), withId("9", "other")});
    ASSERT_EQ(completed.size(), 3);
    EXPECT_EQ(completed[0].task, std::nullopt);
    ASSERT_TRUE(completed[1].task);
    EXPECT_EQ(completed[1].task->name, "last");
    EXPECT_EQ(completed[2].task, std::nullopt);
    const QList<TimeEntry> fromOne = TimeEntry::completingRelations(entries, withId("x", "shared"));
    EXPECT_TRUE(std::all_of(fromOne.begin(), fromOne.end(), [](const TimeEntry &e) { return e.task.has_value(); }));
}

TEST(RequiredFieldError, TellsTheMissingFieldErrorsApart) {
    using Kind = HourvaneError::Kind;
    EXPECT_TRUE(isRequiredFieldError(HourvaneError::noTimeEntryCustomFieldEntered("Ticket")));
    for (const Kind kind : {Kind::noEntryDescriptionEntered, Kind::noEntryProjectEntered, Kind::noEntryTagEntered,
                            Kind::noEntryTaskEntered, Kind::someFieldsAreRequired}) {
        EXPECT_TRUE(isRequiredFieldError(kind));
    }
    for (const Kind kind : {Kind::noRunningTimer, Kind::noProjectId, Kind::someDataAreMissing}) {
        EXPECT_FALSE(isRequiredFieldError(kind));
    }
    EXPECT_FALSE(isRequiredFieldError(HourvaneError::unknown("x")));
}
