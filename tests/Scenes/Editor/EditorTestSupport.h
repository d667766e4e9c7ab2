/*
 * Gives editor tests a fixture that builds small workspace records and editor states bound to the
 * test's provider. The static builders make records of one workspace, so that they fit together
 * when a test hands them to a state, a view or the store. The three factories wrap the ways a
 * state is constructed and route its callbacks into lists or a counter owned by the test, which
 * therefore must outlive the state. SetUp and TearDown bracket each test with shared alert and
 * sleep settings, so a derived fixture that overrides either has to call it here too.
 */
#pragma once

#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/RecordingAlerts.h"

#include "Data/TimeEntryFixture.h"
#include "Scenes/Editor/TimeEntryViewState.h"
#include "support/ScopedEnvironment.h"

namespace hv::test {

// A signed-in provider over the stand-in service and a store of the test's own, with the running-entry
// manager stood in for, usage events recorded and alerts answered by the test.
class EditorTest : public TimeEntryTest {
public:
    using State = TimeEntryViewState;
    using Item = TimeEntryViewItem;

    // The base runs first because the provider, used on the last line, comes from it.
    void SetUp() override {
        TimeEntryTest::SetUp();
        setSleepScale(controlsSleepScale);
        AlertService::shared().setPresenter(&alerts);
        provider->setUsageEventSink(&sink);
    }

    // The alert service is shared and alerts is a member of this fixture, so the presenter is
    // cleared before the fixture is destroyed. The sleep scale returns to 1.0 for tests that run
    // later in the process.
    void TearDown() override {
        AlertService::shared().setPresenter(nullptr);
        setSleepScale(1.0);
        TimeEntryTest::TearDown();
    }

    // Records of the workspace w1; public for the tables of cases.

    static Project project(const QString &id, bool billable = false) {
        Project made;
        made.id = id;
        made.name = QStringLiteral("Project ") + id;
        made.workspaceId = QStringLiteral("w1");
        made.billable = billable;
        return made;
    }

    // The project id is taken as given, so a caller must pass the id of the project the task is
    // used with.
    static Project::Task task(const QString &id, const QString &projectId, bool billable = false) {
        Project::Task made;
        made.id = id;
        made.name = QStringLiteral("Task ") + id;
        made.projectId = projectId;
        made.workspaceId = QStringLiteral("w1");
        made.billable = billable;
        return made;
    }

    static Tag tag(const QString &id) {
        Tag made;
        made.id = id;
        made.name = QStringLiteral("Tag ") + id;
        made.workspaceId = QStringLiteral("w1");
        return made;
    }

    static CustomField field(const QString &id, bool required = false,
                             CustomFieldStatus status = CustomFieldStatus::visible,
                             CustomFieldValue workspaceDefault = CustomFieldValue::string()) {
        CustomField made;
        made.id = id;
        made.workspaceId = QStringLiteral("w1");
        made.name = QStringLiteral("Field ") + id;
        made.type = CustomFieldType::text;
        made.isRequired = required;
        made.status = status;
        made.workspaceDefaultValue = std::move(workspaceDefault);
        return made;
    }

    static CustomFieldProjectDefaultValue projectDefault(const QString &projectId, CustomFieldStatus status,
                                                         CustomFieldValue value = CustomFieldValue::string()) {
        return {projectId, status, std::move(value)};
    }

protected:
    // Changes a copy and hands the whole workspace back through setWorkspace, which is how an
    // editor already open comes to follow the change.
    void changeSettings(const std::function<void(Workspace::Settings &)> &change) {
        Workspace workspace = provider->workspace();
        change(workspace.settings);
        provider->setWorkspace(workspace);
    }

    // Replaces the whole list of roles; false leaves the user with none.
    void setAdmin(bool admin) {
        provider->setUserRoles(admin ? QList<UserRoleItem>{UserRoleItem(UserRole::admin, QStringLiteral("w1"))}
                                     : QList<UserRoleItem>{});
    }

    // A stopped entry of an hour, an hour ago, in UTC.
    static TimeEntry stopped(const QString &id, const QString &description = QStringLiteral("Work")) {
        // Run at 12:00 UTC, this gives 10:00 to 11:00. Each call reads the clock anew, so two
        // entries of one test may differ slightly in time.
        const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(-3600);
        return entry(id, end.addSecs(-3600), end, description);
    }

    std::unique_ptr<State> editing(const TimeEntry &edited, QList<TimeEntry> *saved = nullptr, int *deleted = nullptr) {
        return std::make_unique<State>(
            edited, provider.get(), State::Config{},
            [saved](const TimeEntry &entry) {
                if (saved) {
                    saved->append(entry);
                }
            },
            [] {},
            [deleted] {
                if (deleted) {
                    ++*deleted;
                }
            });
    }

    std::unique_ptr<State> adding(QList<TimeEntry> *saved = nullptr, State::Config config = {}) {
        return std::make_unique<State>(
            std::nullopt, provider.get(), std::move(config),
            [saved](const TimeEntry &entry) {
                if (saved) {
                    saved->append(entry);
                }
            },
            [] {}, [] {});
    }

    // Each callback appends one whole list, so the size of saved counts callbacks, not entries.
    std::unique_ptr<State> bulkAdding(const QList<TimeEntry> &entries, QList<QList<TimeEntry>> *saved = nullptr) {
        return std::make_unique<State>(
            entries, provider.get(), State::Config{},
            [saved](const QList<TimeEntry> &created) {
                if (saved) {
                    saved->append(created);
                }
            },
            [] {});
    }

    // Goes through setItem with a changed copy so that the state sees the edit; no duration is
    // allowed too.
    void setDuration(State &state, std::optional<double> duration) {
        Item item = state.item();
        item.duration = duration;
        state.setItem(item);
    }

    // Runs Save and waits until its operation has ended.
    void saveAndWait(State &state) {
        state.save();
        // The wait ends at the first moment the state is not loading. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(spinUntil([&] { return !state.isLoading(); }, 10000));
        // Alerts open on a later turn of the main loop.
        spinFor(30);
    }

    // Returns false when the condition has not come true in time, so callers assert the result.
    static bool settle(const std::function<bool()> &condition) { return spinUntil(condition, 10000); }

    ChosenButtonAlerts alerts;
};

} // namespace hv::test
