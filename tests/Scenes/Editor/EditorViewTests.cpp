/*
 * Checks the time entry editor's widgets: header, footer, scroll area, bulk summary, create forms
 * and row sections. A test opens a view through the EditorView fixture, then changes the working
 * copy through the view's state, or settings and roles through the provider, and reads the same
 * widgets again to see them follow. Saves of single entries and dismissals come back through
 * callbacks into the fixture's list and counter. The fixture holds one editor at a time: opening
 * another destroys the one before, so widget pointers taken from it must not be used afterwards.
 */
#include "Scenes/Editor/EditorTestSupport.h"

#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Editor/TimeEntryViewBulkAddSummary.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Editor/TimeEntryViewHeader.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/Pickers/ProjectView.h"
#include "Scenes/Pickers/TagView.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/HourvaneBaseTextView.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QLabel>
#include <QScrollArea>

using hv::DurationFormat;
using hv::TimeEntry;
using hv::TimeEntryType;
using hv::TimeEntryView;
using hv::TimeEntryViewBulkAddSummary;
using hv::TimeEntryViewFooter;
using hv::TimeEntryViewHeader;
using hv::TimeEntryViewItem;
using hv::TimeEntryViewState;
using hv::TimeFormat;

using hv::test::spinFor;

namespace {

class EditorView : public hv::test::EditorTest {
protected:
    void TearDown() override {
        // The editor works on the provider and its callbacks capture this fixture, so it goes
        // before the base takes its environment down.
        view.reset();
        EditorTest::TearDown();
    }

    // Takes ownership and returns a plain pointer that is valid until the next open or TearDown.
    // Events are processed once so that the layout work posted by show is done before a test reads
    // positions.
    TimeEntryView *open(std::unique_ptr<TimeEntryView> made) {
        view = std::move(made);
        view->show();
        QCoreApplication::processEvents();
        return view.get();
    }
    TimeEntryView *openEditing(const TimeEntry &entry, TimeEntryViewState::Config config = {}) {
        return open(std::make_unique<TimeEntryView>(
            entry, provider.get(), std::move(config), [this](const TimeEntry &e) { saved.append(e); },
            [this] { ++dismissed; }, [] {}));
    }
    TimeEntryView *openAdding(TimeEntryViewState::Config config = {}) {
        return open(std::make_unique<TimeEntryView>(
            std::nullopt, provider.get(), std::move(config), [this](const TimeEntry &e) { saved.append(e); },
            [this] { ++dismissed; }, [] {}));
    }
    // The created entries are dropped here, so a bulk test looks at the view or the service and
    // not at saved. A bulk editor takes no delete callback.
    TimeEntryView *openBulk(const QList<TimeEntry> &entries, TimeEntryViewState::Config config = {}) {
        return open(std::make_unique<TimeEntryView>(
            entries, provider.get(), std::move(config), [](const QList<TimeEntry> &) {}, [this] { ++dismissed; }));
    }

    // Writes both formats each time: a call with the time format alone sets the date format back
    // to the default argument.
    void setUserSettings(TimeFormat timeFormat, hv::DateFormat dateFormat = hv::DateFormat::mm_dd_yyyy_slash) {
        hv::User user = provider->user();
        user.settings.timeFormat = timeFormat;
        user.settings.dateFormat = dateFormat;
        provider->setUser(user);
    }

