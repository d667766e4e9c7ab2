#include "MainScreenTestSupport.h"

#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QTimeZone>
#include <QUrlQuery>

namespace hv::test {
namespace {

using Store = TimeTrackerStore;

// Adds nothing to the shared fixture. Its tests start with an unloaded list and call the reload
// themselves when they need one.
class MainScreenState : public MainScreenTest {};

// Three entries are already stored, so the empty list shows that the screen reads nothing before
// it is asked to reload.
TEST_F(MainScreenState, AFreshScreenIsEmptyAndTouchesNothing) {
    storeEntries(3);
    EXPECT_EQ(screen->page(), 1);
    EXPECT_TRUE(screen->periods().isEmpty());
    EXPECT_FALSE(screen->unsynchronized());
    EXPECT_FALSE(screen->popoverEntryItem() || screen->popoverRunningEntryItem() || screen->splitEntry());
    EXPECT_FALSE(screen->isLoading() || screen->isCompact() || screen->shouldLoadMore());
    // Lets queued work run first, so that a request sent late from the event loop would be seen as
    // well.
    spinFor(30);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(MainScreenState, AReloadListsTheStoredPageAndOffersMoreFromFiftyOn) {
    // The two counts lie on either side of the page size: 49 entries leave the first page short
    // and offer nothing more, while 50 fill it and offer more although no 51st entry is stored.
    for (const int stored : {49, 50}) {
        // Without this the second pass would start with the first pass's 49 entries still in the
        // store.
        localStore().deleteAllTimeEntries();
        storeEntries(stored);
        screen->reloadEntries();
        EXPECT_EQ(listedCount(), stored);
        EXPECT_EQ(screen->shouldLoadMore(), stored >= 50) << stored;
    }
}

// The reload's workspace refresh holds no session: once the screen and the session's owner let go, the provider
// goes, while the refresh still waits for its answer.
TEST_F(MainScreenState, ARefreshStillWaitingKeepsNoSessionAlive) {
    const QString workspacePath = QStringLiteral("/api/v1/workspaces/w1");
    // The minute's delay far outlasts the test, so the request is still unanswered when the owners
    // let go below.
    service.on("GET", workspacePath, Answer::error(500, 500, QStringLiteral("Unavailable")).delayed(60000));
    screen->reloadEntries();
    // The refresh has to be under way before anything is released; otherwise the test would say
    // nothing about a waiting request.
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(workspacePath).isEmpty(); }));

    // A weak pointer does not count as an owner, so it can watch the provider without keeping it
    // alive. Any strong reference left after the two resets would make expired() false.
    const std::weak_ptr<DataProvider> session = shared;
    screen.reset();
    shared.reset();
    EXPECT_TRUE(session.expired());
}

TEST_F(MainScreenState, AReloadLeavesOutDeletedEntriesAndShowsTheUnsynchronisedOnesApart) {
    storeEntries(2);
    // This entry is in the local store but marked as deleted, so the reload has to pass over it by
    // its status.
    localStore().add(finished(QStringLiteral("gone"), 5), OfflineStatus::delete_);
    localStore().add(finished(QStringLiteral("new:1"), 6), OfflineStatus::create);
    screen->reloadEntries();
    ASSERT_TRUE(screen->unsynchronized());
    EXPECT_TRUE(idsOf(screen->unsynchronized()->entries()).contains(QStringLiteral("new:1")));
    QStringList listed;
    for (const auto &period : screen->periods()) {
        listed += idsOf(period.entries());
    }
    // The comparison covers the whole list in its order, so it also proves that neither the
    // deleted entry nor the unsynchronised one slipped into the periods.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("e0"), QStringLiteral("e1")}));
    EXPECT_FALSE(screen->isSynchronised(QStringLiteral("new:1")));
    EXPECT_TRUE(screen->isSynchronised(QStringLiteral("e0")));
}

