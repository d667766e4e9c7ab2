#include "Scenes/TimerBar/TimerBarTestSupport.h"

#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionText.h"
#include "Scenes/_Components/AccessibleControls.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>

#include <optional>

using namespace hv;
using namespace hv::test;

namespace {

// Start, stop and discard from the bar, end to end against the stand-in service, the store and the manager.
class TimerBarOperations : public TimerBarTest {
protected:
    void SetUp() override {
        TimerBarTest::SetUp();
        makeBar();
    }

    void post(const QString &name) { NotificationCenter::defaultCenter().post(name); }

    // The operation under way has ended: the store no longer disables the bar.
    bool finished() {
        return settle([&] { return !store().isDisabled(); }, 0.05);
    }

    Project storedProject() {
        Project project;
        project.id = QStringLiteral("p1");
        project.workspaceId = QStringLiteral("w1");
        project.name = QStringLiteral("Website");
        project.color = QStringLiteral("#E91E63");
        return provider->dbAdapter().add(project).value_or(project);
    }
};

} // namespace

// Picking a suggestion in timer mode starts at once from it, not from the typed text; the bar then shows the
// running entry and is enabled again.
TEST_F(TimerBarOperations, PickedSuggestionStartsInTimerMode) {
    storedProject();
    bar->setDescription(QStringLiteral("typed"));
    TimeEntry::Autocomplete suggestion;
    suggestion.id = QStringLiteral("s1");
    suggestion.description = QStringLiteral("Design review");
    suggestion.projectId = QStringLiteral("p1");
    suggestion.billable = true;
    bar->onSuggestionSelected(suggestion);
    EXPECT_TRUE(store().isDisabled()) << "marked before anything was awaited";
    ASSERT_TRUE(finished());
    ASSERT_EQ(createdEntries().size(), 1);
    EXPECT_EQ(createdEntries()[0].value("description").toString(), QStringLiteral("Design review"));
    EXPECT_EQ(createdEntries()[0].value("projectId").toString(), QStringLiteral("p1"));
    ASSERT_TRUE(store().state().isRunning());
    EXPECT_EQ(store().mode(), Mode::timer);
    EXPECT_EQ(bar->descriptionText()->description(), QStringLiteral("Design review"));
    EXPECT_TRUE(bar->descriptionField()->isHidden());
    EXPECT_EQ(bar->stateButtonRoles(), QList<Role>{Role::discard});
}

// Break mode starts a break entry whatever was typed; the running state keeps the break mode, and a running
// break without a description reads as the break placeholder.
TEST_F(TimerBarOperations, BreakModeStartsABreak) {
    bar->setDescription(QStringLiteral("typed"));
    QTest::mouseClick(bar->stateButton(Role::break_), Qt::LeftButton);
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(manager->entry());
    EXPECT_EQ(manager->entry()->type, TimeEntryType::breakEntry);
    EXPECT_EQ(manager->entry()->description, QStringLiteral("Break"));
    EXPECT_EQ(store().mode(), Mode::break_);
    EXPECT_EQ(bar->startStopButton()->imageName(), QStringLiteral("time-tracker-stop"));

    TimeEntry nameless = *manager->entry();
    nameless.description.reset();
    manager->setRunning(nameless);
    store().refreshState();
    EXPECT_EQ(bar->descriptionText()->description(), QStringLiteral("What did you do?"));
}

