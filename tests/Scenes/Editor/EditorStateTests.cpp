/*
 * Checks the rules of the editor's state: which copy it opens with, when it is read-only or may be
 * saved, which saves it refuses and with what alert, how a delete is confirmed, and how newly
 * created projects, tasks and tags enter the copy. A test makes a state for adding, editing or
 * bulk adding, moves it by replacing its item or the fixture's settings, and reads the answer from
 * the state. The save checks work offline, so an accepted save ends in the store while a refused
 * one leaves a single alert and no mark.
 */
#include "Scenes/Editor/EditorTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Pickers/FormButton.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QLineEdit>

using hv::CustomFieldStatus;
using hv::OfflineStatus;
using hv::TimeEntry;
using hv::TimeEntryViewItem;
using hv::TimeEntryViewState;
using hv::TimeViewMode;

using hv::test::spinFor;

namespace {

class EditorState : public hv::test::EditorTest {};

TEST_F(EditorState, TheMainScreenAddsOnTheConfiguredCopyOrANewOneAndEditsTheEntryItGives) {
    const auto fresh = adding();
    EXPECT_FALSE(fresh->mode().editedEntry());
    EXPECT_FALSE(fresh->mode().isBulkAdd());
    EXPECT_TRUE(fresh->item().id.contains(':'));
    EXPECT_EQ(fresh->item().duration, 0.0);
    EXPECT_FALSE(fresh->notSynchronized());
    EXPECT_FALSE(fresh->isReadOnly());

    // The prepared copy is taken over with its id, so adding does not make a new one when the
    // opener has configured it.
    TimeEntryViewItem prepared = TimeEntryViewItem::make(stopped("e-prepared", "Prepared"), *provider);
    const auto configured = adding(nullptr, {.initialData = prepared});
    EXPECT_EQ(configured->item().id, "e-prepared");
    EXPECT_EQ(configured->item().description, "Prepared");

    // With an entry the configured copy is not consulted.
    const auto edited = std::make_unique<TimeEntryViewState>(
        stopped("e1", "Stored"), provider.get(), TimeEntryViewState::Config{.initialData = prepared},
        [](const TimeEntry &) {}, [] {}, [] {});
    EXPECT_TRUE(edited->mode().isEdit());
    EXPECT_EQ(edited->item().description, "Stored");
    EXPECT_TRUE(edited->hasDeleteAction());
}

TEST_F(EditorState, TheAutomaticTrackerAddsOneOrSeveralWithoutADeleteAction) {
    const TimeEntryViewItem prepared = TimeEntryViewItem::make(stopped("e-one", "One"), *provider);
    // This constructor takes an item and no delete callback, which leaves the state adding even
    // though the item already has an id.
    const TimeEntryViewState one(
        prepared, provider.get(), {}, [](const TimeEntry &) {}, [] {});
    EXPECT_FALSE(one.mode().editedEntry());
    EXPECT_EQ(one.item().id, "e-one");
    EXPECT_FALSE(one.hasDeleteAction());

    // The first entry of the list fills the working copy, while the whole list stays in
    // bulkEntries(). An empty list has no first entry, so a new copy with a local id takes its
    // place.
    const auto several = bulkAdding({stopped("e1", "First"), stopped("e2", "Second")});
    EXPECT_TRUE(several->mode().isBulkAdd());
    EXPECT_EQ(several->item().description, "First");
    EXPECT_FALSE(several->hasDeleteAction());
    EXPECT_EQ(several->bulkEntries().size(), 2);

    const auto empty = bulkAdding({});
    EXPECT_TRUE(empty->item().id.contains(':'));
}

TEST_F(EditorState, NotSynchronizedFollowsTheStoredPendingChange) {
    // A pending delete does not count as unsynchronised: create and update give true, delete_ and
    // no mark give false.
    const std::array<std::pair<std::optional<OfflineStatus>, bool>, 4> cases{{{OfflineStatus::create, true},
                                                                              {OfflineStatus::update, true},
                                                                              {OfflineStatus::delete_, false},
                                                                              {std::nullopt, false}}};
    for (const auto &[status, expected] : cases) {
        store().add(stopped("e1"), status);
        EXPECT_EQ(editing(stopped("e1"))->notSynchronized(), expected) << int(status.value_or(OfflineStatus(99)));
    }
    store().add(stopped("e-other"), OfflineStatus::update);
    store().add(stopped("e1"));
    EXPECT_FALSE(editing(stopped("e1"))->notSynchronized());
}

TEST_F(EditorState, RequiredCustomFieldsAreReadOnceWhenTheEditorIsMade) {
    // Of the four fields, cf-a and cf-b are returned, and not in the order of insertion. An
    // inactive field still counts, an optional one does not, and cf-later is stored after the
    // state has read its list.
    store().add(field("cf-b", true));
    store().add(field("cf-a", true, CustomFieldStatus::inactive));
    store().add(field("cf-optional"));
    const auto state = adding();
    store().add(field("cf-later", true));
    QStringList ids;
    for (const auto &required : state->requiredCustomFields()) {
        ids << required.id;
    }
    EXPECT_EQ(ids, QStringList({"cf-a", "cf-b"}));
}

TEST_F(EditorState, ReadOnlyFollowsTheEntryAsOpenedTheRolesAndTheSave) {
    struct Case {
        bool approval;
        bool locked;
        bool admin;
        bool readOnly;
    };
    // An approval makes the entry read-only even for an admin, while a lock binds just a user who
    // is not one: the second row gives true and the fourth false.
    for (const Case &c : {Case{false, false, false, false}, Case{true, false, true, true},
                          Case{false, true, false, true}, Case{false, true, true, false}}) {
        setAdmin(c.admin);
        TimeEntry opened = stopped("e1");
        opened.approvalRequestId = c.approval ? std::optional<QString>("ar1") : std::nullopt;
        opened.isLocked = c.locked;
        const auto state = editing(opened);
        EXPECT_EQ(state->isReadOnly(), c.readOnly) << c.approval << c.locked << c.admin;
        // Editing the form never changes it.
        TimeEntryViewItem changed = state->item();
        changed.description = "Changed";
        state->setItem(changed);
        EXPECT_EQ(state->isReadOnly(), c.readOnly);
    }
    TimeEntry blank = stopped("e1");
    // An approval id of blanks and line breaks counts as none.
    blank.approvalRequestId = QStringLiteral(" \n");
    setAdmin(false);
    EXPECT_FALSE(editing(blank)->isReadOnly());

    const auto add = adding();
    const auto bulk = bulkAdding({stopped("e1")});
    EXPECT_FALSE(add->isReadOnly());
    EXPECT_FALSE(bulk->isReadOnly());
    // Adding is open to editing until a save runs; loading then makes both forms read-only, and in
    // the add form Save is disabled as well, so the copy cannot change meanwhile.
    add->setLoading(true);
    bulk->setLoading(true);
    EXPECT_TRUE(add->isReadOnly());
    EXPECT_TRUE(bulk->isReadOnly());
    EXPECT_TRUE(add->isSaveDisabled());
}

TEST_F(EditorState, ARunningEntryMaySaveWithoutTheRequiredFields) {
    changeSettings([](auto &settings) { settings.forceDescription = true; });
    TimeEntry running = stopped("e1", "");
    running.end.reset();
    const auto state = editing(running);
    EXPECT_FALSE(state->isSaveDisabled());
    // Giving the running entry a duration of 60 seconds stops it, and from then on the required
    // description is missing and blocks Save.
    setDuration(*state, 60);
    EXPECT_TRUE(state->isSaveDisabled());
    TimeEntryViewItem described = state->item();
    described.description = "Work";
    state->setItem(described);
    EXPECT_FALSE(state->isSaveDisabled());
}

TEST_F(EditorState, TimesShowInTheEntrysZoneOnlyInTheAggregatedView) {
    const hv::test::ScopedTimeZone zone("Europe/Berlin");
    TimeEntry tracked = inZone(stopped("e1"), "Asia/Tokyo");
    const auto state = editing(tracked);
    EXPECT_EQ(state->displayTimeZone(), hv::TimeZone::current());
    // The mode is changed on the existing state, which has to look at the settings when asked and
    // not when made.
    changeSettings([](auto &settings) { settings.timeViewMode = TimeViewMode::aggregatedTimeView; });
    EXPECT_EQ(state->displayTimeZone(), QTimeZone("Asia/Tokyo"));
}

// The checks of Save, one case a row: the mode, the duration, the description and the refusal.
struct RefusalCase {
    const char *name;
    bool edit;
    bool bulk;
    // Without a value the entry is running, and its length is the time from its start to now,
    // hence startedAgo.
    std::optional<double> duration;
    double startedAgo;
    qsizetype descriptionLength;
    QStringList alert; // title and message; none when the save goes ahead
};

// GoogleTest finds this through the type's namespace and names a failing row by it rather than
// printing its bytes.
void PrintTo(const RefusalCase &row, std::ostream *os) {
    *os << row.name;
}

class EditorSaveChecks : public EditorState, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EditorSaveChecks, RefuseWithOneAlertAndChangeNothing) {
    const RefusalCase &c = GetParam();
    setReachable(false);
    QList<TimeEntry> saved;
    QList<QList<TimeEntry>> bulkSaved;
    std::unique_ptr<TimeEntryViewState> state = c.edit   ? editing(stopped("e1"), &saved)
                                                : c.bulk ? bulkAdding({stopped("e1"), stopped("e2")}, &bulkSaved)
                                                         : adding(&saved);
    TimeEntryViewItem item = state->item();
    item.start = QDateTime::currentDateTimeUtc().addSecs(qint64(-c.startedAgo));
    item.duration = c.duration;
    item.description = QString(c.descriptionLength, u'x');
    state->setItem(item);
    saveAndWait(*state);

