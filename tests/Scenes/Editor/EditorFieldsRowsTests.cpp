/*
 * Checks the editor's field rows against a working copy that the test owns. The fixture binds the
 * rows to the members of `item`, so a choice made through the rows can be read straight from
 * `item`, while a change the test makes to `item`, the settings or `readOnly` reaches the widgets
 * with `rows->reload()`. A test first prepares settings, features and model data, then calls
 * `makeRows()`, and calls `show()` where visibility or keyboard focus matters. Effects that come
 * after a delay or a request are awaited with `settle()`, and direct ones are checked on the next
 * line.
 */
#include "Scenes/Pickers/PickersTestSupport.h"

#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"
#include "Scenes/Editor/Fields/TimeEntryTimeFields.h"
#include "Scenes/LongTextSupport.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/PillScrollView.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>

using hv::Binding;
using hv::CustomFieldPresentation;
using hv::CustomFieldValue;
using hv::Project;
using hv::Tag;
using hv::TimeEntry;
using hv::TimeEntryAddProposal;
using hv::TimeEntryFieldRows;
using hv::TimeEntryType;

namespace {

// The editor's working copy, kept by the test as the editor keeps it.
struct WorkingCopy {
    // Started an hour ago with half an hour tracked, so by default the entry is a finished one
    // that lies in the past.
    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // In seconds. No value means that the entry is still running.
    std::optional<double> duration = 1800;
    QString description;
    std::optional<Project> project;
    std::optional<Project::Task> task;
    QList<Tag> tags;
    // Starts as true, so a test that expects false has seen the rows change it.
    bool billable = true;
    QList<CustomFieldPresentation> customFields;
};

class FieldRowsTest : public hv::test::PickerTest {
protected:
    // The bindings refer to the members of `item` and hold no copies, so `item` has to outlive the
    // rows. They are matched by position, so their order must stay that of the members of
    // `TimeEntryItemBindings`.
    hv::TimeEntryItemBindings bindings() {
        return {Binding<QDateTime>::to(item.start),
                Binding<std::optional<double>>::to(item.duration),
                Binding<QString>::to(item.description),
                Binding<std::optional<Project>>::to(item.project),
                Binding<std::optional<Project::Task>>::to(item.task),
                Binding<QList<Tag>>::to(item.tags),
                Binding<bool>::to(item.billable),
                Binding<QList<CustomFieldPresentation>>::to(item.customFields)};
    }

    // `readOnly` is asked for through a lambda, so a test may switch it later and call `reload()`.
    // `focusProjectInitially` is handed over here, so it must be set before `makeRows()`. Create
    // requests end up in `proposals` in the order they were made.
    TimeEntryFieldRows::Editor editor(bool bulkAdd = false, std::optional<TimeEntryType> edited = {}) {
        return {"e1",
                bulkAdd,
                edited,
                focusProjectInitially,
                [this] { return readOnly; },
                [] { return QTimeZone::systemTimeZone(); },
                [this](TimeEntryAddProposal proposal) { proposals << proposal; }};
    }

    // The rows laid out in the window in the editor's order.
    TimeEntryFieldRows *makeRows(bool bulkAdd = false, std::optional<TimeEntryType> edited = {}) {
        // Set before the rows exist, so that no usage event misses the sink that `projectEvents()`
        // counts in.
        provider->setUsageEventSink(&sink);
        rows = new TimeEntryFieldRows(provider.get(), bindings(), editor(bulkAdd, edited), window.get());
        for (QWidget *row :
             QList<QWidget *>{rows->dateRow(), rows->timeRow(), rows->descriptionRow(), rows->projectRow(),
                              rows->taskRow(), rows->tagsStack(), rows->billableRow(), rows->customFieldsSection()}) {
            // Bulk add has no date, time or description row, and those getters then return null.
            if (row) {
                layout->addWidget(row);
            }
        }
        return rows;
    }

    // Adds the project to the model and returns a copy. `billable` is set on that copy alone, so
    // the model's JSON does not carry the value given here.
    Project project(const QString &name, bool billable = false) {
        QJsonObject json = model.addProject("w1", name);
        Project made = Project::fromJson(json);
        made.billable = billable;
        return made;
    }

    // As with `project()`, `billable` is set on the returned copy and not in the model. The
    // project must be in the model's workspace already, as its id is used.
    Project::Task task(const Project &of, const QString &name, bool billable = false) {
        Project::Task made = Project::Task::fromJson(model.addTask("w1", of.id, name));
        made.billable = billable;
        return made;
    }