// In manual mode nothing starts: the start button opens a new entry in the editor, the project button opens it
// with the project field focused, a second request closes the open editor; saving clears the typed text.
TEST_F(TimerBarOperations, ManualModeOpensANewEntryInTheEditor) {
    QTest::mouseClick(bar->projectButton(), Qt::LeftButton);
    EXPECT_FALSE(popover.has_value()) << "the project button does nothing while idle in timer mode";

    bar->setDescription(QStringLiteral("Meeting notes"));
    QTest::mouseClick(bar->stateButton(Role::manual), Qt::LeftButton);
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(popover.has_value());
    EXPECT_TRUE(popover->isNew);
    EXPECT_FALSE(popover->focusProject());
    EXPECT_EQ(popover->entry().description, QStringLiteral("Meeting notes"));
    EXPECT_EQ(popover->entry().start, Clock::now());
    EXPECT_EQ(popover->entry().end, Clock::now());
    QTest::mouseClick(bar->projectButton(), Qt::LeftButton);
    EXPECT_FALSE(popover.has_value()) << "a second request closes the popover";
    QTest::mouseClick(bar->projectButton(), Qt::LeftButton);
    ASSERT_TRUE(popover.has_value());
    EXPECT_TRUE(popover->focusProject());
    popover->onSave();
    EXPECT_EQ(bar->description(), QString());
    EXPECT_EQ(bar->descriptionField()->field()->text(), QString());
    EXPECT_TRUE(createdEntries().isEmpty());
    EXPECT_FALSE(manager->isRunning());
}

// The running entry: a tap on the row opens it in the editor, the next tap closes it; the project button opens
// it with the project field focused; saving it keeps the typed text alone.
TEST_F(TimerBarOperations, RunningEntryOpensFromTheRow) {
    const TimeEntry started = startRunning();
    QTest::mouseClick(bar->descriptionText(), Qt::LeftButton);
    ASSERT_TRUE(popover.has_value());
    EXPECT_EQ(popover->id(), started.id);
    EXPECT_FALSE(popover->focusProject());
    EXPECT_FALSE(popover->isNew);
    EXPECT_FALSE(popover->onSave);
    QTest::mouseClick(bar->elapsedTimeText(), Qt::LeftButton);
    EXPECT_FALSE(popover.has_value());
    QTest::mouseClick(bar->projectButton(), Qt::LeftButton);
    ASSERT_TRUE(popover.has_value());
    EXPECT_TRUE(popover->focusProject());
}

// The keyboard reaches the running entry's editor as the row's tap does: Tab stops on the description before the
// project, ringed in light and dark; Return opens the editor and Space closes it. A reader hears a button named by
// the description as it stands, ampersand and all, whose press opens the editor.
TEST_F(TimerBarOperations, RunningEntryOpensFromTheKeyboard) {
    accessibility::installControls();
    const TimeEntry started = startRunning(60, QStringLiteral("R&D review"));
    TimeTrackerRunningDescriptionText *description = bar->descriptionText();
    ASSERT_EQ(description->description(), QStringLiteral("R&D review"));
    bar->startStopButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(spinUntil([&] { return bar->startStopButton()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), bar->projectButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), description);

    for (const bool dark : {false, true}) {
        setDarkTheme(dark);
        QCoreApplication::processEvents();
        const QImage focused = description->grab().toImage();
        bar->projectButton()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_NE(description->grab().toImage(), focused) << "dark " << dark;
        description->setFocus(Qt::TabFocusReason);
    }
    setDarkTheme(false);

    QTest::keyClick(description, Qt::Key_Return);
    ASSERT_TRUE(popover.has_value());
    EXPECT_EQ(popover->id(), started.id);
    EXPECT_FALSE(popover->focusProject());
    QTest::keyClick(description, Qt::Key_Space);
    EXPECT_FALSE(popover.has_value());

    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(description);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("R&D review"));
    ASSERT_NE(reader->actionInterface(), nullptr);
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(popover.has_value());
}

