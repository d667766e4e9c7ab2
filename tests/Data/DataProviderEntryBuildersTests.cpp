#include "Data/TimeEntryFixture.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv::test {
namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;

class EntryBuilders : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        Clock::setSource([] { return QDateTime::fromString(QStringLiteral("2026-03-02T09:30:00Z"), Qt::ISODate); });
    }
    void TearDown() override {
        Clock::reset();
        TimeEntryTest::TearDown();
    }

    static Project project(const QString &id, bool billable) {
        Project made;
        made.id = id;
        made.workspaceId = QStringLiteral("w1");
        made.billable = billable;
        return made;
    }

    static Project::Task task(const QString &id, const QString &projectId, bool billable) {
        Project::Task made;
        made.id = id;
        made.projectId = projectId;
        made.workspaceId = QStringLiteral("w1");
        made.billable = billable;
        return made;
    }

    // Breaks and task billability as the workspace has them.
    void configure(bool breaks, bool taskBillability, std::optional<QString> breakProjectId = std::nullopt,
                   std::optional<QString> breakTaskId = std::nullopt) {
        QStringList features;
        if (breaks) {
            features.append(QStringLiteral("BREAKS"));
        }
        if (taskBillability) {
            features.append(QStringLiteral("TASK_RATES"));
        }
        setFeatures(features);
        Workspace workspace = provider->workspace();
        workspace.settings.breaksEnabled = breaks;
        workspace.settings.taskBillableEnabled = taskBillability;
        workspace.settings.breakProjectId = std::move(breakProjectId);
        workspace.settings.breakTaskId = std::move(breakTaskId);
        provider->setWorkspace(workspace);
    }

    static TimeEntry source(TimeEntryType type = TimeEntryType::regularEntry) {
        TimeEntry made = entry(QStringLiteral("e-source"), utc("2026-03-02T08:00:00Z"), utc("2026-03-02T09:00:00Z"));
        made.type = type;
        made.billable = true;
        made.project = project(QStringLiteral("p1"), true);
        made.projectId = QStringLiteral("p1");
        made.task = task(QStringLiteral("t1"), QStringLiteral("p1"), true);
        made.taskId = QStringLiteral("t1");
        made.tags = {Tag{QStringLiteral("tag1"), QStringLiteral("Urgent"), QStringLiteral("w1")}};
        made.tagIds = {QStringLiteral("tag1")};
        return made;
    }
};

TEST_F(EntryBuilders, EveryNewEntryIsLocalToTheUserWorkspaceAndCurrentZone) {
    const ScopedTimeZone zone("America/Sao_Paulo");
    const QList<TimeEntry> built{provider->makeTimeEntry({.start = Clock::now()}), provider->makeBreakEntry(),
                                 provider->makePomodoroBreakEntry(source()), provider->makeContinuationEntry(source()),
                                 provider->makeTimerEntry(QStringLiteral("Typed"), std::nullopt)};
    QSet<QString> ids;
    for (const TimeEntry &made : built) {
        EXPECT_TRUE(made.hasLocalId()) << made.id.toStdString();
        ids.insert(made.id);
        EXPECT_EQ(made.userId, QStringLiteral("user-1"));
        EXPECT_EQ(made.workspaceId, QStringLiteral("w1"));
        EXPECT_EQ(made.timeZone.id(), QByteArray("America/Sao_Paulo"));
        EXPECT_EQ(made.start, Clock::now());
        EXPECT_FALSE(made.isLocked);
        EXPECT_FALSE(made.approvalRequestId);
        EXPECT_FALSE(made.offlineStatus);
    }
    EXPECT_EQ(ids.size(), built.size());
    EXPECT_EQ(provider->makeTimeEntry({.id = QStringLiteral("e-given")}).id, QStringLiteral("e-given"));
}

TEST_F(EntryBuilders, AnExplicitProjectIdWinsOverTheProjectsOwn) {
    const Project p1 = project(QStringLiteral("p1"), false);
    EXPECT_EQ(provider->makeTimeEntry({.project = p1, .projectId = QStringLiteral("p2")}).projectId,
              QStringLiteral("p2"));
    EXPECT_EQ(provider->makeTimeEntry({.project = p1}).projectId, QStringLiteral("p1"));
    const TimeEntry neither = provider->makeTimeEntry({});
    EXPECT_FALSE(neither.projectId);
    EXPECT_FALSE(neither.project);
    const TimeEntry withTask = provider->makeTimeEntry({.task = task(QStringLiteral("t1"), p1.id, false)});
    EXPECT_EQ(withTask.taskId, QStringLiteral("t1"));
}

