/*
 * Saves pictures of the field rows in the light and the dark theme, and checks in code some things
 * that are easy to miss in them, such as cut month names or missing weekday letters. A test sets
 * features, settings, server answers and the working copy first, then calls `makeForm()`, which
 * builds the rows over that copy and shows them. It may then type, choose or open a popover before
 * `savePicture()`, which is given any popover to include. Changes made to the working copy after
 * `makeForm()` need `rows->reload()`.
 */
#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"
#include "Scenes/Editor/Fields/TimeEntryTimeFields.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/HourvaneLoaderView.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QToolButton>

using hv::Binding;
using hv::CustomFieldPresentation;
using hv::GroupBoxSection;
using hv::Project;
using hv::Tag;
using hv::TimeEntryFieldRows;

namespace {

// The editor's rows in its sections, over a working copy kept by the test, for a person to look at.
class FieldRowsScreenshotTest : public hv::test::ThemedScreenshotTest<hv::test::PickerTest> {
protected:
    // The base class goes first, as it sets up what the settings and features are applied to.
    // These are only defaults, and a test may change them before `makeForm()`.
    void SetUp() override {
        ThemedScreenshotTest::SetUp();
        changeSettings([](auto &settings) {
            settings.activeBillableHours = true;
            settings.forceProjects = true;
        });
        setFeatures({"BILLABLE_HOURS", "CUSTOM_FIELDS"});
        // Nine o'clock local time, stored as UTC. The times in the pictures are then the same in
        // whatever zone and at whatever hour the tests run; only the date moves.
        const QDateTime today = QDateTime(QDate::currentDate(), QTime(9, 0));
        start = today.toUTC();
    }

    // Call it once per test, with the working copy prepared. The bindings refer to the fixture's
    // members and are matched by position, as in the editor's own bindings.
    void makeForm() {
        const hv::TimeEntryItemBindings bindings{Binding<QDateTime>::to(start),
                                                 Binding<std::optional<double>>::to(duration),
                                                 Binding<QString>::to(description),
                                                 Binding<std::optional<Project>>::to(project),
                                                 Binding<std::optional<Project::Task>>::to(task),
                                                 Binding<QList<Tag>>::to(tags),
                                                 Binding<bool>::to(billable),
                                                 Binding<QList<CustomFieldPresentation>>::to(customFields)};
        // The empty last member leaves create requests without a receiver, as no test here makes
        // one.
        rows = new TimeEntryFieldRows(provider.get(), bindings,
                                      {"e1",
                                       false,
                                       std::nullopt,
                                       false,
                                       [this] { return readOnly; },
                                       [] { return QTimeZone::systemTimeZone(); },
                                       {}},
                                      window.get());
        auto *time = new GroupBoxSection;
        time->addChild(rows->dateRow());
        time->addChild(rows->timeRow());
        auto *details = new GroupBoxSection;
        details->addChild(rows->descriptionRow());
        details->addChild(rows->projectRow());
        details->addChild(rows->taskRow());
        details->addChild(rows->tagsStack());
        auto *billing = new GroupBoxSection;
        billing->addChild(rows->billableRow());
        layout->addWidget(time);
        layout->addWidget(details);
        layout->addWidget(billing);
        layout->addWidget(rows->customFieldsSection());
        // Takes up the spare height, so the sections keep their natural size at the top.
        layout->addStretch(1);
        // A fixed size keeps the pictures comparable from run to run.
        window->resize(460, 560);
        show();
        rows->reload();
    }

    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it. Return then completes the input, after which the bound value can be read.
    void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QDateTime start;
    // 5400 seconds are 1:30, so the entry runs from 9:00 to 10:30.
    std::optional<double> duration = 5400;
    QString description = QStringLiteral("Quarterly planning");
    std::optional<Project> project;
    std::optional<Project::Task> task;
    QList<Tag> tags;
    bool billable = true;
    QList<CustomFieldPresentation> customFields;
    bool readOnly = false;
    // Owned by the window, which is its parent.
    TimeEntryFieldRows *rows = nullptr;
};

TEST_P(FieldRowsScreenshotTest, TheDatePickerOpenWithinTheLockDate) {
    setFeatures({"BILLABLE_HOURS", "WORKSPACE_LOCK_TIMEENTRIES"});
    // The lock date lies three days before the entry, so the entry's own day is still open while
    // earlier days are locked.
    changeSettings([this](auto &settings) { settings.lockTimeEntries = start.addDays(-3); });
    makeForm();
    rows->datePicker()->togglePopover();
    ASSERT_TRUE(rows->datePicker()->isPopoverShown());
    savePicture("EditorFields-date-picker-open", {rows->datePicker()->popover()});
    // At most 142 points wide, its month, year and arrows whole within it.
    QCalendarWidget *calendar = rows->datePicker()->calendarPicker();
    EXPECT_LE(calendar->width(), 142);
    // This is the name Qt gives the bar inside its calendar. It is not part of the public
    // interface, hence the null check before use.
    QWidget *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    ASSERT_NE(bar, nullptr);
    // The shown month, and the longest name of all.
    for (const int month : {0, 9}) {
        // 0 stands for the month shown on opening, which is left as it is; 9 turns the page to
        // September.
        if (month > 0) {
            calendar->setCurrentPage(calendar->yearShown(), month);
            // Lets the calendar lay out its buttons for the new month before they are measured.
            QCoreApplication::processEvents();
        }
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            if (button->isVisible()) {
                // The button's corner is mapped to the calendar's coordinates, because its own
                // geometry is relative to the bar.
                EXPECT_TRUE(calendar->rect().contains(QRect(button->mapTo(calendar, QPoint()), button->size())))
                    << button->objectName().toStdString();
                // A text wider than its button would be drawn cut, even if the button itself lies
                // within the calendar.
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                    << button->text().toStdString();
            }
        }
    }
}