// A completed stop: the bar refreshes and the list reloads at once, the header totals are recomputed, and only
// 300 ms after them the list reloads again and the bar is enabled; the typed text is gone.
TEST_F(TimerBarOperations, StopReloadsTwiceAndEnablesTheBarLast) {
    startRunning(90);
    // The field's own timers of the lost focus run out first, so the pause is the one wait left.
    time.advance(1);
    // The pause begins once the totals' answer has landed, as one more wait on the virtual time than there was
    // when the totals were set.
    std::optional<std::size_t> waitsAtTotals;
    QObject::connect(&provider->timeTrackerHeaderStore(), &TimeTrackerHeaderStore::changed, bar,
                     [&] { waitsAtTotals = time.pendingWaits(); });
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    EXPECT_TRUE(store().isDisabled());
    const QString pagePath = QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/%1/full")
                                 .arg(QString::fromLatin1(StandInService::userId));
    ASSERT_TRUE(settle([&] { return reloads == 1 && !service.requestsTo(pagePath).isEmpty(); }));
    ASSERT_TRUE(settle([&] { return waitsAtTotals && time.pendingWaits() > *waitsAtTotals; }));
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(store().state().isRunning());
    time.advance(0.299);
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(store().isDisabled());
    time.advance(0.001);
    ASSERT_TRUE(settle([&] { return !store().isDisabled(); }));
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(bar->description(), QString());
    EXPECT_EQ(bar->elapsedTimeText()->text(), QStringLiteral("00:00:00"));
}

// A running entry that has not begun yet is not stopped: the alert, nothing disabled, the entry runs on.
TEST_F(TimerBarOperations, StopRefusesAnEntryThatHasNotBegun) {
    startRunning(0);
    QSignalSpy disabling(&store(), &TimeTrackerRunningViewStore::isDisabledChanged);
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("This entry can't be saved"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Duration must be greater than zero seconds"));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(disabling.count(), 0);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(reloads, 0);
}

// A stop that a missing required field refuses opens the running entry in the editor, without an alert or a
// reload; the entry runs on and the bar is enabled.
TEST_F(TimerBarOperations, StopWithARequiredFieldMissingOpensTheEditor) {
    const TimeEntry started = startRunning(60, QString());
    Workspace workspace = provider->workspace();
    workspace.settings.forceDescription = true;
    provider->setWorkspace(workspace);
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(popover.has_value());
    EXPECT_EQ(popover->id(), started.id);
    EXPECT_FALSE(popover->focusProject());
    EXPECT_FALSE(popover->isNew);
    spinFor(50);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(manager->isRunning());
}

// A stop while the manager holds nothing reaches the manager, whose refusal is shown; the closing steps follow.
TEST_F(TimerBarOperations, StopWithNothingRunningShowsTheRefusalAndStillReloads) {
    bar->onStop(Mode::timer);
    ASSERT_TRUE(finished());
    EXPECT_EQ(reloads, 2);
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].message, HourvaneError(HourvaneError::Kind::noRunningTimer).message());
}

// The discard command always asks; Cancel leaves the entry running, Ok discards it with an undo offer, and the
// undo brings the entry back onto the bar.
TEST_F(TimerBarOperations, DiscardAsksAndOffersAnUndo) {
    const TimeEntry started = startRunning();
    alerts.answer = 1;
    post(NotificationName::discardTimerClicked);
    ASSERT_TRUE(settle([&] { return alerts.alerts.size() == 1; }));
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Discard time entry"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Are you sure you want to discard this time entry?"));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{QStringLiteral("Ok"), QStringLiteral("Cancel")}));
    spinFor(20);
    EXPECT_TRUE(manager->isRunning());

    alerts.answer = 0;
    bar->setDescription(QStringLiteral("typed"));
    QTest::mouseClick(bar->stateButton(Role::discard), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return alerts.alerts.size() == 2 && !manager->isRunning() && !store().isDisabled(); }));
    EXPECT_FALSE(store().state().isRunning());
    EXPECT_EQ(bar->description(), QString());
    ASSERT_TRUE(settle([&] { return !snackbars.isEmpty(); }, 0.1));
    ASSERT_TRUE(snackbars.last().button.has_value());
    snackbars.last().button->action();
    ASSERT_TRUE(settle([&] { return store().state().isRunning(); }));
    EXPECT_EQ(manager->entry()->id, started.id);
}

// One operation at a time: while a stop is under way, the start/stop command, the discard command and the new
// entry command are ignored.
TEST_F(TimerBarOperations, RequestsWhileBusyAreIgnored) {
    startRunning(90);
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(store().isDisabled());
    post(NotificationName::startTimerClicked);
    post(NotificationName::discardTimerClicked);
    post(NotificationName::newEntryClicked);
    ASSERT_TRUE(finished());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(popover.has_value());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(createdEntries().size(), 1) << "only the first start";
}