TEST_F(EntryBuilders, ABreakTakesItsBillableStateFromTheBreakTaskOrProject) {
    store().add(project(QStringLiteral("p-break"), true));
    store().add(task(QStringLiteral("t-break"), QStringLiteral("p-break"), false));
    struct Case {
        const char *name;
        std::optional<QString> projectId;
        bool taskBillability;
        std::optional<QString> expectedProject;
        std::optional<QString> expectedTask;
        bool billable;
    };
    const std::vector<Case> cases{
        {"task billability on", QStringLiteral("p-break"), true, QStringLiteral("p-break"), QStringLiteral("t-break"),
         false},
        {"task billability off", QStringLiteral("p-break"), false, QStringLiteral("p-break"), QStringLiteral("t-break"),
         true},
        {"project not stored", QStringLiteral("p-gone"), true, std::nullopt, std::nullopt, false},
        {"no break project", std::nullopt, true, std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        configure(true, c.taskBillability, c.projectId, QStringLiteral("t-break"));
        const TimeEntry made = provider->makeBreakEntry();
        EXPECT_EQ(made.type, TimeEntryType::breakEntry) << c.name;
        EXPECT_TRUE(made.isRunning()) << c.name;
        EXPECT_EQ(made.description, localized("Break")) << c.name;
        EXPECT_EQ(made.projectId, c.expectedProject) << c.name;
        EXPECT_EQ(made.taskId, c.expectedTask) << c.name;
        EXPECT_EQ(made.billable, c.billable) << c.name;
    }
}

TEST_F(EntryBuilders, APomodoroBreakIsABreakOnlyAfterABreakWithBreaksOn) {
    struct Case {
        bool breaks;
        TimeEntryType from;
        TimeEntryType made;
    };
    for (const Case &c : {Case{true, TimeEntryType::regularEntry, TimeEntryType::regularEntry},
                          Case{true, TimeEntryType::breakEntry, TimeEntryType::breakEntry},
                          Case{false, TimeEntryType::breakEntry, TimeEntryType::regularEntry}}) {
        configure(c.breaks, false);
        const TimeEntry made = provider->makePomodoroBreakEntry(source(c.from));
        EXPECT_EQ(made.type, c.made);
        EXPECT_EQ(made.description, localized("Pomodoro break"));
        EXPECT_EQ(made.projectId, QStringLiteral("p1"));
        EXPECT_EQ(made.taskId, QStringLiteral("t1"));
        EXPECT_EQ(made.tagIds, QStringList{QStringLiteral("tag1")});
        EXPECT_TRUE(made.billable);
        EXPECT_TRUE(made.isRunning());
    }
    // The id follows the project: without a resolved one there is none.
    TimeEntry unresolved = source();
    unresolved.project.reset();
    const TimeEntry made = provider->makePomodoroBreakEntry(unresolved);
    EXPECT_FALSE(made.projectId);
    EXPECT_FALSE(made.project);
}

TEST_F(EntryBuilders, AContinuationWithoutAProjectGetsTheDefaultProjectUnlessItIsABreak) {
    provider->setDefaultProjectPreference(DefaultProject::specific(QStringLiteral("p-unstored")));
    TimeEntry withoutProject = source();
    withoutProject.project.reset();
    withoutProject.projectId.reset();

    const TimeEntry continued = provider->makeContinuationEntry(withoutProject);
    EXPECT_EQ(continued.projectId, QStringLiteral("p-unstored"));
    EXPECT_FALSE(continued.project);
    EXPECT_EQ(continued.description, withoutProject.description);
    EXPECT_EQ(continued.taskId, QStringLiteral("t1"));
    EXPECT_TRUE(continued.isRunning());

    configure(true, false);
    withoutProject.type = TimeEntryType::breakEntry;
    const TimeEntry breakContinued = provider->makeContinuationEntry(withoutProject);
    EXPECT_EQ(breakContinued.type, TimeEntryType::breakEntry);
    EXPECT_FALSE(breakContinued.projectId);

    EXPECT_EQ(provider->makeContinuationEntry(source()).projectId, QStringLiteral("p1"));
}

TEST_F(EntryBuilders, ATimerEntryTakesTheSuggestionOverTheDefaultProject) {
    store().add(project(QStringLiteral("p-default"), true));
    store().add(project(QStringLiteral("p-suggested"), false));
    store().add(task(QStringLiteral("t-suggested"), QStringLiteral("p-suggested"), true));
    provider->setDefaultProjectPreference(DefaultProject::specific(QStringLiteral("p-default")));

    const TimeEntry typed = provider->makeTimerEntry(QStringLiteral("Typed"), std::nullopt);
    EXPECT_EQ(typed.description, QStringLiteral("Typed"));
    EXPECT_EQ(typed.projectId, QStringLiteral("p-default"));
    EXPECT_TRUE(typed.billable);
    EXPECT_TRUE(typed.isRunning());

    TimeEntry::Autocomplete suggestion;
    suggestion.description = QStringLiteral("Suggested");
    suggestion.projectId = QStringLiteral("p-suggested");
    suggestion.taskId = QStringLiteral("t-suggested");
    suggestion.billable = true;
    suggestion.tags = {Tag{QStringLiteral("tag1"), QStringLiteral("Urgent"), QStringLiteral("w1")}};
    const TimeEntry suggested = provider->makeTimerEntry(QStringLiteral("Typed"), suggestion);
    EXPECT_EQ(suggested.description, QStringLiteral("Suggested"));
    EXPECT_EQ(suggested.projectId, QStringLiteral("p-suggested"));
    EXPECT_EQ(suggested.taskId, QStringLiteral("t-suggested"));
    EXPECT_EQ(suggested.tagIds, QStringList{QStringLiteral("tag1")});
    EXPECT_TRUE(suggested.billable);

    suggestion.projectId = QStringLiteral("p-unstored");
    const TimeEntry unstored = provider->makeTimerEntry(QStringLiteral("Typed"), suggestion);
    EXPECT_FALSE(unstored.projectId);
    EXPECT_FALSE(unstored.project);

    const TimeEntry manual = provider->makeTimerEntry(QStringLiteral("Typed"), std::nullopt, false);
    ASSERT_TRUE(manual.end);
    EXPECT_EQ(manual.start, *manual.end);
}

} // namespace
} // namespace hv::test