    // A text field of the workspace, stored; the project, when given, has its own default and visibility.
    QString storeCustomField(const QString &name, const QString &workspaceDefault, bool onlyAdmins = false,
                             const std::optional<std::pair<QString, QString>> &projectDefault = {},
                             const QString &projectStatus = "VISIBLE") {
        // The new field is the last in the list, which is where the next line picks it up to fill
        // in the rest.
        model.addCustomField("w1", name);
        QJsonObject &field = model.customFields.last();
        field.insert("workspaceDefaultValue", workspaceDefault);
        field.insert("onlyAdminCanEdit", onlyAdmins);
        // Without a project default, `projectStatus` has no effect.
        if (projectDefault) {
            field.insert("projectDefaultValues", QJsonArray{QJsonObject{{"projectId", projectDefault->first},
                                                                        {"status", projectStatus},
                                                                        {"value", projectDefault->second}}});
        }
        return field.value("id").toString();
    }

    // Call this after the last `storeCustomField()`, since the fetch brings what the model holds
    // at that moment. It returns once the fetch is done, so the rows can use the fields at once.
    void loadCustomFields() {
        setFeatures({"CUSTOM_FIELDS", "BILLABLE_HOURS", "TASK_RATES"});
        hv::test::await(provider->fetchCustomFields());
    }

    // Gives "name=value" for each field in list order, so one comparison covers which fields there
    // are, their order and their values. A field without a text value gives "name=", the same as
    // one with an empty text.
    static QStringList valuesOf(const QList<CustomFieldPresentation> &fields) {
        QStringList values;
        for (const CustomFieldPresentation &field : fields) {
            values << field.name() + "=" + field.value.stringPayload().value_or("");
        }
        return values;
    }

    // Counts the recorded events by their "event" parameter, so events of other kinds do not
    // disturb the number.
    int projectEvents() const {
        return int(std::count_if(sink.events.begin(), sink.events.end(), [](const auto &event) {
            return event.first.parameters.value("event") == "Time Entry > Projects > Add";
        }));
    }