TEST_F(MainScreenState, TheResynchroniseTriggerGoesBackToTheFirstPageWithEveryGroupCollapsed) {
    // 120 entries make two full pages and one of 20, so loading more twice takes the page from 1
    // to 3.
    storeEntries(120, true);
    screen->reloadEntries();
    for (int i = 0; i < 2; ++i) {
        screen->loadMoreAction();
        settle();
    }
    ASSERT_EQ(screen->page(), 3);
    // A plain reload keeps the depth already reached: it lists the entries of all three pages, not
    // just the first 50.
    screen->reloadEntries();
    EXPECT_EQ(listedCount(), 120);
    EXPECT_TRUE(screen->shouldLoadMore());
    // Something has to be expanded beforehand, or the empty set after the trigger would prove
    // nothing.
    screen->toggleGroupExpansion(screen->periods().first().days.first().groups.first());
    ASSERT_FALSE(screen->expandedGroups().isEmpty());

    screen->reloadFromFirstPage();
    EXPECT_EQ(screen->page(), 1);
    EXPECT_TRUE(screen->expandedGroups().isEmpty());
    EXPECT_EQ(listedCount(), 50);
}

TEST_F(MainScreenState, LoadingMoreMergesTheNextPageAndRaisesThePageOnlyWhenItArrived) {
    // 75 entries are one full page and a second one of 25, so a single successful load reaches the
    // end.
    storeEntries(75, true);
    screen->reloadEntries();
    // The reload's refresh of the totals asks for page 1 first.
    ASSERT_TRUE(spinUntil([&] { return !service.requestsTo(pagePath()).isEmpty(); }));
    // Gives the reload's own request time to finish before the record is cleared. It uses the same
    // path, so it would otherwise be counted with the one request expected below.
    spinFor(50);
    service.clearRequests();
    service.on("GET", pagePath(), Answer::error(500, 500, QStringLiteral("Unavailable")));
    screen->loadMoreAction();
    // A second activation while the page loads is refused: the same page is never asked for twice.
    screen->loadMoreAction();
    settle();
    EXPECT_EQ(service.requestsTo(pagePath()).size(), 1);
    // A failed page leaves the number and the list as they were, so the next try asks for the same
    // page again, and the user sees no alert.
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(listedCount(), 50);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    service.remove("GET", pagePath());
    screen->loadMoreAction();
    settle();
    EXPECT_EQ(screen->page(), 2);
    EXPECT_EQ(listedCount(), 75);
    // The second page brought 25 entries, fewer than the 50 of a full one, so nothing more is
    // offered.
    EXPECT_FALSE(screen->shouldLoadMore());
}

TEST_F(MainScreenState, AnEndedSignInWhileLoadingMoreIsLoggedAndShown) {
    storeEntries(50, true);
    screen->reloadEntries();
    // Unlike the plain 500 in the test before, this answer says that the sign-in itself has ended.
    service.on("GET", pagePath(), Answer::error(400, 40110, QStringLiteral("Session revoked")));
    screen->loadMoreAction();
    settle();
    spinFor(50);
    // Expects exactly one matching line in the log, so a failure that is logged twice would fail
    // here too.
    EXPECT_TRUE(Logger::logLines().filter(QStringLiteral("TimeTrackerView: get more")).size() == 1);
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(listedCount(), 50);
}

TEST_F(MainScreenState, ContinuingTheLatestPicksTheStoredEntryElseTheTopPeriodsNewest) {
    const QString stopwatch = QStringLiteral("/write/v1/workspaces/w1/stopwatch");
    screen->continueLatestEntry();
    settle();
    EXPECT_TRUE(service.requestsTo(stopwatch).isEmpty()) << "nothing to continue";

    const QList<TimeEntry> stored = storeEntries(3, true);
    // While the timer bar is disabled the call must do nothing, even though there are now entries
    // to continue.
    screen->timerBarStore().setDisabled(true);
    screen->continueLatestEntry();
    spinFor(50);
    EXPECT_TRUE(service.requestsTo(stopwatch).isEmpty()) << "the timer bar is busy";
    screen->timerBarStore().setDisabled(false);

    screen->continueLatestEntry();
    settle();
    const auto sent = service.requestsTo(stopwatch);
    ASSERT_EQ(sent.size(), 1);
    // The request names the entry to continue by its id. The test has not reloaded the list since
    // storing the entries, so the choice comes from the local store.
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(sent.first().query)).queryItemValue(QStringLiteral("timeEntryId")),
              stored.first().id);
    ASSERT_TRUE(manager().entry());
    EXPECT_TRUE(manager().entry()->isRunning());
    // The list is reloaded before the header totals of page 1 are asked for.
    EXPECT_FALSE(screen->periods().isEmpty());
    EXPECT_FALSE(service.requestsTo(pagePath()).isEmpty());
}