    std::unique_ptr<TimeEntryView> view;
    // The list and the counter below add up over all editors opened in one test.
    QList<TimeEntry> saved;
    int dismissed = 0;
};

TEST_F(EditorView, TheHeaderTitleFollowsTheConfigurationThenTheKindOfEntry) {
    EXPECT_EQ(openAdding()->header()->title(), "New time entry");
    EXPECT_EQ(openBulk({stopped("e1"), stopped("e2")})->header()->title(), "New time entry");
    const std::array<std::pair<TimeEntryType, const char *>, 4> kinds{{{TimeEntryType::regularEntry, "Time entry"},
                                                                       {TimeEntryType::breakEntry, "Break"},
                                                                       {TimeEntryType::timeOffEntry, "Time off"},
                                                                       {TimeEntryType::holiday, "Holiday"}}};
    for (const auto &[type, title] : kinds) {
        TimeEntry typed = stopped("e1");
        typed.type = type;
        EXPECT_EQ(openEditing(typed)->header()->titleLabel()->text(), title);
        // The check above has just replaced the view, so this reads the same editor. isVisibleTo
        // asks whether the label is hidden within its header, whatever the state of the window.
        EXPECT_FALSE(view->header()->subtitleLabel()->isVisibleTo(view->header()));
    }
    // Presence decides: an empty configured title still replaces the built-in one.
    EXPECT_EQ(openEditing(stopped("e1"), {.title = QString("")})->header()->title(), "");
    TimeEntryView *configured = openBulk({stopped("e1")}, {.title = QString("Break"), .subtitle = QString("3 items")});
    EXPECT_EQ(configured->header()->title(), "Break");
    EXPECT_TRUE(configured->header()->subtitleLabel()->isVisibleTo(configured->header()));
    EXPECT_EQ(configured->header()->subtitleLabel()->text(), "3 items");
}

// A sentence as the subtitle wraps at the editor's width: every word of it shows, none cut.
TEST_F(EditorView, ALongSubtitleWrapsWhole) {
    const QString sentence = QStringLiteral("Add each record as a separate time entry, including the corresponding "
                                            "description and duration captured by Auto Tracker.");
    TimeEntryView *editor = openBulk({stopped("e1"), stopped("e2")}, {.title = QString("Add"), .subtitle = sentence});
    editor->show();
    // The label has its final size only once the window is laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    const QLabel *subtitle = editor->header()->subtitleLabel();
    const QRect room = subtitle->contentsRect();
    // Lays the sentence out in the label's own width with a height it cannot reach, which gives
    // the height the wrapped text needs. The first check below keeps the test meaningful: a
    // sentence that fitted one line would prove nothing about wrapping.
    const QRect needed =
        subtitle->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, sentence);
    EXPECT_GT(needed.height(), subtitle->fontMetrics().lineSpacing()) << "the sentence takes more than one line";
    EXPECT_LE(needed.height(), room.height());
    // Wrapping alone is not enough, since a label wider than the editor would still be cut at the
    // window's edge.
    EXPECT_LE(subtitle->mapTo(editor, room.topRight()).x(), editor->width());
}

TEST_F(EditorView, TheHeaderMarksStandBeforeAndAfterTheTitle) {
    TimeEntry marked = stopped("e1");
    marked.approvalRequestId = QStringLiteral("ar1");
    marked.isLocked = true;
    // The unsynchronized mark comes from the status kept in the store, not from a field of the
    // entry, so the entry is stored before the editor opens.
    store().add(marked, hv::OfflineStatus::update);
    TimeEntryViewHeader *header = openEditing(marked)->header();
    ASSERT_TRUE(header->approvalMark()->isVisibleTo(header));
    ASSERT_TRUE(header->unsynchronizedMark()->isVisibleTo(header));
    ASSERT_TRUE(header->lockMark()->isVisibleTo(header));
    EXPECT_LT(header->approvalMark()->x(), header->unsynchronizedMark()->x());
    EXPECT_LT(header->unsynchronizedMark()->x(), header->titleLabel()->x());
    // QRect::right() is the last column inside the rectangle: in a header 400 wide, a mark flush
    // with the edge ends at 399.
    EXPECT_EQ(header->lockMark()->geometry().right(), header->width() - 1);
    EXPECT_EQ(header->lockMark()->size(), QSize(24, 24));

    // An administrator sees no lock, at once when the roles change.
    setAdmin(true);
    EXPECT_FALSE(header->lockMark()->isVisibleTo(header));

    TimeEntry plain = stopped("e2");
    // An id of blanks counts as no approval request, unlike the configured title, where presence
    // alone decides.
    plain.approvalRequestId = QStringLiteral("  ");
    header = openEditing(plain)->header();
    EXPECT_FALSE(header->approvalMark()->isVisibleTo(header));
    EXPECT_FALSE(header->unsynchronizedMark()->isVisibleTo(header));
    EXPECT_FALSE(header->lockMark()->isVisibleTo(header));
    // Hidden marks must leave no gap before the title.
    EXPECT_EQ(header->titleLabel()->x(), 0);
}

