/*
 * Checks which earlier entries the provider offers for booking again. Offline it converts stored
 * entries itself: it drops those that can't be booked again, keeps one for each distinct choice
 * and, given a text, searches the workspace more widely. Online the service's answer is passed on
 * and the tags in it are stored. Some tests call the conversion directly with a list, to control
 * details such as tag order that a trip through the store would lose.
 */
#include "Data/TimeEntryFixture.h"

namespace hv::test {
namespace {

class Suggestions : public TimeEntryTest {
protected:
    static Tag tag(const QString &id, bool archived = false) {
        return Tag{id, QStringLiteral("Tag ") + id, QStringLiteral("w1"), archived};
    }

    // A finished entry of the signed-in user on an active task of a billable project, an hour long.
    static TimeEntry booked(const QString &id, int hoursAgo, const QString &description = QStringLiteral("Design"),
                            const QList<Tag> &tags = {}) {
        // Starts are counted back from a fixed 20:00, so a smaller hoursAgo means a newer entry: 1
        // gives 19:00 to 20:00, 4 gives 16:00 to 17:00.
        const QDateTime start = utc("2026-03-02T20:00:00Z").addSecs(-3600 * hoursAgo);
        TimeEntry made = entry(id, start, start.addSecs(3600), description);
        Project project;
        project.id = QStringLiteral("p1");
        project.workspaceId = QStringLiteral("w1");
        project.billable = true;
        made.project = project;
        made.projectId = project.id;
        Project::Task task;
        task.id = QStringLiteral("t1");
        task.projectId = project.id;
        task.workspaceId = QStringLiteral("w1");
        made.task = task;
        made.taskId = task.id;
        made.tags = tags;
        // The ids have to mirror the tags, in the same order, for the entry to be consistent in
        // itself.
        for (const Tag &each : tags) {
            made.tagIds.append(each.id);
        }
        return made;
    }

