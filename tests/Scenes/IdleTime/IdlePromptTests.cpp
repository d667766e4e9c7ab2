/*
 * Drives the idle prompt against the real entry and idle managers and a scripted service: its
 * window, what it shows, its four answers and their failures. A test usually calls runEntry first,
 * since openPrompt hands the entry kept there to the idle manager. It then answers by a click or
 * through the view's state, spins until the work has ended, and compares the requests sent, the
 * entries on the service and the entry the manager holds. Tests about the content alone build an
 * IdleTimeView directly, without window or controller.
 */
#include "Scenes/IdleTime/IdlePromptTestSupport.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/PillScrollView.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QScreen>

#include <cstdlib>

namespace hv::test {
namespace {

// Keeps the order of the array, which the tag checks rely on. A value that is no array gives an
// empty list, so a missing field fails the comparison instead of stopping the test.
QStringList texts(const QJsonValue &array) {
    QStringList list;
    for (const QJsonValue &value : array.toArray()) {
        list.append(value.toString());
    }
    return list;
}

// MARK: - The window

TEST_F(IdlePromptTest, TheWindowHasNoCloseButtonAndRefusesEveryCloseButTheDismissal) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    IdleTimeWindow *window = prompt->window();
    EXPECT_EQ(window->windowTitle(), "Idle time detected");
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
        EXPECT_FALSE(flags.testFlag(button)) << button;
    }
    // Neither resized nor maximised, and in the middle of the screen with the pointer rather than at an edge.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // No screen is found when the pointer lies outside all of them, hence the assertion before the
    // geometry is read.
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    ASSERT_NE(screen, nullptr);
    // Placed before the window manager framed it: off by no more than the frame.
    const QPoint offCentre = window->frameGeometry().center() - screen->availableGeometry().center();
    // The frame geometry counts the borders and title bar, size() does not. A 400 by 300 window
    // framed to 404 by 332 may thus be off by 4 across and 32 down; without a frame it must be
    // centred exactly.
    const QSize frame = window->frameGeometry().size() - window->size();
    EXPECT_LE(std::abs(offCentre.x()), frame.width());
    EXPECT_LE(std::abs(offCentre.y()), frame.height());
    // close() returns false when the window ignores the close event; the window and its controller
    // must both outlast the attempt.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->width(), IdleTimeView::width);
    EXPECT_TRUE(isPromptOpen());

    // Nothing was corrected, so there is nothing to send and the prompt closes within this call;
    // no waiting is needed.
    view->state().keepIdleTime();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(isPromptOpen());
    // The manager has let go of the controller already, but the object itself goes by deferred
    // deletion, which is carried out here rather than left to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompt.isNull());
}

TEST_F(IdlePromptTest, ASecondIdleSpanOpensNoSecondPrompt) {
    runEntry();
    ASSERT_NE(openPrompt(), nullptr);
    const QPointer<IdleTimeMessageWindowController> first = prompt;
    // Goes to the manager directly, as openPrompt would overwrite the prompt that is compared with
    // here. The span differs in start and length, so it is not just the first one reported again.
    idleManager->showIdleWindow(running, idleStart.addSecs(60), 600);
    EXPECT_EQ(idleManager->windowController(), first.data());
    int windows = 0;
    // The manager's pointer alone would not show a second window that was opened and then
    // forgotten, so the visible ones are counted.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        windows += qobject_cast<IdleTimeWindow *>(widget) && widget->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(windows, 1);
}

// MARK: - What the prompt shows

TEST_F(IdlePromptTest, TheIdleMinutesAreTruncated) {
    // The first two lie one second below a full minute: 119 seconds are 1.98 minutes and must read
    // 1, where rounding would give 2. An hour stays 60 minutes.
    const struct {
        double seconds;
        const char *minutes;
    } cases[] = {{59, "0"}, {119, "1"}, {3600, "60"}};
    runEntry();
    for (const auto &c : cases) {
        // Built without the manager, which would open only one prompt at a time.
        IdleTimeView view(*provider, running, idleStart, c.seconds, {});
        EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("You have been idle for %1 min").arg(c.minutes));
        EXPECT_EQ(view.questionLabel()->text(),
                  QStringLiteral("What would you like to do with these %1 min?").arg(c.minutes));
    }
}

