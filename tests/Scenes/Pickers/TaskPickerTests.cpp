#include "Scenes/Pickers/PickersTestSupport.h"

#include "Scenes/Pickers/FormButton.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/Pickers/TaskView.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QLabel>

#include <QUrlQuery>

using hv::HourvaneComboBox;
using hv::HourvaneDropdown;
using hv::OfflineStatus;
using hv::Project;
using hv::TaskDropdownView;
using hv::TaskView;
using hv::test::checkedLabels;
using hv::test::queryItem;
using hv::test::rowLabels;
using hv::test::rowNamed;

namespace {

// A picker test over one project of w1 on the stand-in, whose tasks anyone may create.
class TaskTest : public hv::test::PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        changeSettings([](auto &settings) { settings.whoCanCreateTasks = PermissionRole::everyone; });
        // The model assigns the id, so the project has to be added before the three paths below
        // can be put together.
        project.id = model.addProject("w1", "Website").value("id").toString();
        project.workspaceId = "w1";
        project.name = "Website";
        pickerPath = "/api/v1/workspaces/w1/project-picker/projects/" + project.id + "/tasks";
        searchPath = "/api/v1/v1/workspaces/w1/projects/" + project.id + "/tasks";
        createPath = "/write/v1/workspaces/w1/projects/" + project.id + "/tasks/";
    }

    // Three-digit numbers keep the order by name equal to the order of creation, as "Task 009"
    // sorts before "Task 010".
    void seedTasks(int count, const QString &prefix = QStringLiteral("Task ")) {
        for (int i = 0; i < count; ++i) {
            model.addTask("w1", project.id, prefix + QString::number(i).rightJustified(3, u'0'));
        }
    }

    Project::Task storedTask(const QString &id, const QString &name, const QString &projectId) {
        Project::Task task;
        task.id = id;
        task.workspaceId = "w1";
        task.projectId = projectId;
        task.name = name;
        EXPECT_TRUE(provider->dbAdapter().add(task));
        return task;
    }

    using PermissionRole = hv::Workspace::Settings::PermissionRole;
    Project project;
    // Asked for the list without a search text; searchPath takes over as soon as there is one.
    QString pickerPath;
    QString searchPath;
    QString createPath;
};

class TaskPickerTest : public TaskTest {
protected:
    TaskDropdownView *makePicker(bool withAdd = true, std::optional<Project::Task> selected = std::nullopt) {
        std::function<void(HourvaneDropdown::AddProposal)> onAdd;
        if (withAdd) {
            onAdd = [this](HourvaneDropdown::AddProposal p) { proposals.append(p); };
        }
        auto *picker = new TaskDropdownView(
            provider.get(), "No task", std::move(selected), project,
            [this](HourvaneComboBox *box) { built.append(box); }, onAdd);
        layout->addWidget(picker);
        QObject::connect(picker, &TaskDropdownView::selectedChanged,
                         [this](const std::optional<Project::Task> &task) { choices.append(task); });
        return picker;
    }

    QList<HourvaneDropdown::AddProposal> proposals;
    // An entry without a value stands for the choice of "No task", so an entry has to be known to
    // hold a task before it is dereferenced.
    QList<std::optional<Project::Task>> choices;
    QList<HourvaneComboBox *> built;
};

TEST_F(TaskPickerTest, ListsNoTaskThenTheTasksWithoutRegardToCaseAndEveryChoiceReloadsTheList) {
    model.addTask("w1", project.id, "banana");
    model.addTask("w1", project.id, "Cherry");
    model.addTask("w1", project.id, "apple");
    model.addTask("w1", project.id, "Done already", "DONE");
    model.addTask("w1", model.addProject("w1", "Other").value("id").toString(), "Elsewhere");
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    EXPECT_EQ(built, QList<HourvaneComboBox *>({box}));
    // "No task" and three tasks; the one that is done and the one of the other project are left
    // out.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 4; }));
    // A sort that minds case would put "Cherry" before "apple", since capitals come first there.
    EXPECT_EQ(rowLabels(box), QStringList({"No task", "apple", "banana", "Cherry"}));
    EXPECT_EQ(checkedLabels(box), QStringList({"No task"}));
    EXPECT_EQ(requestsTo(pickerPath).size(), 1);

    // A choice made while searching ends the search.
    type(box, "an");
    // Only the match is listed: a search leaves out the "No task" row too.
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"banana"}); }));
    EXPECT_EQ(queryItem(requestsTo(searchPath).last(), "name"), "an");
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "banana"));
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.last()->name, "banana");
    // The field now shows the chosen name, but that text must not act as a search. The list
    // returns to all four rows through the plain path.
    EXPECT_EQ(box->stringValue(), "banana");
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 4; }));
    EXPECT_EQ(requestsTo(pickerPath).size(), 2);
    EXPECT_EQ(checkedLabels(box), QStringList({"banana"}));

    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "No task"));
    EXPECT_FALSE(choices.last().has_value());
    EXPECT_EQ(box->stringValue(), "");
    // Choosing "No task" reloads as well: one request for the first load and one for each of the
    // two choices.
    ASSERT_TRUE(settle([&] { return requestsTo(pickerPath).size() == 3; }));
}