// The start/stop command decides by the manager: idle in break or manual mode it starts a regular entry from
// the typed text; while an entry runs it stops it.
TEST_F(TimerBarOperations, StartStopCommandStartsARegularEntryInEveryMode) {
    for (const Mode mode : {Mode::break_, Mode::manual}) {
        store().setState(TimeTrackerRunningState::default_(mode));
        bar->setDescription(QStringLiteral("From the menu"));
        post(NotificationName::startTimerClicked);
        ASSERT_TRUE(finished());
        ASSERT_TRUE(manager->entry());
        EXPECT_EQ(manager->entry()->type, TimeEntryType::regularEntry);
        EXPECT_EQ(manager->entry()->description, QStringLiteral("From the menu"));
        EXPECT_FALSE(popover.has_value());
        time.advance(5);
        post(NotificationName::startTimerClicked);
        ASSERT_TRUE(finished());
        EXPECT_FALSE(manager->isRunning());
        EXPECT_EQ(store().mode(), mode) << "the mode survives the start and the stop";
    }
}

// Start on launch: once per launch, only when the preference is on and nothing runs.
TEST_F(TimerBarOperations, LaunchStartsOnlyWhenAskedAndIdle) {
    AppSharedData::setShouldStartTimerOnAppStart(false);
    post(NotificationName::appDidFinishLaunching);
    spinFor(20);
    EXPECT_TRUE(createdEntries().isEmpty());
    AppSharedData::setShouldStartTimerOnAppStart(true);
    post(NotificationName::appDidFinishLaunching);
    ASSERT_TRUE(finished());
    EXPECT_EQ(createdEntries().size(), 1);
    post(NotificationName::appDidFinishLaunching);
    spinFor(20);
    EXPECT_EQ(createdEntries().size(), 1) << "an entry runs already";
    AppSharedData::setShouldStartTimerOnAppStart(false);
}

// Breaks switched off bring the idle bar from break mode back to timer mode, and a forced timer does so from
// manual mode; while an entry runs nothing changes.
TEST_F(TimerBarOperations, WorkspaceFlagsBringTheIdleBarBackToTimerMode) {
    store().setState(TimeTrackerRunningState::default_(Mode::break_));
    bar->setBreakModeEnabled(false);
    EXPECT_EQ(store().mode(), Mode::timer);
    store().setState(TimeTrackerRunningState::default_(Mode::manual));
    bar->setForceTimer(false);
    EXPECT_EQ(store().mode(), Mode::manual);
    bar->setForceTimer(true);
    EXPECT_EQ(store().mode(), Mode::timer);

    bar->setBreakModeEnabled(true);
    bar->setForceTimer(false);
    startRunning();
    store().setState(TimeTrackerRunningState::running(*store().state().item(), Mode::break_));
    bar->setBreakModeEnabled(false);
    EXPECT_EQ(store().mode(), Mode::break_);
    EXPECT_TRUE(store().state().isRunning());
}

// The main screen disables the whole bar, whatever the store says.
TEST_F(TimerBarOperations, TheScreenDisablesTheBar) {
    bar->setEnabled(false);
    EXPECT_FALSE(store().isDisabled());
    EXPECT_FALSE(bar->startStopButton()->isEnabled());
    EXPECT_FALSE(bar->descriptionField()->field()->isEnabled());
    bar->setEnabled(true);
    EXPECT_TRUE(bar->startStopButton()->isEnabled());
}

// The service takes the stop and never answers: the bar says what it waits for, and is back when the request
// gives up, with the entry stopped offline.
TEST_F(TimerBarOperations, AnUnansweredStopSaysWhatTheBarWaitsForUntilItsRequestGivesUp) {
    startRunning(90);
    setSleepScale(0.03); // the request's time-out becomes 1.8 s
    const auto scale = qScopeGuard([] { setSleepScale(1.0); });
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"),
               Answer::empty(200).delayed(600000));
    EXPECT_TRUE(bar->card()->toolTip().isEmpty());

    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(store().isDisabled());
    EXPECT_EQ(bar->card()->toolTip(), localized("Waiting for the server to answer…"));

    ASSERT_TRUE(finished());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(reachability.isServiceUnreachable());
    EXPECT_TRUE(bar->card()->toolTip().isEmpty());
}