TEST_F(IdlePromptTest, RequiredFieldsHoldBackEveryAnswerButKeep) {
    enum Field { description, projects, tasks, tags };
    const struct {
        Field required;
        std::function<void(IdleTimeView &)> leaveOut;
    } cases[] = {
        {description, [](IdleTimeView &view) { view.state().setDescription(QString()); }},
        {projects, [](IdleTimeView &view) { view.state().setProject(std::nullopt); }},
        {tasks, [](IdleTimeView &view) { view.state().setTask(std::nullopt); }},
        {tags, [](IdleTimeView &view) { view.state().setTags({}); }},
    };
    runEntry();
    // Each round requires one field and empties that same field, so buttons that go disabled can
    // only be held back by it.
    for (const auto &c : cases) {
        changeSettings([&](Workspace::Settings &settings) {
            // All four flags are written in every round, which also takes back the requirement of
            // the round before.
            settings.forceDescription = c.required == description;
            settings.forceProjects = c.required == projects;
            settings.forceTasks = c.required == tasks;
            settings.forceTags = c.required == tags;
        });
        IdleTimeView view(*provider, running, idleStart, 1200, {});
        // The entry from runEntry fills all four fields, so a requirement alone holds nothing back
        // until its field is emptied.
        EXPECT_FALSE(view.state().isActionDisabled()) << c.required;
        EXPECT_EQ(view.projectRow()->isRequired(), c.required == projects);
        EXPECT_EQ(view.taskRow()->isRequired(), c.required == tasks);
        EXPECT_EQ(view.tagRow()->isRequired(), c.required == tags);
        c.leaveOut(view);
        EXPECT_TRUE(view.state().isActionDisabled()) << c.required;
        for (QPushButton *button : {view.discardButton(), view.discardAndContinueButton(), view.addButton()}) {
            EXPECT_FALSE(button->isEnabled()) << c.required << " " << button->text().toStdString();
        }
        EXPECT_TRUE(view.keepButton()->isEnabled()) << c.required;
    }
    // Blanks are a description.
    changeSettings([](Workspace::Settings &settings) {
        // The last round left tags required; that is taken back so that only the description is in
        // question.
        settings.forceDescription = true;
        settings.forceTags = false;
    });
    IdleTimeView view(*provider, running, idleStart, 1200, {});
    view.state().setDescription(QStringLiteral("  "));
    EXPECT_FALSE(view.state().isActionDisabled());
    EXPECT_TRUE(view.state().areRequiredFieldsFilled(std::nullopt));
}

TEST_F(IdlePromptTest, TheProjectWordIsCapitalisedAndTheTaskWordStandsAsItComes) {
    changeSettings([](Workspace::Settings &settings) {
        settings.projectLabel = QStringLiteral("client job");
        settings.taskLabel = QStringLiteral("work item");
    });
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    // Each word of the label gets its capital, not just the first.
    EXPECT_EQ(view->projectRow()->titleText(), QStringLiteral("Client Job"));
    ASSERT_TRUE(view->taskRow()->isVisible());
    EXPECT_EQ(view->taskRow()->titleText(), QStringLiteral("work item"));
}