TEST_F(TaskPickerTest, ForcedTasksLeaveOutTheNoTaskRowAndAnUnlistedChoiceShowsItsName) {
    auto *empty = makePicker();
    // "No task" is listed even when the project has no tasks, as long as tasks are not forced.
    ASSERT_TRUE(settle([&] { return rowLabels(empty->comboBox()) == QStringList({"No task"}); }));

    model.addTask("w1", project.id, "Design");
    // Changed before the second picker is made, so that it loads its rows under the new setting.
    changeSettings([](auto &settings) { settings.forceTasks = true; });
    Project::Task unlisted;
    unlisted.id = "task-gone";
    unlisted.projectId = project.id;
    unlisted.name = "Archived work";
    auto *picker = makePicker(true, unlisted);
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"Design"}); }));
    // The name can only come from the task passed in, because no row has it. The list does not
    // gain a row for it either, so nothing is checked.
    EXPECT_EQ(box->stringValue(), "Archived work");
    EXPECT_TRUE(checkedLabels(box).isEmpty());
}

TEST_F(TaskPickerTest, AsksForTheNextPageAfterFullPagesAndAskesAgainAfterAFailure) {
    struct Case {
        int seeded;
        bool asksPage2;
    };
    for (const Case &c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.seeded);
        model.tasks.clear();
        service.clearRequests();
        seedTasks(c.seeded);
        auto *picker = makePicker();
        HourvaneComboBox *box = picker->comboBox();
        // The "No task" row comes on top of the seeded tasks. With 49 tasks there are 50 rows, yet
        // the page is not full, so fullness has to be judged by the tasks delivered and not by the
        // rows.
        ASSERT_TRUE(settle([&] { return rowLabels(box).size() == c.seeded + 1; }));
        box->delegate()->comboBoxDidReachEnd(box);
        EXPECT_TRUE(settlesAtRequests(pickerPath, c.asksPage2 ? 2 : 1));
        delete picker;
    }

    // Later pages of a search send the text lower-cased; a failed page is asked for again.
    model.tasks.clear();
    seedTasks(60, "Design ");
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    type(box, "DES");
    // The plain first page would make 51 rows with "No task", so 50 can only be the first page of
    // the search.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 50; }));
    // Only the search path fails; the plain list would still be answered.
    service.on("GET", searchPath, hv::test::Answer::error(500, 500, "Down for a moment"));
    box->delegate()->comboBoxDidReachEnd(box);
    // Waits until page 2 has been asked for, so that loadEnds() below refers to the load that
    // fails.
    ASSERT_TRUE(settle([&] { return requestsTo(searchPath).size() == 2; }));
    ASSERT_TRUE(loadEnds(box));
    // The page counts as loaded only on success, so the next attempt asks for page 2 again and
    // does not skip to 3. The failure itself raises no alert.
    EXPECT_EQ(picker->coordinator()->page(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    service.remove("GET", searchPath);
    box->delegate()->comboBoxDidReachEnd(box);
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 60; }));
    EXPECT_EQ(queryItem(requestsTo(searchPath).last(), "name"), "des");
    EXPECT_EQ(queryItem(requestsTo(searchPath).last(), "page"), "2");
}