// Calls the two static helpers directly. An entry is refused either for its type or for its
// description: "Pomodoro break" fails although it is a regular entry, "Coffee" fails only because
// its type is a break, and a missing description is accepted.
TEST_F(MainScreenState, ThePomodoroContinueSkipsBreaks) {
    struct Case {
        const char *description;
        TimeEntryType type;
        bool accepted;
    } cases[] = {{"Pomodoro break", TimeEntryType::regularEntry, false},
                 {"Coffee", TimeEntryType::breakEntry, false},
                 {nullptr, TimeEntryType::regularEntry, true},
                 {"Work", TimeEntryType::regularEntry, true}};
    for (const Case &c : cases) {
        TimeEntry entry = finished(QStringLiteral("x"), 1);
        // The case names the text's key, so it goes through the localization to match what an
        // entry would carry in the current language.
        entry.description = c.description ? std::optional(localized(c.description)) : std::nullopt;
        entry.type = c.type;
        EXPECT_EQ(Store::isNotPomodoroBreak(entry), c.accepted) << (c.description ? c.description : "none");
    }
    const TimeEntry early = finished(QStringLiteral("a"), 5);
    TimeEntry later = finished(QStringLiteral("b"), 9);
    // Start and end are set to disagree: the later entry starts 60 seconds after the other but
    // ends before it. Only an order by start puts it first, and the swapped call checks that the
    // comparison is not true both ways.
    later.start = early.start.addSecs(60);
    later.end = early.start.addSecs(120); // ends before the other, starts after it
    EXPECT_TRUE(Store::newestStartFirst(later, early));
    EXPECT_FALSE(Store::newestStartFirst(early, later));
}

TEST_F(MainScreenState, AContinueRefusedForTheRunningEntrysMissingFieldsSaysSoAndFreesTheBar) {
    Workspace workspace = shared->workspace();
    // With this rule on, the running entry cannot be ended while its description is empty, and
    // continuing another entry would have to end it.
    workspace.settings.forceDescription = true;
    shared->setWorkspace(workspace);
    TimeEntry running = finished(QStringLiteral("r"), 1, QString());
    // An entry without an end counts as running.
    running.end.reset();
    manager().setRunning(running);
    screen->continueEntry(finished(QStringLiteral("e"), 2));
    settle();
    EXPECT_EQ(alertTitles(), QStringList{localized("Your timer is currently running")});
    EXPECT_EQ(manager().entry()->id, QStringLiteral("r"));
    EXPECT_TRUE(screen->periods().isEmpty()) << "not reloaded";
}

// Goes through three attempts with the same entry: refused by the required project before anything
// is sent, accepted, and failed by the service.
TEST_F(MainScreenState, DuplicateChecksRequiredFieldsThenReloadsOnSuccessAndOnFailure) {
    const QString duplicatePath =
        QStringLiteral("/write/v1/workspaces/w1/user/%1/time-entries/e0/duplicate").arg(StandInService::userId);
    const TimeEntry source = storeEntries(1, true).first();
    Workspace workspace = shared->workspace();
    workspace.settings.forceProjects = true;
    shared->setWorkspace(workspace);
    screen->duplicateEntry(source);
    spinFor(50);
    // A fatal check, because the next line reads the first alert and needs the list to hold one.
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().title, QString());
    EXPECT_TRUE(service.requestsTo(duplicatePath).isEmpty());
    EXPECT_FALSE(screen->isLoading());

    workspace.settings.forceProjects = false;
    shared->setWorkspace(workspace);
    screen->duplicateEntry(source);
    settle();
    EXPECT_EQ(service.requestsTo(duplicatePath).size(), 1);
    EXPECT_EQ(listedCount(), 2);

    // Stored but not yet listed. The failed duplicate adds no entry itself, so the count can rise
    // from 2 to 3 only through a reload.
    localStore().add(finished(QStringLiteral("later"), 3));
    service.on("POST", duplicatePath, Answer::error(500, 500, QStringLiteral("Unavailable")));
    screen->duplicateEntry(source);
    settle();
    EXPECT_EQ(listedCount(), 3) << "a failed duplicate still reloads";
    // One alert comes from the missing project and one from the failed request; the successful
    // duplicate in between added none.
    EXPECT_EQ(alerts.alerts.size(), 2);
}