TEST_F(IdlePromptTest, ChoosingAProjectClearsTheTaskAndPillsRemoveEveryTagOfTheirId) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->taskRow()->isVisible());
    ASSERT_NE(view->taskPicker(), nullptr);
    EXPECT_EQ(view->taskPicker()->selected()->id, task.id);
    EXPECT_EQ(view->pills()->pillCount(), 2);

    // The same project again: the task goes, the picker stays the project's.
    const QPointer<TaskDropdownView> picker = view->taskPicker();
    // Emitting the picker's signal stands for the user's choice, without opening the dropdown.
    emit view->projectPicker()->selectedChanged(project);
    EXPECT_FALSE(view->state().corrections().task.has_value());
    EXPECT_EQ(view->taskPicker(), picker.data());
    EXPECT_FALSE(view->taskPicker()->selected().has_value());

    emit view->projectPicker()->selectedChanged(std::nullopt);
    EXPECT_FALSE(view->taskRow()->isVisible());
    // Without a project there are no tasks to pick from: the row is hidden at once, while the
    // picker may be destroyed only after some turns of the event loop.
    EXPECT_TRUE(spinUntil([&] { return picker.isNull(); }));

    // The same tag stands twice on purpose. Removing by id turns alpha, beta, alpha into beta
    // alone; removing by position would leave beta and alpha.
    view->state().setTags({alpha, beta, alpha});
    ASSERT_EQ(view->pills()->removeButtons().size(), 3);
    QTest::mouseClick(view->pills()->removeButtons().at(0), Qt::LeftButton);
    EXPECT_EQ(view->state().corrections().tags.size(), 1);
    EXPECT_EQ(view->state().corrections().tags.at(0).id, beta.id);
    view->state().setTags({});
    EXPECT_FALSE(view->pills()->isVisible());
}

// MARK: - The answers

TEST_F(IdlePromptTest, DiscardEndsTheEntryAtTheIdleStartWithTheCorrections) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    // Typed into the field rather than set on the state, so the path from the keyboard to the
    // corrections is covered: "Homepage" becomes "Homepage v2".
    QTest::keyClicks(view->descriptionField(), " v2");
    emit view->taskPicker()->selectedChanged(otherTask);
    // The order is the reverse of the entry's own, so the check of the tag ids below also shows
    // that the chosen order is sent.
    view->state().setTags({beta, alpha});
    // Synchronisations from before the answer would count too, so only the growth from here on is
    // looked at.
    const int synchronizationsBefore = synchronizations();
    QTest::mouseClick(view->discardButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());

    ASSERT_EQ(updates().size(), 1);
    const QJsonObject update = updates().at(0);
    EXPECT_EQ(secs(update.value("end")), secs(idleStart));
    // Only the end moves to the idle start; the start has to be sent unchanged along with the
    // corrections.
    EXPECT_EQ(secs(update.value("start")), secs(running.start));
    EXPECT_EQ(update.value("description").toString(), "Homepage v2");
    EXPECT_EQ(update.value("projectId").toString(), project.id);
    EXPECT_EQ(update.value("taskId").toString(), otherTask.id);
    EXPECT_EQ(texts(update.value("tagIds")), QStringList({beta.id, alpha.id}));
    EXPECT_TRUE(creations().isEmpty());
    EXPECT_GT(synchronizations(), synchronizationsBefore);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(secs(*onService("e-running")->end), secs(idleStart));
    EXPECT_FALSE(isPromptOpen());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(IdlePromptTest, DiscardAndContinueStartsTheCorrectedEntryNow) {
    // Billable has no control used here, so the flag can reach the new entry only by being copied
    // from the running one.
    runEntry([](TimeEntry &entry) { entry.billable = true; });
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    view->state().setDescription(QStringLiteral("Homepage copy"));
    // Moves the clock on between opening and answering, so that a new entry started at the opening
    // time would fall short of the check on its start.
    time.advance(5);
    const QDateTime answered = Clock::now();
    view->state().discardIdleTime(false);
    // The old entry is running when the wait begins, so isRunning() alone would be true at once;
    // the changed id shows that the new entry has taken over.
    ASSERT_TRUE(spinUntil([&] { return manager->isRunning() && manager->entry()->id != "e-running"; }));

    EXPECT_EQ(secs(*onService("e-running")->end), secs(idleStart));
    ASSERT_EQ(creations().size(), 1);
    const QJsonObject created = creations().at(0);
    EXPECT_EQ(created.value("description").toString(), "Homepage copy");
    EXPECT_EQ(created.value("projectId").toString(), project.id);
    EXPECT_EQ(created.value("taskId").toString(), task.id);
    EXPECT_EQ(texts(created.value("tagIds")), QStringList({alpha.id, beta.id}));
    EXPECT_TRUE(created.value("billable").toBool());
    EXPECT_EQ(created.value("type").toString(), "REGULAR");
    // A running entry has no end, and the body may say so with a null or by leaving the field out.
    EXPECT_TRUE(created.value("end").isNull() || created.value("end").isUndefined());
    EXPECT_GE(secs(created.value("start")), secs(answered));
    EXPECT_EQ(manager->entry()->description, "Homepage copy");
    // The old entry has ended and the new one runs, so the service must count one running entry,
    // not two or none.
    EXPECT_EQ(runningOnService(), 1);
    EXPECT_FALSE(isPromptOpen());
}