    // Switches the network off and leaves it off for the rest of the test. Without a text the
    // provider is asked for its general suggestions.
    QList<TimeEntry::Autocomplete> offline(std::optional<QString> text = std::nullopt) {
        setReachable(false);
        return await(provider->timeEntrySuggestions(std::move(text)));
    }
};

TEST_F(Suggestions, OfflineEachChoiceIsSuggestedOnceNewestFirst) {
    EXPECT_TRUE(offline().isEmpty());
    // The first two differ just in id and time, so they count as one choice and the newer one
    // stands for it.
    store().add(QList<TimeEntry>{booked(QStringLiteral("e-new"), 1, QStringLiteral("Design"), {tag("a"), tag("b")}),
                                 booked(QStringLiteral("e-old"), 2, QStringLiteral("Design"), {tag("a"), tag("b")}),
                                 booked(QStringLiteral("e-other"), 4, QStringLiteral("Review"))});

    EXPECT_EQ(idsOf(offline()), (QStringList{QStringLiteral("e-new"), QStringLiteral("e-other")}));
}

// The store keeps an entry's tags as a set; the order that the conversion compares is the one it is given.
TEST_F(Suggestions, TheSameTagsInAnotherOrderAreAnotherChoice) {
    const QList<TimeEntry> entries{booked(QStringLiteral("e-ab"), 1, QStringLiteral("Design"), {tag("a"), tag("b")}),
                                   booked(QStringLiteral("e-ba"), 2, QStringLiteral("Design"), {tag("b"), tag("a")}),
                                   booked(QStringLiteral("e-ab2"), 3, QStringLiteral("Design"), {tag("a"), tag("b")})};
    // The third entry repeats the tag order of the first and is dropped; the second has the same
    // tags the other way round and stays.
    EXPECT_EQ(idsOf(provider->suggestions(entries)), (QStringList{QStringLiteral("e-ab"), QStringLiteral("e-ba")}));
    // The billable state of the project is part of the choice as well: the same entry on a project
    // that isn't billable is a second suggestion.
    TimeEntry notBillable = entries.first();
    notBillable.project->billable = false;
    EXPECT_EQ(provider->suggestions({entries.first(), notBillable}).size(), 2);
}

TEST_F(Suggestions, OfflineEntriesTheUserCannotBookAgainAreLeftOut) {
    // Each entry below departs from a bookable one in a single respect, so each exclusion is
    // tested by itself.
    TimeEntry archivedProject = booked(QStringLiteral("e-archived-project"), 1);
    archivedProject.project->archived = true;
    TimeEntry missingProject = booked(QStringLiteral("e-missing-project"), 2);
    // The project id remains but the project behind it is gone, unlike the entry without a project
    // further down, which is accepted.
    missingProject.project.reset();
    missingProject.projectId = QStringLiteral("p-gone");
    TimeEntry running = booked(QStringLiteral("e-running"), 3);
    running.end.reset();
    TimeEntry noTask = booked(QStringLiteral("e-no-task"), 4);
    // The entry still has its project, and it is the absent task that keeps it out.
    noTask.task.reset();
    noTask.taskId.reset();
    TimeEntry doneTask = booked(QStringLiteral("e-done-task"), 5);
    doneTask.task->status = Project::Task::Status::done;
    const TimeEntry archivedTag =
        booked(QStringLiteral("e-archived-tag"), 6, QStringLiteral("Design"), {tag("x", true)});

    const QList<TimeEntry::Autocomplete> made =
        provider->suggestions({archivedProject, missingProject, running, noTask, doneTask, archivedTag});
    EXPECT_TRUE(made.isEmpty()) << idsOf(made).join(u',').toStdString();

    TimeEntry withoutProject = booked(QStringLiteral("e-without-project"), 7);
    withoutProject.project.reset();
    withoutProject.projectId.reset();
    EXPECT_EQ(idsOf(provider->suggestions({withoutProject})), QStringList{QStringLiteral("e-without-project")});
}

TEST_F(Suggestions, OfflineATextSearchesEveryStoredEntryOfTheWorkspace) {
    TimeEntry colleagues = booked(QStringLiteral("e-colleague"), 1, QStringLiteral("Café menu"));
    // Another user's entry and a deleted one are both found by text; neither may appear when no
    // text is given.
    colleagues.userId = QStringLiteral("user-2");
    store().add(colleagues);
    store().add(booked(QStringLiteral("e-deleted"), 2, QStringLiteral("Cafe sign")), OfflineStatus::delete_);
    store().add(booked(QStringLiteral("e-mine"), 3, QStringLiteral("Design")));

    EXPECT_EQ(idsOf(offline(QStringLiteral("CAFE"))),
              (QStringList{QStringLiteral("e-colleague"), QStringLiteral("e-deleted")}));
    // A percent sign is searched for as a character. Read as a wildcard it would match all three
    // entries.
    EXPECT_EQ(idsOf(offline(QStringLiteral("%"))), QStringList());
    // Without a text only the user's entries that are not deleted count.
    EXPECT_EQ(idsOf(offline()), QStringList{QStringLiteral("e-mine")});
}

TEST_F(Suggestions, TheStoredTaskDecidesTheBillableStateWhenTaskBillabilityIsOn) {
    TimeEntry onTask = booked(QStringLiteral("e1"), 1);
    store().add(onTask);
    // The task must say no and the project yes, or the two answers below couldn't tell which of
    // them decided.
    ASSERT_FALSE(onTask.task->billable);
    ASSERT_TRUE(onTask.project->billable);

    // Task billability is off at this point, so the project's state counts.
    EXPECT_TRUE(provider->suggestionBillable(onTask));
    setFeatures({QStringLiteral("TASK_RATES")});
    Workspace workspace = provider->workspace();
    workspace.settings.taskBillableEnabled = true;
    provider->setWorkspace(workspace);
    EXPECT_FALSE(provider->suggestionBillable(onTask));

    // With neither a project nor a stored task to ask, the answer comes from the entry's own flag.
    onTask.project.reset();
    onTask.taskId = QStringLiteral("t-unstored");
    onTask.billable = true;
    EXPECT_TRUE(provider->suggestionBillable(onTask));
}

TEST_F(Suggestions, OnlineTheServicesListIsReturnedAsItIsAndItsTagsAreStored) {
    const QJsonObject suggestion{
        {QStringLiteral("id"), QStringLiteral("s1")},
        {QStringLiteral("billableBasedOnCurrentTaskAndProject"), true},
        {QStringLiteral("description"), QStringLiteral("Design")},
        {QStringLiteral("tags"),
         QJsonArray{QJsonObject{{"id", "tag-a"}, {"name", "Urgent"}, {"workspaceId", "w1"}, {"archived", false}}}}};
    // The same suggestion is sent twice on purpose: offline it would be reduced to one, online
    // both come back.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/recent"),
               Answer::json(QJsonArray{suggestion, suggestion}));

    EXPECT_EQ(idsOf(await(provider->timeEntrySuggestions(std::nullopt))),
              (QStringList{QStringLiteral("s1"), QStringLiteral("s1")}));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/v1/workspaces/w1/timeEntries/recent")).first().query,
              QByteArray("limit=8"));
    // The tag was stored as a side effect of reading the suggestions, and once although it arrived
    // twice.
    ASSERT_TRUE(store().getTags(QStringList{QStringLiteral("tag-a")}));
    EXPECT_EQ(store().getTags(QStringList{QStringLiteral("tag-a")})->size(), 1);

    addServiceEntry(booked(QStringLiteral("e1"), 1, QStringLiteral("Plan & review")));
    const auto found = await(provider->timeEntrySuggestions(QStringLiteral("plan & r")));
    ASSERT_EQ(found.size(), 1);
    // The space and the ampersand must be percent-encoded; a bare ampersand would end the value
    // after "plan " and begin another parameter.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/v1/workspaces/w1/timeEntries")).first().query,
              QByteArray("searchValue=plan%20%26%20r"));
}

TEST_F(Suggestions, OnlineAFailureIsThrownAndNothingIsStored) {
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries"),
               Answer::error(500, 500, QStringLiteral("Unavailable")));
    EXPECT_EQ(failure(provider->timeEntrySuggestions(QStringLiteral("Design"))).message(),
              QStringLiteral("Unavailable"));
    // An absent result is read as an empty list, so either counts as nothing stored.
    EXPECT_TRUE(store().getTags(QStringLiteral("w1"), 1, std::nullopt).value_or(QList<Tag>()).isEmpty());
}

} // namespace
} // namespace hv::test