TEST_F(EditorView, TheFooterOffersDeleteOnlyWhenEditingAndNamesItByTheWorkingCopy) {
    EXPECT_FALSE(openAdding()->footer()->deleteButton());
    EXPECT_FALSE(openBulk({stopped("e1")})->footer()->deleteButton());

    TimeEntry running = stopped("e1");
    // Without an end the entry is running, which makes the button "Discard". Giving the working
    // copy a duration of 600 below turns it into a stopped one, and the same button changes its
    // text without a new editor.
    running.end.reset();
    TimeEntryViewFooter *footer = openEditing(running)->footer();
    ASSERT_TRUE(footer->deleteButton());
    EXPECT_EQ(footer->deleteButton()->text(), "Discard");
    setDuration(*view->state(), 600);
    EXPECT_EQ(footer->deleteButton()->text(), "Delete");
    EXPECT_EQ(footer->cancelButton()->text(), "Cancel");
    EXPECT_EQ(footer->saveButton()->text(), "Save");
    EXPECT_LT(footer->deleteButton()->x(), footer->cancelButton()->x());
    EXPECT_LT(footer->cancelButton()->x(), footer->saveButton()->x());
}

// Save judges what the form shows: a description still being typed in is handed over before the checks, so one
// too long is refused there, not sent.
TEST_F(EditorView, SaveChecksTheTextStillBeingTyped) {
    TimeEntryView *editor = openEditing(stopped("e1"));
    // A widget reports focus only in the active window, and the rest of the test depends on the
    // text having it.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto *text = editor->rows()->descriptionRow()->textView()->textView();
    text->setFocus();
    // The entry already reads "Work", so with 3001 characters inserted the text is 3005 long, over
    // the limit of 3000 wherever the cursor stood.
    text->insertPlainText(QString(TimeEntryViewState::maximumDescriptionLength + 1, u'a'));
    // Losing the focus could hand the text over by itself. The click below is made from code,
    // which leaves the focus in the text, so the handing over has to come from Save.
    ASSERT_TRUE(text->hasFocus());
    editor->footer()->saveButton()->click();
    ASSERT_TRUE(settle([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts[0].message, "Description too long (max length 3000 chars)");
    // A save sent in spite of the alert might arrive late, so some time passes before its absence
    // is checked.
    spinFor(50);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(editor->state()->isLoading());
}

TEST_F(EditorView, TheFooterFollowsReadOnlyRequiredFieldsAndTheSave) {
    setAdmin(false);
    TimeEntry locked = stopped("e1");
    // Locked and without the admin role, the entry is read-only: Delete, Save and the column that
    // holds the header are disabled, while Cancel must still let the user out.
    locked.isLocked = true;
    TimeEntryViewFooter *footer = openEditing(locked)->footer();
    EXPECT_FALSE(footer->deleteButton()->isEnabled());
    EXPECT_FALSE(footer->saveButton()->isEnabled());
    EXPECT_TRUE(footer->cancelButton()->isEnabled());
    EXPECT_FALSE(view->header()->parentWidget()->isEnabled());

    changeSettings([](auto &settings) { settings.forceProjects = true; });
    footer = openEditing(stopped("e2"))->footer();
    EXPECT_TRUE(footer->deleteButton()->isEnabled());
    EXPECT_FALSE(footer->saveButton()->isEnabled());
    // Supplies the required project straight through the state, so that Save's change is seen
    // without a picker or a create form.
    view->state()->assignCreatedProject(project("p1"), {});
    EXPECT_TRUE(footer->saveButton()->isEnabled());

    // Sets the loading state without starting a save, which keeps the checks free of timing.
    // Unlike in the read-only case, Cancel is disabled as well.
    view->state()->setLoading(true);
    EXPECT_FALSE(footer->deleteButton()->isEnabled());
    EXPECT_FALSE(footer->cancelButton()->isEnabled());
    EXPECT_FALSE(footer->saveButton()->isEnabled());
    EXPECT_TRUE(footer->saveButton()->isBusy());
    view->state()->setLoading(false);
    EXPECT_FALSE(footer->saveButton()->isBusy());
}

TEST_F(EditorView, TheShortcutsCancelAndSave) {
    // With the service out of reach the new entry has to be kept locally, which the check of the
    // stored marks relies on.
    setReachable(false);
    TimeEntryView *editor = openAdding();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    // A shortcut presses its button as a click would, a moment later.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The dismiss callback only counts and does not close the view, so the same editor can take
    // the next shortcut.
    EXPECT_TRUE(settle([&] { return dismissed == 1; }));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(settle([&] { return saved.size() == 1; }));
    EXPECT_TRUE(storedMarks().contains(saved.first().id));

    // Clicking Cancel closes without asking.
    QTest::mouseClick(editor->footer()->cancelButton(), Qt::LeftButton);
    // From 1 to 2: the save in between has not dismissed the editor through this callback.
    EXPECT_EQ(dismissed, 2);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The bulk summary's texts, one format a row.
struct SummaryCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // characters that GoogleTest accepts there.
    const char *name;
    DurationFormat durationFormat;
    TimeFormat timeFormat;
    // Start, dash, end and duration of the first entry, in this order.
    QStringList firstLine;
    QString total;
};

class EditorBulkSummary : public EditorView, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(EditorBulkSummary, WritesEachLineOnItsOwnAndTheTotalOnce) {
    // Pins the local zone so that 21:05 UTC is also written as 21:05, whatever machine runs the
    // test.
    const hv::test::ScopedTimeZone zone("UTC");
    changeSettings([](auto &settings) { settings.durationFormat = GetParam().durationFormat; });
    setUserSettings(GetParam().timeFormat);
    // Three entries of 10 seconds each make a total of 30. The first runs from 21:05:00 to
    // 21:05:10, so its start and end read the same in formats without seconds.
    const QDateTime start = utc("2026-03-05T21:05:00Z");
    const QList<TimeEntry> entries{entry("e1", start, start.addSecs(10), "First"),
                                   entry("e2", start.addSecs(60), start.addSecs(70), "Second"),
                                   entry("e3", start.addSecs(120), start.addSecs(130), "Third")};
    EXPECT_EQ(TimeEntryViewBulkAddSummary::bulkEntryTimes(*provider, entries.first()), GetParam().firstLine);
    EXPECT_EQ(TimeEntryViewBulkAddSummary::bulkTotalText(*provider, entries), GetParam().total);
}

// In the compact format 10 seconds read 0:01, and so do 30: the total adds up the seconds before
// it is formatted, otherwise three lines of 0:01 would give 0:03.
INSTANTIATE_TEST_SUITE_P(
    Formats, EditorBulkSummary,
    ::testing::Values(
        SummaryCase{
            "full24", DurationFormat::full, TimeFormat::hour24, {"21:05", "-", "21:05", "00:00:10"}, "00:00:30"},
        SummaryCase{
            "compact12", DurationFormat::compact, TimeFormat::hour12, {"09:05 PM", "-", "09:05 PM", "0:01"}, "0:01"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorView, TheBulkSummaryShowsTheDayTheTotalAndALinePerEntry) {
    const hv::test::ScopedTimeZone zone("America/New_York");
    setUserSettings(TimeFormat::hour24, hv::DateFormat::yyyy_mm_dd_period);
    changeSettings([](auto &settings) {
        settings.timeViewMode = hv::TimeViewMode::aggregatedTimeView;
        // The summary is not a time row: a stopwatch-only workspace leaves it as it is.
        settings.timeTrackingMode = hv::TimeTrackingMode::stopwatchOnly;
    });
    // This moment is 22:30 on March 4 in New York but 12:30 on March 5 in Tokyo, so the date row
    // tells which zone was used. The running entry starts an hour later, at 23:30 in New York.
    const QDateTime start = utc("2026-03-05T03:30:00Z");
    TimeEntry running = inZone(entry("e2", start.addSecs(3600), std::nullopt, ""), "Asia/Tokyo");
    running.description.reset();
    TimeEntryView *editor = openBulk({inZone(entry("e1", start, start.addSecs(1800),
                                                   "A very long description that "
                                                   "does not fit its column"),
                                             "Asia/Tokyo"),
                                      running});
    TimeEntryViewBulkAddSummary *summary = editor->bulkAddSummary();
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->isEnabled());
    // The system's zone, not the entries' own.
    EXPECT_EQ(static_cast<QLabel *>(summary->dateRow()->content())->text(), "2026.03.04");
    // Only the stopped entry's 1800 seconds count; the running one adds nothing.
    EXPECT_EQ(static_cast<QLabel *>(summary->totalRow()->content())->text(), "00:30:00");
    const QList<QWidget *> lines = summary->entryRows();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->toolTip(), "A very long description that does not fit its column");
    EXPECT_EQ(lines[1]->toolTip(), "");
    const QList<QLabel *> runningTexts = lines[1]->findChildren<QLabel *>();
    // The labels of a line are description, start, dash, end and duration. The indexes below rely
    // on that order, so a new label in the row shifts them.
    ASSERT_EQ(runningTexts.size(), 5);
    // A missing description is shown as two blanks, while the tooltip stays empty.
    EXPECT_EQ(runningTexts[0]->text(), "  ");
    EXPECT_EQ(runningTexts[1]->text(), "23:30");
    EXPECT_EQ(runningTexts[3]->text(), "");
    EXPECT_EQ(runningTexts[4]->text(), "00:00:00");
    // The description is cut to its column, on one line.
    const QLabel *cut = lines[0]->findChildren<QLabel *>().first();
    EXPECT_EQ(cut->width(), 130);
    // 0x2026 is the ellipsis. What it cuts off can still be read in the tooltip checked above.
    EXPECT_TRUE(cut->text().endsWith(QChar(0x2026)));

    editor->state()->setLoading(true);
    EXPECT_FALSE(summary->isEnabled());
}

TEST_F(EditorView, TheEditorIsAlways440WideAndItsScrollAreaGrowsTo500) {
    TimeEntryView *editor = openBulk({stopped("e1"), stopped("e2")});
    EXPECT_EQ(editor->width(), 440);
    // Feeds the measured size in by hand: the minimum height follows the content up to 500, so 320
    // stays 320 and 800 becomes 500.
    editor->setScrollContentSize(QSize(400, 320));
    EXPECT_EQ(editor->scrollArea()->minimumHeight(), 320);
    editor->setScrollContentSize(QSize(400, 800));
    EXPECT_EQ(editor->scrollArea()->minimumHeight(), 500);

    QList<TimeEntry> many;
    // Forty lines are enough to pass 500 when the content is really laid out and measured.
    for (int i = 0; i < 40; ++i) {
        many.append(stopped(QString("e%1").arg(i)));
    }
    auto unmeasured = std::make_unique<TimeEntryView>(
        many, provider.get(), TimeEntryViewState::Config{}, [](const QList<TimeEntry> &) {}, [] {});
    // Before it is shown, the editor has measured nothing and asks for no height.
    EXPECT_EQ(unmeasured->scrollContentSize(), QSize(0, 0));
    EXPECT_EQ(unmeasured->scrollArea()->minimumHeight(), 0);
    editor = open(std::move(unmeasured));
    // The measurement arrives on a later turn of the event loop, so the test waits for it before
    // reading the height.
    ASSERT_TRUE(settle([&] { return editor->scrollContentSize().height() > 500; }));
    EXPECT_EQ(editor->scrollArea()->minimumHeight(), 500);
    EXPECT_EQ(editor->width(), 440);
}

TEST_F(EditorView, ACreateFormLiesOverTheDisabledEditorUntilItCloses) {
    TimeEntryView *editor = openAdding();
    TimeEntryViewItem before = editor->state()->item();
    // Setting a proposal on the state is what brings up the form, with the proposed name already
    // filled in.
    editor->state()->setProposal(hv::ProjectAddProposal{{"Website", {}}});
    auto *form = qobject_cast<hv::ProjectView *>(editor->createForm());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameField()->text(), "Website");
    EXPECT_FALSE(editor->column()->isEnabled());
    EXPECT_FALSE(editor->footer()->saveButton()->isEnabled());
    // Qt disables the children of a disabled widget, so the form stays usable only as long as it
    // is not placed inside the column.
    EXPECT_TRUE(form->isEnabled());

    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    // Cancel clears the proposal, and with that the column is enabled again. The working copy
    // keeps its id and gets no project.
    EXPECT_FALSE(editor->state()->proposal());
    EXPECT_TRUE(editor->column()->isEnabled());
    EXPECT_EQ(editor->state()->item().id, before.id);
    EXPECT_FALSE(editor->state()->item().project);
}

TEST_F(EditorView, ACreatedTagJoinsTheWorkingCopyAndTellsThePicker) {
    TimeEntryView *editor = openAdding();
    // One tag is there beforehand, so the checks can tell a tag that is appended from one that
    // replaces the list.
    editor->state()->appendCreatedTag(tag("g1"), {});
    int pickerReloads = 0;
    editor->state()->setProposal(hv::TagAddProposal{{"Urgent", [&] { ++pickerReloads; }}});
    auto *form = qobject_cast<hv::TagView *>(editor->createForm());
    ASSERT_TRUE(form);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // The tag is created asynchronously; the proposal is cleared once that has ended, and only
    // then are the tags read.
    ASSERT_TRUE(settle([&] { return !editor->state()->proposal(); }));
    const QList<hv::Tag> tags = editor->state()->item().tags;
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].id, "g1");
    EXPECT_EQ(tags[1].name, "Urgent");
    // Exactly one call: the picker is told once for each created tag.
    EXPECT_EQ(pickerReloads, 1);
    EXPECT_TRUE(editor->column()->isEnabled());
}

} // namespace