TEST_F(IdlePromptTest, KeepSavesOnlyTheCorrectionsAndTheEntryRunsOn) {
    idleManager->setEnabled(true);
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    // Detection rests while the prompt is up.
    idleManager->stopMonitoring();
    view->state().setDescription(QString());
    // The emptied description is a correction, so this keep has an update to send and the prompt
    // stays open until it is answered.
    view->state().keepIdleTime();
    ASSERT_TRUE(spinUntil([&] { return !isPromptOpen(); }));

    ASSERT_EQ(updates().size(), 1);
    const QJsonObject update = updates().at(0);
    // Emptied, not taken away.
    EXPECT_EQ(update.value("description"), QJsonValue(QString()));
    EXPECT_TRUE(update.value("end").isNull() || update.value("end").isUndefined());
    EXPECT_EQ(secs(update.value("start")), secs(running.start));
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(manager->entry()->id, "e-running");
    // Tells an empty description from a missing one: the missing one would read "none" here.
    EXPECT_EQ(manager->entry()->description.value_or("none"), "");
    EXPECT_FALSE(onService("e-running")->end.has_value());
    // Monitoring was stopped above, so a running timer and installed monitors show that the answer
    // itself set detection going again.
    EXPECT_TRUE(idleManager->isTimerRunning());
    EXPECT_TRUE(idleManager->areEventMonitorsInstalled());
}

TEST_F(IdlePromptTest, KeepWithoutChangesSendsNothing) {
    const struct {
        const char *name;
        std::function<void(TimeEntry &)> entry;
        std::function<void(IdleTimeView &)> edit;
        bool changed;
    } cases[] = {
        {"untouched", {}, {}, false},
        {"no description left empty", [](TimeEntry &entry) { entry.description.reset(); }, {}, false},
        {"empty description left empty", [](TimeEntry &entry) { entry.description = QString(); }, {}, false},
        {"description emptied", {}, [](IdleTimeView &view) { view.state().setDescription(QString()); }, true},
        {"tags in another order",
         {},
         [this](IdleTimeView &view) {
             // The same two tags, swapped: the comparison goes by order, so this counts as a
             // change.
             view.state().setTags({beta, alpha});
         },
         true},
        {"another task", {}, [this](IdleTimeView &view) { view.state().setTask(otherTask); }, true},
        {"project chosen again", {}, [this](IdleTimeView &view) { view.state().setProject(project); }, true},
    };
    for (const auto &c : cases) {
        runEntry(c.entry);
        // Made after runEntry, which has just replaced the entry in running with this row's
        // variant.
        IdleTimeView view(*provider, running, idleStart, 1200, {});
        // Rows without an edit hold an empty function, and calling one would throw.
        if (c.edit) {
            c.edit(view);
        }
        // An entry without a description shows an empty field, and leaving it so is no change;
        // emptying "Homepage" is one. Choosing the project the entry already has counts as well.
        EXPECT_EQ(view.state().hasChanges(), c.changed) << c.name;
    }

    idleManager->setEnabled(true);
    // The missing description is the case most easily taken for a change, as the field gives back
    // an empty text, so it is the one carried through to the service.
    runEntry([](TimeEntry &entry) { entry.description.reset(); });
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    idleManager->stopMonitoring();
    // Drops the requests of the set-up, so that the counts below can be compared with zero.
    service.clearRequests();
    view->state().keepIdleTime();
    EXPECT_FALSE(isPromptOpen());
    // The view can still be asked after the prompt has closed, because the controller's deferred
    // deletion waits for the event loop, which has not run since.
    EXPECT_FALSE(view->state().isLoading());
    EXPECT_TRUE(idleManager->isTimerRunning());
    // Gives a request sent by mistake the time to arrive before its absence is checked.
    spinFor(50);
    EXPECT_TRUE(updates().isEmpty());
    EXPECT_EQ(synchronizations(), 0);
}