// A start the service refuses is shown; the bar ends enabled and shows what the manager holds, nothing.
TEST_F(TimerBarOperations, FailedStartIsShownAndLeavesTheBarIdle) {
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"),
               Answer::error(400, 501, QStringLiteral("The entry could not be created")));
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(settle([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(store().state().isRunning());
    EXPECT_TRUE(bar->startStopButton()->isEnabled());
}

// A discard the service refuses is shown; the bar is enabled again but not redrawn until the next tick.
TEST_F(TimerBarOperations, FailedDiscardIsShownWithoutARefresh) {
    const TimeEntry started = startRunning();
    service.on("DELETE", QStringLiteral("/write/v1/workspaces/w1/timeEntries/") + started.id,
               Answer::error(500, 500, QStringLiteral("Try again later")));
    bar->onDiscard();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(settle([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Try again later"));
    EXPECT_TRUE(store().state().isRunning()) << "not refreshed";
    EXPECT_EQ(reloads, 0);
}

// The store outlives the bar: a bar that goes away during a stop leaves the store enabled, and nothing of the
// gone bar is called.
TEST_F(TimerBarOperations, BarGoneDuringAStopLeavesTheStoreEnabled) {
    startRunning(90);
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    ASSERT_TRUE(store().isDisabled());
    delete bar;
    bar = nullptr;
    ASSERT_TRUE(finished());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(reloads, 0);
}

// Typing in the field, the start/stop key starts the typed entry, and stops it again with the keyboard still in
// the bar; afterwards the keyboard is back in the field.
TEST_F(TimerBarOperations, TheStartStopKeyWorksFromTheField) {
    HourvaneBaseTextField *field = bar->descriptionField()->field();
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    // The key comes straight after the typing, before the field's typing pause has passed.
    QTest::keyClicks(field, QStringLiteral("By keyboard"));
    QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(manager->entry());
    EXPECT_EQ(manager->entry()->description, QStringLiteral("By keyboard"));
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(bar->isAncestorOf(focused)) << focused->metaObject()->className();
    time.advance(5);
    QTest::keyClick(focused, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(finished());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(field->hasFocus());
}

// Tab walks from the field through the project, start/stop and mode buttons in reading order, each showing a
// mark while it has the keyboard, in light and dark; Space and Return act as a click, and a click of the mouse
// leaves the keyboard in the field.
TEST_F(TimerBarOperations, TabReachesTheButtonsThatSpaceAndReturnPress) {
    HourvaneBaseTextField *field = bar->descriptionField()->field();
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    const QList<QWidget *> expected{bar->projectButton(), bar->startStopButton(), bar->stateButton(Role::manual),
                                    bar->stateButton(Role::break_), field};
    QList<QWidget *> reached;
    for (qsizetype step = 0; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, expected);

    for (const bool dark : {false, true}) {
        setDarkTheme(dark);
        for (QWidget *button : expected.first(4)) {
            field->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QImage unfocused = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_NE(button->grab().toImage(), unfocused) << button->metaObject()->className() << " dark " << dark;
        }
    }
    setDarkTheme(false);

    field->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(bar->stateButton(Role::manual), Qt::LeftButton);
    EXPECT_EQ(store().mode(), Mode::manual);
    EXPECT_TRUE(field->hasFocus());
    TimeTrackerRunningStateButton *breaks = bar->stateButton(Role::break_);
    breaks->setFocus(Qt::TabFocusReason);
    QTest::keyClick(breaks, Qt::Key_Space);
    EXPECT_EQ(store().mode(), Mode::break_);
    bar->startStopButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar->startStopButton(), Qt::Key_Return);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(manager->entry());
    EXPECT_EQ(manager->entry()->type, TimeEntryType::breakEntry);
}