// Three similar entries of one day make one group, keyed by the newest.
class MainScreenDeletion : public MainScreenTest {
protected:
    // Stores the group locally and on the service, loads it and leaves it expanded under the id
    // g1. The fatal checks stop a test early if the three entries did not form a single group.
    void SetUp() override {
        MainScreenTest::SetUp();
        // Noon local time keeps the entries on one local day, since the earliest starts only two
        // hours before it.
        const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
        for (const char *id : {"g1", "g2", "g3"}) {
            // Turns the digit of the id into an offset: g1 gives 0, g2 gives 1 and g3 gives 2.
            // They start at 12:00, 11:00 and 10:00 and last 600 seconds each, so g1 is the newest.
            const int index = id[1] - '1';
            group.append(entry(QString::fromLatin1(id), noon.addSecs(-index * 3600), noon.addSecs(-index * 3600 + 600),
                               QStringLiteral("Same")));
            addServiceEntry(group.last());
        }
        localStore().add(group);
        screen->reloadEntries();
        const auto &groups = screen->periods().first().days.first().groups;
        ASSERT_EQ(groups.size(), 1);
        ASSERT_EQ(groups.first().entries.size(), 3);
        screen->toggleGroupExpansion(groups.first());
    }

    // Newest first, so index 0 is g1. The copy does not change when the screen deletes entries,
    // which lets a test put them back from it.
    QList<TimeEntry> group;
};

// Deleting g2 leaves the key at g1, deleting g1 hands the expansion on to g2, and deleting all
// three leaves nothing expanded.
TEST_F(MainScreenDeletion, TheExpandedGroupFollowsItsFirstEntry) {
    struct Case {
        QList<int> deleted;
        QSet<QString> expanded;
    } cases[] = {{{1}, {QStringLiteral("g1")}}, {{0}, {QStringLiteral("g2")}}, {{0, 1, 2}, {}}};
    for (const Case &c : cases) {
        screen->reloadEntries();
        // The toggle would collapse a group that is already open. The first pass finds it open
        // from the set-up, while later passes find it collapsed by the return to the first page.
        if (screen->expandedGroups().isEmpty()) {
            screen->toggleGroupExpansion(screen->periods().first().days.first().groups.first());
        }
        QList<TimeEntry> doomed;
        for (int index : c.deleted) {
            doomed.append(group[index]);
        }
        screen->deleteEntries(doomed);
        settle();
        EXPECT_EQ(screen->expandedGroups(), c.expanded) << c.deleted.size() << " first " << c.deleted.first();
        // Put the entries back for the next case.
        localStore().add(group);
        for (const TimeEntry &entry : group) {
            addServiceEntry(entry);
        }
        screen->reloadFromFirstPage();
    }
}

TEST_F(MainScreenDeletion, AGroupOfTwoLeftWithOneIsNoGroupAnyMore) {
    // Two entries are still a group, so the expansion stays. Only the second deletion, which
    // leaves g1 alone, has to drop it.
    screen->deleteEntries({group[2]});
    settle();
    ASSERT_EQ(screen->expandedGroups(), QSet<QString>{QStringLiteral("g1")});
    screen->deleteEntries({group[1]});
    settle();
    EXPECT_TRUE(screen->expandedGroups().isEmpty());
    EXPECT_EQ(listedCount(), 1);
}