TEST_F(IdlePromptTest, AddRecordsTheIdleSpanAsAFinishedEntryAndNothingRunsAfterwards) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    // Taken just before the answer, as the idle entry has to end at the moment of answering.
    const QDateTime answered = Clock::now();
    // A synchronisation that fails leaves what the start made held; no finished entry may stay the running one.
    service.on("GET", "/api/v1/workspaces/w1/timeEntries/user/user-1/full",
               Answer::error(500, 500, QStringLiteral("Unavailable")));
    view->state().addIdleTimeAsNewEntry();
    ASSERT_TRUE(spinUntil([&] { return !isPromptOpen(); }));

    EXPECT_EQ(secs(*onService("e-running")->end), secs(idleStart));
    ASSERT_EQ(creations().size(), 1);
    const QJsonObject idleEntry = creations().at(0);
    // The idle entry has a description of its own, while project, task and tags are taken over
    // from the running entry.
    EXPECT_EQ(idleEntry.value("description").toString(), "Inactive time");
    EXPECT_EQ(secs(idleEntry.value("start")), secs(idleStart));
    EXPECT_EQ(secs(idleEntry.value("end")), secs(answered));
    EXPECT_EQ(idleEntry.value("projectId").toString(), project.id);
    EXPECT_EQ(idleEntry.value("taskId").toString(), task.id);
    EXPECT_EQ(texts(idleEntry.value("tagIds")), QStringList({alpha.id, beta.id}));
    // The synchronisation was refused, yet the request is recorded, which shows that it was tried.
    EXPECT_GT(synchronizations(), 0);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(runningOnService(), 0);
}