TEST_F(TaskPickerTest, OfflineTheStoreServesTheProjectsTasksAndTheSearch) {
    storedTask("t1", "Étude", project.id);
    storedTask("t2", "Build", project.id);
    storedTask("t3", "Elsewhere", "p-other");
    setReachable(false);
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    // "No task" and the two tasks of this project; the stored task of "p-other" is left out.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));
    EXPECT_EQ(rowLabels(box), QStringList({"No task", "Build", "Étude"}));

    // The store's folded column finds the name without regard to case and accents.
    type(box, "ETU");
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"Étude"}); }));
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TaskPickerTest, TheCreateRowNeedsThePermissionAndProposesTheTypedText) {
    model.addTask("w1", project.id, "Design");
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 2; }));
    EXPECT_EQ(box->dropdown()->controller()->button()->text().trimmed(), "Create new task");
    // An exact match with a listed task gives an empty proposal, while "design" differs in case
    // from "Design" and is proposed as typed.
    for (const auto &[typed, proposed] : {std::pair("Design", ""), std::pair("design", "design")}) {
        box->setStringValue(typed);
        box->delegate()->comboBoxDidChooseAddProposal(box);
        ASSERT_FALSE(proposals.isEmpty());
        EXPECT_EQ(proposals.last().text, proposed) << typed;
    }
    proposals.last().onSuccess();
    // The first load was one request to this path; the reload after onSuccess is the second.
    ASSERT_TRUE(settle([&] { return requestsTo(pickerPath).size() == 2; }));

    // Only admins may create tasks and the user is none; a picker without onAdd never offers the row.
    changeSettings([](auto &settings) { settings.whoCanCreateTasks = PermissionRole::admins; });
    for (TaskDropdownView *view : {makePicker(), makePicker(false)}) {
        EXPECT_TRUE(view->comboBox()->dropdown()->controller()->button()->isHidden());
    }
}

// MARK: - Create-task form

class TaskFormTest : public TaskTest {
protected:
    TaskView *makeForm(const QString &name) {
        auto *form = new TaskView(
            provider.get(), name, project,
            [this](const Project::Task &task) {
                events << "save";
                saved.append(task);
            },
            [this] { events << "dismiss"; });
        layout->addWidget(form);
        return form;
    }