TEST_F(MainScreenDeletion, AFailedDeletionShowsTheErrorAndChangesNothing) {
    service.on("DELETE", QStringLiteral("/write/v1/workspaces/w1/timeEntries/g1"),
               Answer::error(400, 1003, QStringLiteral("Time entry is locked")));
    // Stored after the last reload, so it would turn up in the list if the failed deletion
    // reloaded.
    localStore().add(finished(QStringLiteral("unseen"), 30));
    screen->deleteEntries({group[0]});
    settle();
    EXPECT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(listedCount(), 3) << "not reloaded";
    EXPECT_EQ(screen->expandedGroups(), QSet<QString>{QStringLiteral("g1")});
}

TEST_F(MainScreenDeletion, ConfirmationsAskFirstAndDeleteWhatTheyNamed) {
    // The alerts are answered with the button of this title, so it has to be set before the
    // confirmation is asked.
    alerts.answer = localized("Cancel");
    screen->confirmDeleteGroup(screen->periods().first().days.first().groups.first(), group[0]);
    // Gives the alert and its answer time to run before waiting for any work that the answer
    // starts.
    spinFor(50);
    settle();
    ASSERT_EQ(alertTitles(), QStringList{localized("Delete time entries")});
    EXPECT_EQ(listedCount(), 3);

    alerts.answer = localized("Ok");
    screen->confirmDeleteEntry(group[1]);
    spinFor(50);
    settle();
    EXPECT_EQ(alerts.alerts.last().message, localized("Are you sure you want to delete this time entry?"));
    EXPECT_EQ(idsOf(screen->periods().first().entries()), (QStringList{QStringLiteral("g1"), QStringLiteral("g3")}));

    // By now the group consists of g1 and g3, and confirming removes both, although only g1 is
    // passed along with the group.
    screen->confirmDeleteGroup(screen->periods().first().days.first().groups.first(), group[0]);
    spinFor(50);
    settle();
    EXPECT_TRUE(screen->periods().isEmpty()) << "the whole group, also its entries not shown";
}

TEST_F(MainScreenDeletion, UndoReloadsTheList) {
    screen->deleteEntries({group[0]});
    settle();
    // Makes sure the deletion has reached the list, so that the 3 awaited below can come only from
    // the undo.
    ASSERT_EQ(listedCount(), 2);
    ASSERT_TRUE(spinUntil([&] { return !snackbars.isEmpty(); }));
    // Runs the button's action directly, as no snackbar is drawn here.
    snackbars.first().button->action();
    ASSERT_TRUE(spinUntil([&] { return listedCount() == 3; }));
}

// The day's total follows every change the list shows, whichever way the change came: a manual entry saved in the
// editor, the undo of a deletion, an entry the tracker window made (its refresh notice reloads the list).
TEST_F(MainScreenDeletion, TheDayTotalFollowsEveryChangeTheListShows) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The fallback of -1 keeps a day that has no total yet apart from one whose total is zero.
    const auto dayTotal = [&] { return screen->headerStore().dayDurationMap().value(today, -1); };
    // Three entries of 600 seconds make 1800.
    ASSERT_TRUE(spinUntil([&] { return dayTotal() == 1800; }));
    const QDateTime morning = QDateTime(QDate::currentDate(), QTime(7, 0)).toUTC();

    const TimeEntry manual = entry(QStringLiteral("m1"), morning, morning.addSecs(5400), QStringLiteral("Manual"));
    // The entry goes to both places because the list is read from the local store, while the
    // totals are asked from the service.
    addServiceEntry(manual);
    localStore().add(manual);
    screen->onEditorSave(manual, TimeTrackerViewItems::PopoverEntryItem(manual, false, true));
    // The manual entry adds 5400 seconds to the 1800. Deleting g1 then takes off 600 and leaves
    // 6600, and the undo returns to 7200.
    EXPECT_TRUE(spinUntil([&] { return dayTotal() == 7200; })) << "after the manual entry: " << dayTotal();

    screen->deleteEntries({group[0]});
    settle();
    EXPECT_TRUE(spinUntil([&] { return dayTotal() == 6600; })) << "after the deletion: " << dayTotal();
    ASSERT_TRUE(spinUntil([&] { return !snackbars.isEmpty(); }));
    snackbars.first().button->action();
    EXPECT_TRUE(spinUntil([&] { return dayTotal() == 7200; })) << "after its undo: " << dayTotal();

    const TimeEntry tracked = entry(QStringLiteral("t1"), morning.addSecs(-3600), morning, QStringLiteral("Tracked"));
    addServiceEntry(tracked);
    localStore().add(tracked);
    screen->reloadEntries();
    // The tracked hour adds 3600 to the 7200.
    EXPECT_TRUE(spinUntil([&] { return dayTotal() == 10800; })) << "after the tracked entry: " << dayTotal();
}