namespace {

class EditorBody : public EditorView {};

TEST_F(EditorBody, SectionsFollowTheModeTheWorkspaceAndTheRights) {
    TimeEntryView *editor = openEditing(stopped("e1"));
    ASSERT_TRUE(editor->timeSection());
    EXPECT_FALSE(editor->bulkAddSummary());
    // Compares the whole list, so an extra row or a changed order fails here as well.
    EXPECT_EQ(editor->timeSection()->childViews(),
              (QList<QWidget *>{editor->rows()->dateRow(), editor->rows()->timeRow()}));
    EXPECT_TRUE(editor->detailsSection()->childViews().contains(editor->rows()->projectRow()));
    // No billable section at all without the right to change it, and none for custom fields without any.
    EXPECT_FALSE(editor->billableSection()->isVisibleTo(editor));
    EXPECT_FALSE(editor->customFieldSection()->isVisibleTo(editor));

    // The section appears in the editor already open, once the workspace has the feature and the
    // setting is on.
    setFeatures({"BILLABLE_HOURS"});
    changeSettings([](auto &settings) { settings.activeBillableHours = true; });
    EXPECT_TRUE(editor->billableSection()->isVisibleTo(editor));

    // A stopwatch-only workspace locks the date and time rows only.
    changeSettings([](auto &settings) { settings.timeTrackingMode = hv::TimeTrackingMode::stopwatchOnly; });
    // Gives the editor some turns of the event loop to apply the change before the rows are read.
    spinFor(20);
    EXPECT_FALSE(editor->rows()->dateRow()->isEnabled());
    EXPECT_FALSE(editor->rows()->timeRow()->isEnabled());
    EXPECT_TRUE(editor->rows()->projectRow()->isEnabled());
    EXPECT_TRUE(editor->header()->parentWidget()->isEnabled());

    TimeEntryView *bulk = openBulk({stopped("e1"), stopped("e2")});
    // When adding in bulk the summary takes the place of the time section, and no date row is
    // made, so code that uses the rows must expect null.
    EXPECT_EQ(bulk->timeSection(), bulk->bulkAddSummary());
    EXPECT_FALSE(bulk->rows()->dateRow());
}

TEST_F(EditorBody, ARowWritesTheWorkingCopyAndTheFooterFollows) {
    changeSettings([](auto &settings) { settings.forceProjects = true; });
    // The project is in the store as well as in the call below, and it is billable, which the
    // choice must carry over to the entry.
    store().add(project("p1", true));
    TimeEntryView *editor = openEditing(stopped("e1"));
    EXPECT_FALSE(editor->footer()->saveButton()->isEnabled());
    editor->rows()->selectProject(project("p1", true));
    ASSERT_TRUE(editor->state()->item().project);
    EXPECT_EQ(editor->state()->item().project->id, "p1");
    EXPECT_TRUE(editor->state()->item().billable);
    EXPECT_TRUE(editor->footer()->saveButton()->isEnabled());
    // The picker's deferred focus move ends before the editor does.
    spinFor(100);
}

TEST_F(EditorBody, AfterAPartialFailureTheSummaryListsOnlyWhatIsLeft) {
    const QDateTime recent = QDateTime::currentDateTimeUtc().addDays(-1);
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-10);
    // The service locks what is older than five days: the entry of yesterday is accepted and the
    // one from ten days ago refused, so a single save gives both results.
    service.model().timeEntries.lockedBefore.insert("w1", QDateTime::currentDateTimeUtc().addDays(-5));
    TimeEntryView *editor = openBulk({entry("11:00:00_s1", recent, recent.addSecs(600), "Kept"),
                                      entry("11:00:00_s2", old, old.addSecs(1200), "Refused")});
    ASSERT_EQ(editor->bulkAddSummary()->entryRows().size(), 2);
    editor->state()->save();
    ASSERT_TRUE(settle([&] { return !editor->state()->isLoading(); }));
    const QList<QWidget *> left = editor->bulkAddSummary()->entryRows();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->toolTip(), "Refused");
    // The total is worked out anew from what is left: 1200 seconds are 00:20:00, where both
    // entries together had made 00:30:00.
    EXPECT_EQ(static_cast<QLabel *>(editor->bulkAddSummary()->totalRow()->content())->text(), "00:20:00");
    // An alert about the refusal may open on a later turn of the loop, so it gets its time while
    // the editor and the presenter still exist.
    spinFor(50);
}

} // namespace