    // Replaces the whole content key by key, so that the field handles each edit as it would from
    // a user. The Backspace removes the preset "0.00", which would otherwise remain around the
    // typed text.
    static void typeEstimate(TaskView *form, const QString &text) {
        hv::VersionedTextField *field = form->estimateField()->field();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Shared by both callbacks of the form, so that the order of saving and dismissing can be
    // checked.
    QStringList events;
    QList<Project::Task> saved;
};

TEST_F(TaskFormTest, CreatesTheTaskWithItsEstimateOnTheServiceAndHandsItBackOnce) {
    auto *form = makeForm("");
    show();
    EXPECT_EQ(form->nameField()->placeholderText(), "Task name");
    EXPECT_EQ(form->addButton()->text(), "Add task");
    EXPECT_EQ(form->estimateField()->text(), "0.00");
    EXPECT_EQ(form->estimateField()->label()->text(), "h");
    EXPECT_FALSE(form->addButton()->isEnabled());
    ASSERT_TRUE(settle([&] { return form->nameField()->hasFocus(); }));

    QTest::keyClicks(form->nameField(), "  Design ");
    // A comma is taken as the decimal separator, so this is one and a half hours.
    typeEstimate(form, "1,5");
    EXPECT_EQ(form->item().estimate, 1.5);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // A second click during the save must lead neither to another request nor to another report.
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    hv::test::spinFor(100);
    EXPECT_EQ(events, QStringList({"save", "dismiss"}));
    ASSERT_EQ(requestsTo(createPath).size(), 1);
    const QJsonObject body = requestsTo(createPath).first().jsonBody();
    EXPECT_EQ(body.value("name").toString(), "Design");
    // The estimate travels as an ISO 8601 duration: 1.5 hours become 1 hour and 30 minutes.
    EXPECT_EQ(body.value("estimate").toString(), "PT1H30M0.0S");
    EXPECT_FALSE(saved.first().id.contains(':'));
    EXPECT_EQ(saved.first().projectId, project.id);
}

TEST_F(TaskFormTest, TheEstimateTakesDigitsAndSeparatorsAndStepsByWholeHours) {
    auto *form = makeForm("Design");
    show();
    struct Case {
        const char *typed;
        double estimate;
    };
    // Each written over the last, as the field writes every edit; text that is no amount leaves the estimate.
    for (const Case &c :
         {Case{"2.25", 2.25}, Case{"", 0}, Case{"3'000,5", 3000.5}, Case{"-1", 3000.5}, Case{"2a", 3000.5}}) {
        // The order of the cases matters. "3'000,5" is read with the apostrophe as grouping mark
        // and the comma as decimal separator, giving 3000.5; "-1" and "2a" are then ignored and
        // must find that value unchanged. Empty text is no error but means 0.
        form->setEstimateText(c.typed);
        EXPECT_EQ(form->item().estimate, c.estimate) << c.typed;
    }

    typeEstimate(form, "0.5");
    // A whole hour less would be -0.5, so the step is not taken; the value stays at 0.5 and is not
    // cut to 0.
    form->decrementEstimate();
    EXPECT_EQ(form->item().estimate, 0.5);
    form->incrementEstimate();
    EXPECT_EQ(form->item().estimate, 1.5);
    EXPECT_EQ(form->estimateField()->text(), "1.50");
    form->decrementEstimate();
    // From 1.5 a whole hour can be taken off, which leads back to 0.5.
    EXPECT_EQ(form->item().estimate, 0.5);

    // Leaving the field shows the number as the workspace writes it.
    changeSettings([](auto &settings) { settings.numberFormat = hv::NumberFormat::periodComma; });
    // Typing still takes the period as decimal separator, although the chosen format writes it
    // between thousands.
    typeEstimate(form, "1234.5");
    // Moving the focus away triggers the rewriting, so 1234.5 appears with grouping and two
    // decimals.
    form->nameField()->setFocus();
    EXPECT_EQ(form->estimateField()->text(), "1.234,50");
}

TEST_F(TaskFormTest, RefusesTooLargeEstimatesAndAStoredTaskOfTheSameNameInTheProject) {
    storedTask("t1", "Design", project.id);
    storedTask("t2", "Review", "p-other");
    struct Case {
        const char *name;
        const char *estimate;
        // The expected alert message, or null where the form must accept the input.
        const char *refusal;
    };
    // The limit itself is refused and 499999.99 passes. Names are compared exactly and within the
    // project only, so "design", "Design " and "Review" pass. The refused "Build" must leave
    // nothing in the store, or the later "Build" would be refused as a duplicate.
    const Case cases[] = {
        {"Build", "500000", "Estimation is too large. It must be less than 500,000h."},
        {"Design", "0", "A task with the same name already exists."},
        {"Build", "499999.99", nullptr},
        {"design", "0", nullptr},
        {"Design ", "0", nullptr},
        {"Review", "0", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.alerts.clear();
        events.clear();
        auto *form = makeForm(c.name);
        show();
        typeEstimate(form, c.estimate);
        QTest::mouseClick(form->addButton(), Qt::LeftButton);
        if (c.refusal) {
            // Leaves time for a save that should not happen, so that the empty event list proves
            // the refusal.
            hv::test::spinFor(100);
            ASSERT_EQ(alerts.alerts.size(), 1);
            EXPECT_EQ(alerts.alerts.first().title, "Create task");
            EXPECT_EQ(alerts.alerts.first().message, c.refusal);
            EXPECT_TRUE(events.isEmpty());
        } else {
            ASSERT_TRUE(settle([&] { return events.size() == 2; }));
            EXPECT_TRUE(alerts.alerts.isEmpty());
        }
        delete form;
    }
}

TEST_F(TaskFormTest, OfflineTheTaskIsStoredMarkedForCreation) {
    setReachable(false);
    auto *form = makeForm("Design");
    show();
    // One step up from the preset 0 gives the estimate of 1 hour that is expected in the store
    // below.
    form->incrementEstimate();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    // The colon shows a temporary id, since no service has assigned one.
    EXPECT_TRUE(saved.first().id.contains(':'));
    const QList<Project::Task> pending = provider->dbAdapter().getTasks(OfflineStatus::create);
    ASSERT_EQ(pending.size(), 1);
    // The owner and the store must hold the same temporary id, or the task handed back could not
    // be matched with the one awaiting creation.
    EXPECT_EQ(pending.first().id, saved.first().id);
    EXPECT_EQ(pending.first().estimateInHours, 1);
    EXPECT_TRUE(service.requests().isEmpty());
}

} // namespace