// All seven weekdays show in the 142 points, whichever weekday a month starts on and the week starts with, with a
// day late in the month picked (the grid once scrolled to it and lost the first column): each column's heading
// letter is drawn inside the grid.
TEST_P(FieldRowsScreenshotTest, TheCalendarShowsEveryWeekday) {
    makeForm();
    rows->datePicker()->togglePopover();
    ASSERT_TRUE(rows->datePicker()->isPopoverShown());
    QCalendarWidget *calendar = rows->datePicker()->calendarPicker();
    auto *grid = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(grid, nullptr);
    for (const Qt::DayOfWeek weekStart : {Qt::Monday, Qt::Sunday}) {
        calendar->setFirstDayOfWeek(weekStart);
        QSet<int> firstWeekdays;
        // Goes month by month until a first day on each of the seven weekdays was seen, skipping
        // repeats. From January 2025 (Wednesday) that takes February (Saturday), April (Tuesday),
        // May (Thursday), June (Sunday), August (Friday) and September (Monday).
        for (QDate month(2025, 1, 1); firstWeekdays.size() < 7; month = month.addMonths(1)) {
            if (firstWeekdays.contains(month.dayOfWeek())) {
                continue;
            }
            firstWeekdays.insert(month.dayOfWeek());
            // 26 days after the first is the 27th, late in the month yet present in every month.
            // Selecting it also turns the calendar to that month.
            calendar->setSelectedDate(month.addDays(26));
            // The page has to be laid out and painted before it is grabbed.
            QCoreApplication::processEvents();
            const std::string shown = month.toString(Qt::ISODate).toStdString();
            const QImage picture = grid->viewport()->grab().toImage();
            const QRect inside = grid->viewport()->rect();
            for (int column = 0; column < 7; ++column) {
                // Row 0 of the grid holds the weekday letters; the days start below it.
                const QRect heading = grid->visualRect(grid->model()->index(0, column));
                ASSERT_TRUE(inside.contains(heading)) << shown << " column " << column;
                // The corner of the heading is taken as the background, so a pixel of another
                // colour anywhere in the cell counts as the letter.
                const QColor ground = picture.pixelColor(heading.topLeft());
                bool inked = false;
                // `bottom()` and `right()` of a `QRect` are the last pixels inside it, hence `<=`.
                // Both loops stop at the first inked pixel.
                for (int y = heading.top(); y <= heading.bottom() && !inked; ++y) {
                    for (int x = heading.left(); x <= heading.right() && !inked; ++x) {
                        inked = picture.pixelColor(x, y) != ground;
                    }
                }
                EXPECT_TRUE(inked) << shown << " column " << column;
            }
            // With weeks from Monday, a month starting on Sunday has its first day alone in the
            // top week. June 2025 with its 30 days then needs six weeks, the fullest grid. The
            // month comes up once in the loop, so one picture is saved per theme.
            if (weekStart == Qt::Monday && month.dayOfWeek() == Qt::Sunday) {
                savePicture("EditorFields-date-picker-month-from-sunday", {rows->datePicker()->popover()});
            }
        }
    }
}