TEST_F(IdlePromptTest, AddWhileOnlineWithAWorkingSynchronisationLeavesNothingRunning) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    // The counterpart of the test before: no refusal is scripted, so the synchronisation goes
    // through and must not bring back a running entry either.
    view->state().addIdleTimeAsNewEntry();
    ASSERT_TRUE(spinUntil([&] { return !isPromptOpen(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(creations().size(), 1);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(IdlePromptTest, AddOfflineStoresBothChangesAndRefreshesBeforeClosing) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    // The connection goes only after the prompt is open, so the entry is on the service as a
    // running one and both changes have to be kept locally.
    setReachable(false);
    service.clearRequests();
    // Stays without a value if no refresh is announced. The check below thus tells three outcomes
    // apart: none announced, announced after closing (false) and announced while still open
    // (true).
    std::optional<bool> openAtRefresh;
    QObject probe;
    NotificationCenter::defaultCenter().addObserver(&probe, NotificationName::refreshUI,
                                                    [&](const Notification &) { openAtRefresh = isPromptOpen(); });
    view->state().addIdleTimeAsNewEntry();
    ASSERT_TRUE(spinUntil([&] { return !isPromptOpen(); }));

    EXPECT_EQ(openAtRefresh, std::optional(true));
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(updates().isEmpty());
    EXPECT_TRUE(creations().isEmpty());
    EXPECT_EQ(synchronizations(), 0);
    // Maps the id of each marked stored entry to the change that is still to be sent for it.
    const QMap<QString, QString> marks = storedMarks();
    EXPECT_EQ(marks.value("e-running"), "UPDATE");
    EXPECT_EQ(secs(*storedEntry("e-running")->end), secs(idleStart));
    QStringList created;
    // The new entry's id is not known in advance, so it is found by its mark; there must be
    // exactly one.
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        if (it.value() == "CREATE") {
            created.append(it.key());
        }
    }
    ASSERT_EQ(created.size(), 1);
    const std::optional<TimeEntry> idleEntry = storedEntry(created.at(0));
    ASSERT_TRUE(idleEntry.has_value());
    EXPECT_EQ(idleEntry->description, "Inactive time");
    EXPECT_EQ(secs(idleEntry->start), secs(idleStart));
    EXPECT_TRUE(idleEntry->end.has_value());
}

// MARK: - Failures

TEST_F(IdlePromptTest, AFailedUpdateLeavesThePromptTheEntryAndTheRunningStateAsTheyWere) {
    enum Answer { discard, discardAndContinue, keep, add };
    // All four answers begin with the update of the running entry, so the one scripted refusal
    // stops each of them at its first step.
    for (const Answer answer : {discard, discardAndContinue, keep, add}) {
        runEntry();
        IdleTimeView *view = openPrompt();
        ASSERT_NE(view, nullptr);
        // Keep sends an update only if something was corrected; without this line its round would
        // close the prompt and never meet the refusal.
        view->state().setDescription(QStringLiteral("Corrected"));
        service.on("PUT", "/write/v1/workspaces/w1/timeEntries/e-running/full",
                   test::Answer::error(400, 501, QStringLiteral("The entry cannot be changed")));
        // Alerts pile up across the rounds, and the wait below would be over at once with one from
        // the round before.
        alerts.alerts.clear();
        switch (answer) {
        case discard:
            view->state().discardIdleTime(true);
            break;
        case discardAndContinue:
            view->state().discardIdleTime(false);
            break;
        case keep:
            view->state().keepIdleTime();
            break;
        case add:
            view->state().addIdleTimeAsNewEntry();
            break;
        }
        ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); })) << answer;
        EXPECT_TRUE(isPromptOpen()) << answer;
        EXPECT_FALSE(view->state().isLoading()) << answer;
        EXPECT_FALSE(view->loader()->isLoading()) << answer;
        EXPECT_TRUE(view->discardButton()->isEnabled()) << answer;
        EXPECT_TRUE(view->keepButton()->isEnabled()) << answer;
        // What the user entered must survive the failure, so that the answer can be tried again
        // without typing it anew.
        EXPECT_EQ(view->state().corrections().description, "Corrected") << answer;
        EXPECT_EQ(alerts.alerts.at(0).message, "The entry cannot be changed") << answer;
        // The client still holds, ticking, the entry that still runs on the service.
        ASSERT_TRUE(manager->isRunning()) << answer;
        EXPECT_EQ(manager->entry()->id, "e-running") << answer;
        // The correction lives in the prompt only; the held entry takes it over once the service
        // has accepted it.
        EXPECT_EQ(manager->entry()->description, "Homepage") << answer;
        EXPECT_TRUE(manager->isTicking()) << answer;
        EXPECT_FALSE(onService("e-running")->end.has_value()) << answer;
        EXPECT_TRUE(creations().isEmpty()) << answer;
        service.remove("PUT", "/write/v1/workspaces/w1/timeEntries/e-running/full");
        // The manager opens no second prompt while it holds one, so the next round needs this one
        // deleted and forgotten.
        delete prompt.data();
        idleManager->clearWindowController();
        // The next runEntry adds an entry with the same id, so the old one has to go first.
        service.model().timeEntries.entries.clear();
    }
}