    WorkingCopy item;
    bool readOnly = false;
    bool focusProjectInitially = false;
    QList<TimeEntryAddProposal> proposals;
    // The window is the parent and deletes the rows with itself. A test that calls `makeRows()`
    // twice deletes the first ones, as the pointer is overwritten.
    TimeEntryFieldRows *rows = nullptr;
};

// In bulk add the date, time and description rows do not exist at all, while the task, pills,
// billable and custom field parts exist but stay hidden until there is something to show.
TEST_F(FieldRowsTest, RowsAppearAsTheModeAndTheWorkingCopyCallForThem) {
    makeRows(true);
    show();
    EXPECT_FALSE(rows->dateRow());
    EXPECT_FALSE(rows->timeRow());
    EXPECT_FALSE(rows->descriptionRow());
    EXPECT_TRUE(rows->projectRow()->isVisible());
    EXPECT_FALSE(rows->taskRow()->isVisible());
    EXPECT_TRUE(rows->tagsStack()->isVisible());
    EXPECT_FALSE(rows->tagPills()->isVisible());
    EXPECT_FALSE(rows->billableRow()->isVisible());
    EXPECT_FALSE(rows->customFieldsSection()->isVisible());

    changeSettings([](auto &settings) { settings.activeBillableHours = true; });
    setFeatures({"BILLABLE_HOURS"});
    item.project = project("Website");
    item.tags = {Tag{"t1", "urgent", "w1", false}};
    // One reload picks up the settings, the features and the working copy together.
    rows->reload();
    EXPECT_TRUE(rows->taskRow()->isVisible());
    // An assertion that ends the test, because the next line dereferences the picker.
    ASSERT_TRUE(rows->taskPicker());
    EXPECT_EQ(rows->taskPicker()->project().id, item.project->id);
    EXPECT_TRUE(rows->tagPills()->isVisible());
    EXPECT_TRUE(rows->billableRow()->isVisible());
    // Checked because `item.billable` is true from the start.
    EXPECT_TRUE(rows->billableRow()->toggle()->isChecked());
}

// Row titles capitalise each word of the workspace's label, so "job area" becomes "Job Area", and
// a required row adds " *". The placeholder keeps the label as entered: "No location". Only
// projects and tags are forced here, so the task row stays without a mark.
TEST_F(FieldRowsTest, TitlesAndRequiredMarksFollowTheWorkspace) {
    changeSettings([](auto &settings) {
        settings.projectLabel = "location";
        settings.taskLabel = "job area";
        settings.forceProjects = true;
        settings.forceTags = true;
    });
    makeRows();
    show();
    EXPECT_EQ(rows->projectRow()->titleText(), "Location *");
    EXPECT_EQ(rows->taskRow()->titleText(), "Job Area");
    EXPECT_TRUE(rows->projectRow()->isRequired());
    EXPECT_FALSE(rows->taskRow()->isRequired());
    EXPECT_EQ(rows->projectPicker()->comboBox()->placeholder(), "No location");
    EXPECT_EQ(rows->dateRow()->titleText(), "Date");
    EXPECT_EQ(rows->timeRow()->titleText(), "Time");
    // The tags stack holds its row together with the pills, so the required mark is read from the
    // row inside it.
    EXPECT_TRUE(rows->tagsStack()->findChild<hv::GroupBoxRow *>()->isRequired());

    changeSettings([](auto &settings) { settings.forceTags = false; });
    rows->reload();
    EXPECT_FALSE(rows->tagsStack()->findChild<hv::GroupBoxRow *>()->isRequired());
}

// A break has its own question even while it runs. For a regular entry the wording depends on
// whether there is a duration.
TEST_F(FieldRowsTest, TheDescriptionPlaceholderFollowsTheEntry) {
    item.duration.reset();
    makeRows(false, TimeEntryType::breakEntry);
    EXPECT_EQ(rows->descriptionPlaceholder(), "What did you do?");
    // The type of the edited entry is fixed when the rows are made, so another type needs new
    // rows.
    delete rows;
    makeRows(false, TimeEntryType::regularEntry);
    EXPECT_EQ(rows->descriptionPlaceholder(), "What are you working on?");
    item.duration = 60;
    // No reload is needed, as the placeholder is worked out from the bound duration at each call.
    EXPECT_EQ(rows->descriptionPlaceholder(), "What have you worked on?");
}

// Stopwatch-only tracking locks just the date and time, and the rest can still be edited.
// Read-only goes further and also takes the remove buttons off the pills.
TEST_F(FieldRowsTest, StopwatchOnlyDisablesTheTimeRowsAndReadOnlyEverything) {
    changeSettings([](auto &settings) { settings.timeTrackingMode = hv::TimeTrackingMode::stopwatchOnly; });
    item.tags = {Tag{"t1", "urgent", "w1", false}};
    makeRows();
    show();
    EXPECT_FALSE(rows->dateRow()->isEnabled());
    EXPECT_FALSE(rows->timeRow()->isEnabled());
    EXPECT_TRUE(rows->descriptionRow()->isEnabled());
    EXPECT_TRUE(rows->projectRow()->isEnabled());
    EXPECT_EQ(rows->tagPills()->removeButtons().size(), 1);

    readOnly = true;
    // The rows ask the `readOnly` lambda again here.
    rows->reload();
    EXPECT_FALSE(rows->descriptionRow()->isEnabled());
    EXPECT_FALSE(rows->projectPicker()->isEnabled());
    EXPECT_FALSE(rows->tagPicker()->isEnabled());
    EXPECT_TRUE(rows->tagPills()->removeButtons().isEmpty());
}

TEST_F(FieldRowsTest, AVeryLongTagNameIsShownCutInItsPill) {
    // Megabytes of a single letter, so the check below can tell a cut text from the whole one by
    // its content.
    const QString huge = hv::test::megabytesOf(u'n');
    item.tags = {Tag{"t1", huge, "w1", false}};
    makeRows();
    show();
    const QList<QLabel *> labels = rows->tagPills()->findChildren<QLabel *>();
    // One tag makes one label, so `first()` below is certain to be the pill's text.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(hv::test::isShownCut(labels.first()->text().trimmed(), u'n'));
    // Compared with `==` inside `EXPECT_TRUE`, since `EXPECT_EQ` would print both texts on
    // failure, megabytes of them.
    EXPECT_TRUE(item.tags.first().name == huge) << "the entry keeps the whole name";
}

TEST_F(FieldRowsTest, AReadOnlyEditorsPickersOfferNoCreateRow) {
    // Set before the rows are made, so this covers an editor that is read-only from the start. The
    // combo boxes are checked too, because they are what would open the list.
    readOnly = true;
    makeRows();
    show();
    EXPECT_FALSE(rows->projectPicker()->isEnabled());
    EXPECT_FALSE(rows->projectPicker()->comboBox()->isEnabled());
    EXPECT_FALSE(rows->tagPicker()->comboBox()->isEnabled());
}

// A field takes the project's default if there is one, else the workspace's. Website has none, so
// Code is "W-default"; Mobile turns it into "M-default" and drops the second field, whose status
// there is "INVISIBLE", although it has a value "x".
TEST_F(FieldRowsTest, AProjectChoiceResetsTaskAndCustomFieldsAndTakesItsBillableState) {
    const Project website = project("Website", false);
    const Project mobile = project("Mobile", true);
    storeCustomField("Code", "W-default", false, std::pair{mobile.id, QString("M-default")});
    storeCustomField("Hidden for mobile", "shown", false, std::pair{mobile.id, QString("x")}, "INVISIBLE");
    loadCustomFields();
    item.project = website;
    item.task = task(website, "Design");
    makeRows();
    show();

    // Website is the current project already, yet choosing it again still clears the task and
    // fills the custom fields.
    rows->selectProject(website);
    EXPECT_FALSE(item.task);
    EXPECT_FALSE(item.billable);
    EXPECT_EQ(valuesOf(item.customFields), QStringList({"Code=W-default", "Hidden for mobile=shown"}));
    EXPECT_EQ(rows->customFieldViews().size(), 2);

    // An entered value does not survive a change of project, nor a return to the first one.
    CustomFieldPresentation edited = item.customFields[0];
    edited.setEditedValue(CustomFieldValue::string("typed"));
    item.customFields[0] = edited;
    rows->selectProject(mobile);
    EXPECT_TRUE(item.billable);
    EXPECT_EQ(valuesOf(item.customFields), QStringList{"Code=M-default"});
    rows->selectProject(website);
    EXPECT_EQ(valuesOf(item.customFields), QStringList({"Code=W-default", "Hidden for mobile=shown"}));

    // Website has just made this false. Setting it to true shows that clearing the project leaves
    // the billable state alone.
    item.billable = true;
    rows->selectProject(std::nullopt);
    EXPECT_FALSE(item.project);
    EXPECT_TRUE(item.billable);
    EXPECT_FALSE(rows->taskRow()->isVisible());
    // One event for each call of `selectProject()`: Website, Mobile, Website and none. Choosing
    // the same project again and clearing it both count.
    EXPECT_EQ(projectEvents(), 4);
}

// A project choice leads to the task picker and a task choice to the tag picker. The move is
// delayed, so focus is first checked to be still absent, before any events have run, and then
// awaited.
TEST_F(FieldRowsTest, ChoicesMoveTheKeyboardToTheNextPickerAfterAMoment) {
    const Project website = project("Website");
    makeRows();
    show();
    rows->selectProject(website);
    ASSERT_TRUE(rows->taskPicker());
    EXPECT_FALSE(rows->taskPicker()->comboBox()->field()->hasFocus());
    ASSERT_TRUE(settle([&] { return rows->taskPicker()->comboBox()->field()->hasFocus(); }));

    rows->selectTask(task(website, "Design"));
    ASSERT_TRUE(settle([&] { return rows->tagPicker()->comboBox()->field()->hasFocus(); }));
}

// Focus alone opens the list here, as the test never calls `open()`.
TEST_F(FieldRowsTest, ProjectFocusedInitiallyOpensItsList) {
    focusProjectInitially = true;
    makeRows();
    show();
    ASSERT_TRUE(settle([&] { return rows->projectPicker()->comboBox()->field()->hasFocus(); }));
    EXPECT_TRUE(rows->projectPicker()->comboBox()->dropdown()->isShown());
}

// A task's billable state is ignored until the feature and the workspace setting are both on. From
// then on each chosen task sets it, while clearing the task keeps the last state.
TEST_F(FieldRowsTest, TaskBillingDecidesWhetherATaskChangesBillable) {
    const Project website = project("Website");
    item.project = website;
    item.billable = false;
    makeRows();
    rows->selectTask(task(website, "Paid", true));
    EXPECT_FALSE(item.billable);

    setFeatures({"TASK_RATES"});
    changeSettings([](auto &settings) { settings.taskBillableEnabled = true; });
    rows->selectTask(task(website, "Paid", true));
    EXPECT_TRUE(item.billable);
    rows->selectTask(task(website, "Free", false));
    EXPECT_FALSE(item.billable);
    // Set by hand after "Free" made it false, so the next check would notice if clearing the task
    // reset it.
    item.billable = true;
    rows->selectTask(std::nullopt);
    EXPECT_TRUE(item.billable);
    EXPECT_FALSE(item.task);
    // Task choices are not recorded as project events.
    EXPECT_EQ(projectEvents(), 0);
}

// Offline, each request ends in an alert and none reaches `proposals`. The project alert uses the
// workspace's own label, "location".
TEST_F(FieldRowsTest, CreateRequestsNeedTheNetwork) {
    changeSettings([](auto &settings) { settings.projectLabel = "location"; });
    const Project website = project("Website");
    makeRows();
    setReachable(false);
    rows->proposeProject({"Site", {}});
    rows->proposeTask({"Build", {}}, website);
    rows->proposeTag({"later", {}});
    // The alerts may come later than the calls, so all three are awaited before they are read by
    // index.
    ASSERT_TRUE(settle([&] { return alerts.alerts.size() == 3; }));
    EXPECT_EQ(alerts.alerts[0].title, "No internet connection");
    EXPECT_EQ(alerts.alerts[0].message, "Can't add location while offline");
    EXPECT_EQ(alerts.alerts[1].message, "Can't add task while offline");
    EXPECT_EQ(alerts.alerts[2].message, "Can't add tag while offline");
    EXPECT_EQ(alerts.alerts[0].buttonTitles, QStringList{"Ok"});
    EXPECT_TRUE(proposals.isEmpty());

    setReachable(true);
    rows->proposeProject({"Site", {}});
    rows->proposeTask({"Build", {}}, website);
    rows->proposeTag({"later", {}});
    // Online, the proposals arrive within the calls themselves, so nothing is awaited.
    ASSERT_EQ(proposals.size(), 3);
    // `std::get` throws if the proposal is of another kind, so these lines check kind and order as
    // well as content.
    EXPECT_EQ(std::get<hv::ProjectAddProposal>(proposals[0]).proposal.text, "Site");
    EXPECT_EQ(std::get<hv::TaskAddProposal>(proposals[1]).project.id, website.id);
    EXPECT_EQ(std::get<hv::TagAddProposal>(proposals[2]).proposal.text, "later");
}

// Tags are removed by id and not by position. Of t1, t2, t1 there are three pills, and one click
// on the first removes both t1, leaving t2.
TEST_F(FieldRowsTest, RemovingAPillRemovesEveryTagOfItsId) {
    const Tag urgent{"t1", "urgent", "w1", false};
    const Tag review{"t2", "review", "w1", false};
    item.tags = {urgent, review, urgent};
    makeRows();
    show();
    ASSERT_EQ(rows->tagPills()->removeButtons().size(), 3);
    rows->tagPills()->removeButtons()[0]->click();
    ASSERT_EQ(item.tags.size(), 1);
    EXPECT_EQ(item.tags[0].id, "t2");
    EXPECT_EQ(rows->tagPicker()->selected().size(), 1);
    // The buttons are asked for again, as the first click changed the pills.
    rows->tagPills()->removeButtons()[0]->click();
    EXPECT_TRUE(item.tags.isEmpty());
    EXPECT_FALSE(rows->tagPills()->isVisible());
}

TEST_F(FieldRowsTest, AdminOnlyCustomFieldsAreEditableByAdministratorsAlone) {
    storeCustomField("Open", "a");
    storeCustomField("Restricted", "b", true);
    loadCustomFields();
    makeRows();
    // `item.customFields` starts out empty. Choosing no project fills it with the workspace's
    // fields, in the order they were stored, so index 1 is "Restricted".
    rows->selectProject(std::nullopt);
    show();
    ASSERT_EQ(rows->customFieldViews().size(), 2);
    EXPECT_TRUE(rows->customFieldViews()[0]->row()->isEnabled());
    EXPECT_FALSE(rows->customFieldViews()[1]->row()->isEnabled());

    // The role takes effect at the next reload.
    provider->setUserRoles({hv::UserRoleItem(hv::UserRole::admin, "w1")});
    rows->reload();
    ASSERT_EQ(rows->customFieldViews().size(), 2);
    EXPECT_TRUE(rows->customFieldViews()[1]->row()->isEnabled());

    // Read-only wins over the administrator role.
    readOnly = true;
    rows->reload();
    EXPECT_FALSE(rows->customFieldViews()[0]->row()->isEnabled());
    EXPECT_FALSE(rows->customFieldViews()[1]->row()->isEnabled());
}

// Description, billable state and tags are taken from the suggestion even when it has none, so the
// tags are emptied. Project and task stay as they are when no project is named, and a task id
// without a project id is ignored.
TEST_F(FieldRowsTest, ASuggestionReplacesDescriptionBillableAndTagsAndKeepsAProjectItDoesNotName) {
    const Project website = project("Website");
    item.project = website;
    item.task = task(website, "Design");
    item.tags = {Tag{"t1", "urgent", "w1", false}};
    makeRows();
    show();
    TimeEntry::Autocomplete suggestion;
    suggestion.billable = false;
    suggestion.taskId = "ignored-without-project";
    rows->applySuggestion(suggestion);
    EXPECT_EQ(item.description, "");
    EXPECT_FALSE(item.billable);
    EXPECT_TRUE(item.tags.isEmpty());
    EXPECT_EQ(item.project->id, website.id);
    EXPECT_EQ(item.task->name, "Design");
    // With the suggestion applied, the keyboard moves on to the project picker.
    ASSERT_TRUE(settle([&] { return rows->projectPicker()->comboBox()->field()->hasFocus(); }));
}

TEST_F(FieldRowsTest, ASuggestionsStoredProjectIsSetAtOnceAndItsTaskWhenFetched) {
    const Project website = project("Website");
    // Fetched beforehand, so the provider has the project and `applySuggestion()` can set it
    // without waiting.
    hv::test::await(provider->fetchProject(website.id));
    const Project::Task design = task(website, "Design");
    // The delay of 200 ms opens a gap in which the project is set and the task is not, which the
    // checks below rely on.
    service.on("POST", "/api/v1/workspaces/w1/projects/taskIds",
               hv::test::Answer::json(QJsonArray{model.tasks.last()}).delayed(200));
    makeRows();
    show();
    TimeEntry::Autocomplete suggestion;
    suggestion.description = "Mockups";
    suggestion.projectId = website.id;
    suggestion.taskId = design.id;
    rows->applySuggestion(suggestion);
    EXPECT_EQ(item.description, "Mockups");
    ASSERT_TRUE(item.project);
    EXPECT_EQ(item.project->id, website.id);
    EXPECT_FALSE(item.task);
    ASSERT_TRUE(settle([&] { return item.task.has_value(); }));
    EXPECT_EQ(item.task->id, design.id);
}

// Website is not fetched beforehand, so the suggestion has to look it up. Its answer takes 300 ms,
// and Mobile is chosen in the meantime.
TEST_F(FieldRowsTest, ALateLookUpNeverUndoesTheUsersNewerChoice) {
    const Project website = project("Website");
    const Project mobile = project("Mobile");
    service.on("GET", "/api/v1/workspaces/w1/projects/" + website.id,
               hv::test::Answer::json(model.projects.first()).delayed(300));
    makeRows();
    show();
    TimeEntry::Autocomplete suggestion;
    suggestion.projectId = website.id;
    rows->applySuggestion(suggestion);
    rows->selectProject(mobile);
    // Nothing is expected to happen, so there is no condition to wait for. 600 ms is twice the
    // delay, enough for the late answer to arrive and be ignored.
    hv::test::spinFor(600);
    ASSERT_TRUE(item.project);
    EXPECT_EQ(item.project->id, mobile.id);
}

// The suggested project cannot be looked up offline, so the entry ends with no project. The old
// task must go too, since it belongs to the project that was replaced.
TEST_F(FieldRowsTest, OfflineAProjectThatCannotBeHadTakesItsTaskAlong) {
    const Project website = project("Website");
    const Project other = project("Other");
    item.project = other;
    item.task = task(other, "Old");
    makeRows();
    setReachable(false);
    TimeEntry::Autocomplete suggestion;
    suggestion.projectId = website.id;
    suggestion.taskId = "task-elsewhere";
    rows->applySuggestion(suggestion);
    ASSERT_TRUE(settle([&] { return !item.project.has_value(); }));
    EXPECT_FALSE(item.task);
}

// Tab leaves the text view for the project picker. Shift+Tab goes back to the duration field, or
// to the start field when a running entry has no duration.
TEST_F(FieldRowsTest, TabAndShiftTabInTheDescriptionMoveToTheNeighbours) {
    makeRows();
    show();
    auto *text = rows->descriptionRow()->textView()->textView();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_TRUE(rows->projectPicker()->comboBox()->field()->hasFocus());
    text->setFocus();
    // Qt reports Shift+Tab as `Key_Backtab` with the shift modifier, so the test sends it in that
    // form.
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(rows->timeFields()->durationField()->hasFocus());

    item.duration.reset();
    rows->reload();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(rows->timeFields()->startField()->hasFocus());
}

} // namespace