TEST_P(FieldRowsScreenshotTest, ATypedDurationEndingTheNextDay) {
    // 9:00 plus 13 hours is 22:00, so an entry of 4:30 ends at 2:30 on the next day.
    start = start.addSecs(13 * 3600);
    makeForm();
    type(rows->timeFields()->durationField(), "4:30");
    // 4 × 3600 + 30 × 60 = 16200 seconds. Checked before the picture, which would otherwise show
    // the old duration.
    ASSERT_EQ(duration, 16200);
    rows->reload();
    savePicture("EditorFields-duration-next-day");
}

TEST_P(FieldRowsScreenshotTest, ARunningEntry) {
    // Puts the time at 7954 seconds after the start, which is 2:12:34, so the running entry shows
    // the same elapsed time in each run. It has to exist before the form is made and last until
    // the picture is saved.
    hv::VirtualTime time(start.addSecs(2 * 3600 + 754));
    duration.reset();
    description.clear();
    makeForm();
    savePicture("EditorFields-running");
}

TEST_P(FieldRowsScreenshotTest, TheDescriptionSuggestionsOpen) {
    const QJsonObject project = model.addProject("w1", "Website");
    // Registered before the field gets focus, as focusing it is what brings up the suggestions.
    // The three entries differ in what they carry: project and client, a task name only, and a
    // description only.
    service.on("GET", "/api/v1/workspaces/w1/timeEntries/recent",
               hv::test::Answer::json(
                   QJsonArray{QJsonObject{{"id", "a1"},
                                          {"description", "Design review"},
                                          {"projectId", project.value("id")},
                                          {"projectName", "Website"},
                                          {"projectColor", "#03A9F4"},
                                          {"clientName", "Acme"}},
                              QJsonObject{{"id", "a2"}, {"description", "Standup"}, {"taskName", "Meetings"}},
                              QJsonObject{{"id", "a3"}, {"description", "Invoices"}}}));
    // Without this the field would hold "Quarterly planning" when the suggestions open.
    description.clear();
    makeForm();
    rows->descriptionRow()->textView()->focus();
    ASSERT_TRUE(settle([&] { return rows->descriptionRow()->textView()->dropdown()->isShown(); }));
    savePicture("EditorFields-description-suggestions", {rows->descriptionRow()->textView()->dropdown()->popover()});
}

TEST_P(FieldRowsScreenshotTest, PickersTagsAndCustomFields) {
    project = Project::fromJson(model.addProject("w1", "Website"));
    project->billable = true;
    task = Project::Task::fromJson(model.addTask("w1", project->id, "Design"));
    tags = {Tag{"t1", "urgent", "w1", false}, Tag{"t2", "client review", "w1", false}};
    model.addCustomField("w1", "Ticket");
    model.customFields.last().insert("workspaceDefaultValue", "HV-101");
    // The custom field must be with the provider before `selectProject()` fills the working copy
    // from it.
    hv::test::await(provider->fetchCustomFields());
    makeForm();
    rows->selectProject(project);
    // `selectProject()` has cleared the task, so it is set again from the model, and the reload
    // brings it into the row.
    task = Project::Task::fromJson(model.tasks.last());
    rows->reload();
    savePicture("EditorFields-pickers-tags-custom-fields");

    auto *box = rows->projectPicker()->comboBox();
    // Waits for the projects to be loaded, or the picture could show the loader in place of the
    // list.
    ASSERT_TRUE(settle([&] { return box->dropdown()->controller()->loader()->isHidden(); }));
    box->dropdown()->open();
    ASSERT_TRUE(settle([&] { return box->dropdown()->isShown(); }));
    savePicture("EditorFields-project-picker-open", {box->dropdown()->popover()});
}

TEST_P(FieldRowsScreenshotTest, AReadOnlyEntry) {
    // A tag is needed for the picture to show a pill without its remove button.
    tags = {Tag{"t1", "urgent", "w1", false}};
    readOnly = true;
    makeForm();
    savePicture("EditorFields-read-only");
}

// Runs each test twice, with false as "Light" and true as "Dark" at the end of its name.
INSTANTIATE_TEST_SUITE_P(Themes, FieldRowsScreenshotTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