TEST_F(MainScreenDeletion, TheEditorDiscardsTheRunningEntryAndDeletesOthersWithoutAsking) {
    TimeEntry running = finished(QStringLiteral("run"), 1);
    running.end.reset();
    addServiceEntry(running);
    localStore().add(running);
    manager().setRunning(running);
    screen->setPopoverRunningEntryItem(TimeTrackerViewItems::PopoverEntryItem(running));
    // For the running entry the editor's delete is a discard through the timer bar, which stays
    // disabled meanwhile, and its popover closes at once without waiting for the answer.
    screen->onEditorDelete(TimeTrackerViewItems::PopoverEntryItem(running));
    EXPECT_TRUE(screen->timerBarStore().isDisabled());
    EXPECT_FALSE(screen->isLoading()) << "a discard is no deletion of the list";
    EXPECT_FALSE(screen->popoverRunningEntryItem());
    settle();
    EXPECT_FALSE(manager().entry());
    EXPECT_EQ(service.requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/run")).size(), 1);

    // A finished entry is deleted at once, without a confirmation.
    screen->onEditorDelete(TimeTrackerViewItems::PopoverEntryItem(group[0]));
    EXPECT_TRUE(screen->isLoading());
    settle();
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(listedCount(), 2);
}

TEST_F(MainScreenDeletion, ThePageOfAnEntryCountsFiftyToAPage) {
    // With the three of the group this makes 63 entries, so the second page has to be loaded
    // before there is a 51st to look at.
    storeEntries(60, true, QStringLiteral("p"));
    screen->reloadEntries();
    screen->loadMoreAction();
    settle();
    QList<TimeEntry> listed;
    for (const auto &period : screen->periods()) {
        listed += period.entries();
    }
    ASSERT_GE(listed.size(), 51);
    // Positions count from zero: 49 is the last of page 1 and 50 the first of page 2. An id that
    // is not listed falls back to page 1.
    EXPECT_EQ(screen->pageOf(listed[49].id), 1);
    EXPECT_EQ(screen->pageOf(listed[50].id), 2);
    EXPECT_EQ(screen->pageOf(QStringLiteral("nowhere")), 1);
    // An empty deletion must not start at all, or the loading state would be set.
    screen->deleteEntries({});
    EXPECT_FALSE(screen->isLoading());
}

TEST_F(MainScreenState, TheEditorsCallbacksReloadOrRefreshAndAlwaysClose) {
    TimeEntry running = finished(QStringLiteral("run"), 1);
    running.end.reset();
    manager().setRunning(running);
    storeEntries(1);
    int saved = 0;
    // The item carries its own callback for the save. The check inside fixes the order: the
    // callback runs while the item is still set, and the popover closes afterwards.
    TimeTrackerViewItems::PopoverEntryItem barItem(running, false, true, [&] {
        ++saved;
        EXPECT_TRUE(screen->popoverRunningEntryItem()) << "before the popover closes";
    });
    screen->setPopoverRunningEntryItem(barItem);
    screen->onEditorSave(running, barItem);
    EXPECT_EQ(saved, 1);
    // One entry is stored, so a reload would have listed it. The save of a finished entry further
    // down does reload and shows it.
    EXPECT_TRUE(screen->periods().isEmpty()) << "the running entry's save does not reload";
    EXPECT_FALSE(screen->popoverRunningEntryItem());

    const TimeEntry stored = finished(QStringLiteral("e0"), 1);
    screen->setPopoverEntryItem(TimeTrackerViewItems::PopoverEntryItem(stored));
    screen->onEditorSave(stored, TimeTrackerViewItems::PopoverEntryItem(stored));
    EXPECT_EQ(listedCount(), 1);
    EXPECT_FALSE(screen->popoverEntryItem());

    screen->setPopoverEntryItem(TimeTrackerViewItems::PopoverEntryItem(stored));
    screen->onEditorDismiss();
    EXPECT_FALSE(screen->popoverEntryItem() || screen->popoverRunningEntryItem());
}

// Counts the log lines that contain the text, after a short wait for lines still on their way.
int logged(const QString &text) {
    spinFor(30);
    return int(Logger::logLines().filter(text).size());
}

TEST_F(MainScreenState, ATapOpensAndClosesTheRowEditor) {
    const QStringList lines{
        QStringLiteral("TimeTracker-onOpen-entry-e0 | false"), QStringLiteral("TimeTracker-onOpen-e1-opened"),
        QStringLiteral("TimeTracker-onOpen-e1-closed"), QStringLiteral("TimeTracker-popover-group-isClosing-e0")};
    // The log may already hold such lines from earlier tests, so the counts are taken first and
    // each line must then appear exactly once more.
    QList<int> before;
    for (const QString &line : lines) {
        before.append(logged(line));
    }
    const TimeEntry first = finished(QStringLiteral("e0"), 1);
    const TimeEntry second = finished(QStringLiteral("e1"), 2);
    screen->setPopoverRunningEntryItem(TimeTrackerViewItems::PopoverEntryItem(first));
    screen->openEntryRow(first);
    EXPECT_FALSE(screen->popoverRunningEntryItem()) << "the timer bar's editor closes";
    ASSERT_TRUE(screen->popoverEntryItem());
    // Another row's tap replaces the open editor's entry, while a second tap on the same row
    // closes it.
    screen->onOpen(second);
    EXPECT_EQ(screen->popoverEntryItem()->id(), second.id);
    screen->onOpen(second);
    EXPECT_FALSE(screen->popoverEntryItem());
    screen->setPopoverEntryItem(TimeTrackerViewItems::PopoverEntryItem(second));
    // The closing notice names e0 while e1 is open. Clearing the item without comparing ids would
    // close the editor that has just opened.
    screen->rowPopoverClosing(first, true);
    EXPECT_TRUE(screen->popoverEntryItem()) << "another row's item stays";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(logged(lines[i]), before[i] + 1) << lines[i].toStdString();
    }

    // In a locked workspace a tap opens nothing, but an open editor still closes.
    shared->setIsSpecificRegion(true);
    shared->setWasRegionalEverAllowed(false);
    // Confirms that the two settings above really lock the workspace, since the rest of the test
    // depends on it.
    ASSERT_TRUE(shared->isWorkspaceLocked());
    // The editor of e1 is still open, so a tap on e0 must neither open e0 nor close e1.
    screen->onOpen(first);
    EXPECT_EQ(screen->popoverEntryItem()->id(), second.id);
    screen->onOpen(second);
    EXPECT_FALSE(screen->popoverEntryItem());
}

TEST_F(MainScreenState, TheTimeZoneFollowsTheSystemOnlyWhenAutomatic) {
    const QString zonePath = QStringLiteral("/write/v1/users/%1/timezone").arg(StandInService::userId);
    User user = shared->user();
    // The user's zone has to differ from the system's for there to be a change to send.
    user.settings.timeZone = QStringLiteral("Pacific/Kiritimati");
    shared->setUser(user);
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    screen->checkTimeZone();
    // Nothing is expected, so there is no event to wait for; the pause gives an unwanted request
    // time to show up.
    spinFor(100);
    EXPECT_TRUE(service.requestsTo(zonePath).isEmpty());

    AppSharedData::setIsAutomaticTimeZoneEnabled(true);
    screen->checkTimeZone();
    ASSERT_TRUE(spinUntil([&] { return !service.requestsTo(zonePath).isEmpty(); }));
}

} // namespace
} // namespace hv::test