    if (c.alert.isEmpty()) {
        EXPECT_TRUE(alerts.alerts.isEmpty()) << alerts.titles().join(", ").toStdString();
        EXPECT_EQ(saved.size() + bulkSaved.size(), 1);
        return;
    }
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().title, c.alert[0]);
    EXPECT_EQ(alerts.alerts.first().message, c.alert[1]);
    EXPECT_EQ(alerts.alerts.first().buttonTitles, QStringList({"Ok"}));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(bulkSaved.isEmpty());
    EXPECT_EQ(state->item().description.size(), c.descriptionLength);
    EXPECT_TRUE(storedMarks().isEmpty());
}

const QStringList negativeAdd{"Duration must be greater than zero seconds", "Time entry can't be saved"};
const QStringList negativeEdit{"This entry can't be saved", "Start time must be before end time"};
const QStringList tooLong{"This entry can't be saved", "Duration must be less than 999 hours"};
const QStringList tooWordy{"This entry can't be saved", "Description too long (max length 3000 chars)"};

// 999 hours are 999 x 3600 = 3596400 seconds: that duration passes and 3596401 is refused. A start
// 3600001 seconds ago makes a running entry of a little over 1000 hours, also refused. Zero
// passes, minus one does not, and a description may have 3000 characters but not 3001.
INSTANTIATE_TEST_SUITE_P(Cases, EditorSaveChecks,
                         ::testing::Values(RefusalCase{"negativeAdd", false, false, -1, 3600, 4, negativeAdd},
                                           RefusalCase{"negativeEdit", true, false, -1, 3600, 4, negativeEdit},
                                           RefusalCase{"negativeBulk", false, true, -1, 3600, 4, negativeAdd},
                                           RefusalCase{"zeroAdd", false, false, 0, 3600, 4, {}},
                                           RefusalCase{"zeroEdit", true, false, 0, 3600, 4, {}},
                                           RefusalCase{"longest", false, false, 3596400, 3600, 4, {}},
                                           RefusalCase{"aSecondTooLong", true, false, 3596401, 3600, 4, tooLong},
                                           RefusalCase{"runningTooLong", true, false, std::nullopt, 3600001, 4,
                                                       tooLong},
                                           RefusalCase{"longestDescription", false, false, 60, 3600, 3000, {}},
                                           RefusalCase{"descriptionTooLong", false, false, 60, 3600, 3001, tooWordy}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorState, ADescriptionCountsTheCharactersASeesNotTheCodePoints) {
    setReachable(false);
    QList<TimeEntry> saved;
    const auto state = adding(&saved);
    TimeEntryViewItem item = state->item();
    // A thumbs-up with a skin tone: two code points, four code units, one character.
    item.description = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD").repeated(3000);
    // Repeated 3000 times this is 6000 code points and 12000 code units, yet exactly the limit of
    // 3000 characters, so the save goes ahead.
    state->setItem(item);
    saveAndWait(*state);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(EditorState, SaveTakesTheTextOfTheFieldStillBeingTyped) {
    setReachable(false);
    QList<TimeEntry> saved;
    const auto state = adding(&saved);
    // Declared after the state, so the footer in this window is destroyed before the state it
    // points to.
    QWidget window;
    auto *field = new QLineEdit(&window);
    // The form commits the field as it asks the state to save.
    auto *footer = new hv::TimeEntryViewFooter(state.get(), &window);
    footer->move(0, 40);
    // editingFinished is emitted when the field loses the focus or Return is pressed, so until
    // then the copy does not have the typed text.
    QObject::connect(field, &QLineEdit::editingFinished, state.get(), [&] {
        TimeEntryViewItem item = state->item();
        item.description = field->text();
        state->setItem(item);
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(field, "Typed");
    // click() does not move the focus as a press of the mouse can, so the text has to be committed
    // on the way to save().
    footer->saveButton()->click();
    ASSERT_TRUE(hv::test::spinUntil([&] { return !state->isLoading(); }, 10000));
    spinFor(30);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().description, "Typed");
}

TEST_F(EditorState, DeleteAsksFirstAndHandsOverToTheOpener) {
    int deleted = 0;
    TimeEntry running = stopped("e1");
    // No end means a running entry, and the question then speaks of discarding instead of
    // deleting.
    running.end.reset();
    const auto discarding = editing(running, nullptr, &deleted);
    discarding->confirmDelete();
    spinFor(30);
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, "Discard time entry");
    EXPECT_EQ(alerts.alerts[0].message, "Are you sure you want to discard this time entry?");
    EXPECT_EQ(alerts.alerts[0].buttonTitles, QStringList({"Ok", "Cancel"}));
    EXPECT_EQ(deleted, 1);

    // The answer is an index into the button titles: 1 is Cancel, so the counter stays where it
    // was; 0 is Ok.
    alerts.answer = 1;
    const auto deleting = editing(stopped("e2"), nullptr, &deleted);
    deleting->confirmDelete();
    spinFor(30);
    ASSERT_EQ(alerts.alerts.size(), 2);
    EXPECT_EQ(alerts.alerts[1].title, "Delete time entry");
    EXPECT_EQ(alerts.alerts[1].message, "Are you sure you want to delete this time entry?");
    EXPECT_EQ(deleted, 1);

    // Without an onDelete the confirmation does nothing.
    alerts.answer = 0;
    // An empty callback is allowed: the question is still asked, which makes three alerts, and Ok
    // then calls nothing.
    TimeEntryViewState withoutDelete(
        stopped("e3"), provider.get(), {}, [](const TimeEntry &) {}, [] {}, {});
    withoutDelete.confirmDelete();
    spinFor(30);
    EXPECT_EQ(alerts.alerts.size(), 3);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(storedMarks().isEmpty());
}

TEST_F(EditorState, CreatedRecordsAreTakenIntoTheWorkingCopy) {
    const auto state = adding();
    int successes = 0;
    const auto onSuccess = [&] { ++successes; };
    TimeEntryViewItem item = state->item();
    // The task belongs to another project than the one assigned next, so it is dropped with the
    // change of project. The billable flag is taken from the new project.
    item.task = task("t-old", "p-old");
    item.tags = {tag("g1")};
    state->setItem(item);

    state->assignCreatedProject(project("p1", true), onSuccess);
    EXPECT_EQ(state->item().project->id, "p1");
    EXPECT_FALSE(state->item().task);
    EXPECT_TRUE(state->item().billable);

    // Without task billability the task leaves the billable flag alone.
    state->assignCreatedTask(task("t1", "p1", false), onSuccess);
    EXPECT_EQ(state->item().task->id, "t1");
    EXPECT_TRUE(state->item().billable);
    // The feature and the setting are switched on together; t2 is not billable and now turns the
    // flag off, where t1 left it on.
    setFeatures({"TASK_RATES"});
    changeSettings([](auto &settings) { settings.taskBillableEnabled = true; });
    state->assignCreatedTask(task("t2", "p1", false), onSuccess);
    EXPECT_FALSE(state->item().billable);

    state->appendCreatedTag(tag("g2"), onSuccess);
    // Appending does not look for duplicates: g1, already chosen, ends up in the list twice.
    state->appendCreatedTag(tag("g1"), onSuccess);
    QStringList tags;
    for (const auto &chosen : state->item().tags) {
        tags << chosen.id;
    }
    EXPECT_EQ(tags, QStringList({"g1", "g2", "g1"}));
    EXPECT_EQ(successes, 5);

    state->setProposal(hv::TagAddProposal{{"New", {}}});
    state->closeProposal();
    EXPECT_FALSE(state->proposal());
}

} // namespace