// The entry has ended on the service when the creation that follows is refused: the refusal is said, and the
// prompt, where it is still open, takes answers again.
TEST_F(IdlePromptTest, ARefusedCreationAfterTheEndIsSaidAndNothingStaysLoading) {
    for (const bool continuing : {true, false}) {
        SCOPED_TRACE(continuing ? "discard and continue" : "add");
        runEntry();
        IdleTimeView *view = openPrompt();
        ASSERT_NE(view, nullptr);
        // Only the creation is refused. The update before it succeeds, so the entry is ended by
        // the time the refusal arrives.
        service.on("POST", "/write/v1/workspaces/w1/timeEntries/full",
                   test::Answer::error(400, 501, QStringLiteral("The entry cannot be created")));
        alerts.alerts.clear();
        // Continuing closes the prompt and may take the view along, so the view is watched instead
        // of being used through the bare pointer afterwards.
        const QPointer<IdleTimeView> watched(view);
        if (continuing) {
            view->state().discardIdleTime(false);
        } else {
            view->state().addIdleTimeAsNewEntry();
        }
        ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }));
        // One failure is to be told once, even though two requests make up the answer.
        EXPECT_EQ(alerts.alerts.size(), 1);
        EXPECT_TRUE(onService("e-running")->end.has_value());
        EXPECT_EQ(runningOnService(), 0);
        // Continuing closes the prompt before it starts the entry; adding keeps it open until the entry is in.
        EXPECT_EQ(isPromptOpen(), !continuing);
        if (watched) {
            EXPECT_FALSE(watched->state().isLoading());
            EXPECT_TRUE(watched->keepButton()->isEnabled());
        }
        service.remove("POST", "/write/v1/workspaces/w1/timeEntries/full");
        delete prompt.data();
        idleManager->clearWindowController();
        service.model().timeEntries.entries.clear();
    }
}

// The prompt asks about its entry's idle span. Stopped on another device (the session learns it at its next
// synchronisation), the entry no longer runs and the prompt closes by itself; discarded there before the session
// heard of it, an answer finds it gone from the service and closes the prompt, without "Time entry not found".
TEST_F(IdlePromptTest, ThePromptClosesWhenItsEntryIsGone) {
    runEntry();
    ASSERT_NE(openPrompt(), nullptr);
    // Changes the service's records directly, so the session knows nothing of it until it
    // synchronises.
    for (StoredTimeEntry &stored : service.model().timeEntries.entries) {
        stored.end = Clock::now();
    }
    await(provider->synchronize());
    // Waits for both the manager to let go of the controller and the controller itself to be
    // deleted, as the second can come later than the first.
    EXPECT_TRUE(spinUntil([&] { return !isPromptOpen() && !prompt; })) << "stopped elsewhere";
    EXPECT_FALSE(manager->isRunning());

    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "discard");
        service.model().timeEntries.entries.clear();
        runEntry();
        IdleTimeView *view = openPrompt();
        ASSERT_NE(view, nullptr);
        // The entry vanishes after the prompt has opened, so the session still holds it as running
        // when the answer is given.
        service.model().timeEntries.entries.clear();
        alerts.alerts.clear();
        // Gives keep something to send; an unchanged keep would close without asking the service
        // and prove nothing about the missing entry.
        view->state().setDescription(QStringLiteral("Corrected"));
        if (keep) {
            view->state().keepIdleTime();
        } else {
            view->state().discardIdleTime(true);
        }
        EXPECT_TRUE(spinUntil([&] { return !isPromptOpen() && !prompt; })) << "discarded elsewhere";
        EXPECT_TRUE(alerts.alerts.isEmpty());
        EXPECT_FALSE(manager->isRunning());
    }
}

TEST_F(IdlePromptTest, AFailedKeepIsLogged) {
    // Pending log work has to be finished before the lines are read, or the newest one might not
    // be among them yet.
    const auto failureLines = [] {
        Logger::waitForPendingWork();
        return Logger::logLines().filter(QStringLiteral("]: Error: Updating entry failed"));
    };
    // Earlier tests may have logged the same failure, so the lines are counted before and after
    // and one more is expected.
    const qsizetype before = failureLines().size();
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    view->state().setDescription(QStringLiteral("Corrected"));
    service.on("PUT", "/write/v1/workspaces/w1/timeEntries/e-running/full",
               Answer::error(400, 501, QStringLiteral("The entry cannot be changed")));
    view->state().keepIdleTime();
    // The alert marks the point at which the refusal has come back and been handled; the log is
    // read only after that.
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }));
    const QStringList lines = failureLines();
    ASSERT_EQ(lines.size(), before + 1);
    // The line has to name the method the failure comes from, not just the failure.
    EXPECT_TRUE(lines.last().contains(QStringLiteral("] IdleTimeState.keepIdleTime["))) << lines.last().toStdString();
}

} // namespace
} // namespace hv::test
