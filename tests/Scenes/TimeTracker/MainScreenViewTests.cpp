#include "MainScreenTestSupport.h"
#include "Scenes/LongTextSupport.h"

#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Models/DurationFormat.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/SnackbarManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace hv::test {
namespace {

using Kind = TimeTrackerListModel::Kind;

// The screen in a window of its own, shown, over the stand-in's provider.
class MainScreenView : public MainScreenTest {
protected:
    // The base makes a store of its own, but here the view brings one, so the base's is let go
    // before a test starts. From then on screen is null: settle() and the listedCount() without an
    // argument, which read it, can't be used in these tests. They go through state() instead.
    void SetUp() override {
        MainScreenTest::SetUp();
        screen.reset();
    }

    // The view goes before the base's part, which ends the session and then waits for its last
    // owner to leave. A view still standing over the provider at that point would be torn down
    // only with the fixture, after the service and the defaults.
    void TearDown() override {
        view.reset();
        MainScreenTest::TearDown();
    }

    // Builds the view from parts as they are now, so a test changes parts before this call. It
    // returns once the window is exposed, which says nothing about loading: a test that needs the
    // service's answer waits for isLoading() to fall. The wait is checked with EXPECT because
    // ASSERT can't be used in a function that returns a value.
    TimeTrackerView &show() {
        view = std::make_unique<TimeTrackerView>(shared, parts);
        view->resize(420, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // These two reach through view, which is null until show() has run.
    TimeTrackerStore &state() { return view->store(); }
    TimeTrackerListModel &model() { return view->listModel(); }

    QList<Kind> kinds() {
        QList<Kind> result;
        for (const auto &row : model().rows()) {
            result.append(row.kind);
        }
        return result;
    }

    // Finds the first row with the key. An expanded group and its newest entry share one key, and
    // the group stands above its entries, so the group's row is the one found; a test that means
    // the entry must compare the kind too. Without a match the test is marked failed and gets -1,
    // which is no row.
    int rowOf(const QString &key) {
        const auto &rows = model().rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].key == key) {
                return int(i);
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
        return -1;
    }

    // Starts with the timer bar's store and the row delegate alone, so a test sees just the parts
    // it adds; one that needs the real timer bar takes the full mainScreenParts() before show().
    TimeTrackerViewParts parts = requiredParts();
    std::unique_ptr<TimeTrackerView> view;
};

// With nothing stored, the message stands in for the list and the list takes no input. One
// unsynchronised entry is enough to turn both round.
TEST_F(MainScreenView, TheFirstShowingReloadsAndAnEmptyListSaysSo) {
    show();
    EXPECT_TRUE(view->emptyMessage()->isVisible());
    EXPECT_FALSE(view->listView()->isEnabled());
    // At the window's narrowest the title still reads as one line, and the sentence wraps.
    view->resize(400, 640);
    // The labels are measured below, so the layout work that the resize has queued must be done
    // first.
    QCoreApplication::processEvents();
    const auto *title = view->emptyMessage()->findChild<QLabel *>(QStringLiteral("emptyTitle"));
    const auto *text = view->emptyMessage()->findChild<QLabel *>(QStringLiteral("emptyText"));
    ASSERT_TRUE(title && text);
    // Less than two line spacings of height means one line, and the next check makes sure that
    // this line isn't clipped at the side. The sentence, at two spacings or more, must have
    // wrapped.
    EXPECT_LT(title->height(), 2 * title->fontMetrics().lineSpacing()) << "No time entries / yet";
    EXPECT_GE(title->contentsRect().width(), title->fontMetrics().horizontalAdvance(title->text()));
    EXPECT_GE(text->height(), 2 * text->fontMetrics().lineSpacing());

    // The view learns of the stored entry from the notification. The checks follow without a wait,
    // so the reload has to be finished when post() returns. The section of unsynchronised entries
    // has no day row, which is why its header is followed directly by the group.
    localStore().add(finished(QStringLiteral("new:1"), 2), OfflineStatus::create);
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
    EXPECT_FALSE(view->emptyMessage()->isVisible()) << "the unsynchronised day alone fills the list";
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::sectionHeader, Kind::group}));
    EXPECT_TRUE(model().row(0).forUnsynchronized);
    EXPECT_TRUE(view->listView()->isEnabled());
}

TEST_F(MainScreenView, RowsShowPeriodsDaysAndGroupsWithTheStoredTotalsFirst) {
    // Local noon keeps the three entries on one day at whatever hour the test runs. Counted back
    // from the present, they could fall on both sides of midnight and make two groups.
    const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
    QList<TimeEntry> entries;
    for (int i = 0; i < 3; ++i) {
        // Five minutes each, ten minutes apart: 12:00 to 12:05, 11:50 to 11:55 and 11:40 to 11:45.
        // The group's sum is therefore 3 * 300 = 900 seconds.
        entries.append(entry(QStringLiteral("same%1").arg(i), noon.addSecs(-i * 600), noon.addSecs(-i * 600 + 300),
                             QStringLiteral("Same")));
    }
    entries.append(entry(QStringLiteral("yesterday"), noon.addDays(-1), noon.addDays(-1).addSecs(3600)));
    localStore().add(entries);
    show();
    // The stored total of 7200 seconds differs on purpose from the 900 the day's entries add up
    // to, so the check below can tell which of the two the day row shows. The map is keyed by the
    // local date, and setting it after show() also requires the rows to follow without a reload.
    shared->timeTrackerHeaderStore().setDayDurationMap({{noon.toLocalTime().date().toString(Qt::ISODate), 7200}});
    const auto &rows = model().rows();
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0].kind, Kind::sectionHeader);
    EXPECT_EQ(rows[1].kind, Kind::day);
    EXPECT_TRUE(rows[1].isFirst);
    EXPECT_EQ(rows[1].time, format(shared->durationFormat(), 7200, shared->numberFormat())) << "the stored total";
    // A group's row carries the key of its newest entry, here the one that starts at noon.
    const int group = rowOf(QStringLiteral("same0"));
    EXPECT_EQ(rows[group].time, format(shared->durationFormat(), 900, shared->numberFormat())) << "the group's sum";
    EXPECT_FALSE(model().rowActions(group).onSplit) << "no split for a group of several";

    // Activating a group of several expands it in place: its entries take the rows group + 1 to
    // group + 3, and the third is marked as the last.
    model().activate(group);
    ASSERT_TRUE(model().row(group).isExpanded);
    QList<Kind> below;
    QList<bool> last;
    for (int i = group + 1; i <= group + 3; ++i) {
        below.append(model().row(i).kind);
        last.append(model().row(i).isLast);
    }
    EXPECT_EQ(below, QList<Kind>(3, Kind::entry));
    EXPECT_EQ(last, (QList<bool>{false, false, true}));
}

// A description or name of megabytes, elided at each paint, froze the window for seconds: a row's texts are cut
// once, when its values are made, and the painted row and the reader get only those.
TEST_F(MainScreenView, ARowsVeryLongTextsAreCutWhenItsValuesAreMade) {
    const QString huge = megabytesOf(u'd');
    localStore().add(finished(QStringLiteral("long"), 1, huge));
    show();
    const TimeTrackerListModel::Row &row = model().row(rowOf(QStringLiteral("long")));
    EXPECT_TRUE(isShownCut(row.description, u'd'));
    EXPECT_EQ(row.label, shared->noProjectText());
    EXPECT_TRUE(row.entry->description == huge) << "the entry itself keeps its text";
    // Paints the list with the long row in it, so the delegate runs over the cut text as well.
    view->listView()->grab();

    // The label is built from project, client and task, and each of them can be huge by itself.
    // The names are set on a copy, so the row and the stored entry stay as they were.
    TimeEntry named = *row.entry;
    named.project = Project();
    named.project->name = huge;
    named.project->client = Client();
    named.project->client->name = huge;
    named.task = Project::Task();
    named.task->name = huge;
    EXPECT_TRUE(isShownCut(TimeTrackerGroupCell::labelText(named, QString()), u'd'));
}

TEST_F(MainScreenView, RowsOfferOnlyThePermittedActions) {
    // The three descriptions differ so that grouping, which is on in this fixture, leaves each
    // entry a row under its own id.
    TimeEntry plain = finished(QStringLiteral("plain"), 1, QStringLiteral("Plain"));
    TimeEntry approved = finished(QStringLiteral("approved"), 3, QStringLiteral("Approved"));
    approved.approvalRequestId = QStringLiteral("req");
    TimeEntry locked = finished(QStringLiteral("locked"), 5, QStringLiteral("Locked"));
    locked.isLocked = true;
    localStore().add(QList<TimeEntry>{plain, approved, locked});
    show();
    struct Case {
        const char *id;
        bool duplicate;
        bool remove;
    } cases[] = {{"plain", true, true}, {"approved", false, false}, {"locked", false, false}};
    // An action that isn't permitted is an empty function, so its truth value tells whether the
    // row offers it. An approval request or a lock takes duplicate and delete away, but continuing
    // stays possible.
    for (const Case &c : cases) {
        const auto actions = model().rowActions(rowOf(QString::fromLatin1(c.id)));
        EXPECT_TRUE(actions.onContinue) << c.id;
        EXPECT_EQ(bool(actions.onDuplicate), c.duplicate) << c.id;
        EXPECT_EQ(bool(actions.onDelete), c.remove) << c.id;
    }
}

TEST_F(MainScreenView, WithoutGroupingEachEntryIsARowOfItsOwn) {
    // The fixture turns grouping on, so it is turned off here before the first showing. The
    // entries are alike in all that made one group of them in the test above; an entry standing
    // alone still gets a row of kind group, hence three of those and none of kind entry.
    User user = shared->user();
    user.settings.groupSimilarEntriesDisabled = true;
    shared->setUser(user);
    const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
    for (int i = 0; i < 3; ++i) {
        localStore().add(entry(QStringLiteral("same%1").arg(i), noon.addSecs(-i * 600), noon.addSecs(-i * 600 + 300),
                               QStringLiteral("Same")));
    }
    show();
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::sectionHeader, Kind::day, Kind::group, Kind::group, Kind::group}));
}

TEST_F(MainScreenView, ALockedWorkspaceTakesNoInputAndOffersNoAction) {
    localStore().add(finished(QStringLiteral("e0"), 1));
    // These two settings together lock the workspace. The list still holds its row, so rowOf()
    // finds it, but all four actions come back empty.
    shared->setIsSpecificRegion(true);
    shared->setWasRegionalEverAllowed(false);
    show();
    EXPECT_FALSE(view->listView()->isEnabled());
    const auto actions = model().rowActions(rowOf(QStringLiteral("e0")));
    EXPECT_FALSE(actions.onContinue || actions.onDuplicate || actions.onSplit || actions.onDelete);
}

TEST_F(MainScreenView, TheResynchroniseNotificationCollapsesAndTheLoadMoreRowComesLast) {
    storeEntries(50);
    show();
    EXPECT_EQ(kinds().last(), Kind::loadMore);
    // Expands a group first, as otherwise the set would be empty before the notification and the
    // check would prove nothing.
    state().toggleGroupExpansion(state().periods().first().days.first().groups.first());
    NotificationCenter::defaultCenter().post(NotificationName::refreshDataDueToResyncButtonClick);
    EXPECT_TRUE(state().expandedGroups().isEmpty());
    EXPECT_EQ(kinds().last(), Kind::loadMore);
}

// A list scrolled back to its top shows its first page alone, the groups as the user left them; a rebuild that
// keeps the user's place further down keeps the pages, and so does a return to the top while a page loads.
TEST_F(MainScreenView, ScrollingBackToTheTopLetsGoOfThePagesBelowTheFirst) {
    storeEntries(120, true);
    show();
    // Asks for the next page and waits for the loading to end. Two calls take the page from 1 to
    // 3, which covers all 120 entries.
    const auto loadPage = [&] {
        state().loadMoreAction();
        return spinUntil([&] { return !state().isLoading(); });
    };
    const auto listed = [&] {
        int entries = 0;
        for (const auto &period : state().periods()) {
            entries += int(period.entries().size());
        }
        return entries;
    };
    ASSERT_TRUE(loadPage());
    ASSERT_TRUE(loadPage());
    ASSERT_EQ(state().page(), 3);
    ASSERT_EQ(listed(), 120);
    state().toggleGroupExpansion(state().periods().first().days.first().groups.first());
    const QSet<QString> expanded = state().expandedGroups();
    QScrollBar *scroller = view->listView()->verticalScrollBar();
    // Halfway down is away from the top, so the reload that follows has to keep all three pages.
    // That nothing is dropped can't be waited for as an event; the short spin gives a wrong drop
    // the time to happen.
    scroller->setValue(scroller->maximum() / 2);
    state().reloadEntries();
    spinFor(50);
    EXPECT_EQ(state().page(), 3) << "the rebuild kept the place and the pages";

    scroller->setValue(0);
    ASSERT_TRUE(spinUntil([&] { return state().page() == 1 && !state().isLoading(); }));
    EXPECT_EQ(listed(), TimeTrackerStore::pageSize);
    // A QList may keep its allocation when elements are removed, so the rows of a long history
    // could leave their room behind. At most twice the present size is accepted.
    EXPECT_LE(model().rows().capacity(), 2 * model().rows().size()) << "the room of the rows let go is given back";
    EXPECT_EQ(kinds().last(), Kind::loadMore);
    EXPECT_EQ(scroller->value(), 0);
    EXPECT_EQ(state().expandedGroups(), expanded);

    // One page is loaded to its end, which makes two, and the third is asked for and still under
    // way when the scroll bar returns to the top. The order matters: scrolling up before the
    // request would let go of page 2 instead of testing the load. Page 3 and 120 entries show that
    // nothing was dropped.
    ASSERT_TRUE(loadPage());
    scroller->setValue(scroller->maximum());
    state().loadMoreAction();
    scroller->setValue(0);
    ASSERT_TRUE(spinUntil([&] { return !state().isLoading(); }));
    spinFor(50);
    EXPECT_EQ(state().page(), 3) << "the page under way landed beside the others";
    EXPECT_EQ(listed(), 120);
}

TEST_F(MainScreenView, TheScrolledSectionsHeaderStaysPinnedUntilTheNextPushesIt) {
    // Entries a week apart: one section each.
    QList<TimeEntry> entries;
    for (int week = 0; week < 6; ++week) {
        for (int i = 0; i < 4; ++i) {
            // Week and index become hours before now: week 2, entry 3 gives 2 * 168 + 6 + 1 = 343.
            // The four entries of a week lie two hours apart, and the next week's begin 168 hours
            // further back.
            entries.append(finished(QStringLiteral("w%1e%2").arg(week).arg(i), week * 24 * 7 + i * 2 + 1,
                                    QStringLiteral("Week %1 task %2").arg(week).arg(i)));
        }
    }
    localStore().add(entries);
    show();
    TimeTrackerListView *list = view->listView();
    // At the top the first header stands in its own place, so nothing is pinned. Once it has
    // scrolled out, it is drawn at the upper edge.
    EXPECT_EQ(list->pinnedHeaderRow(), -1);
    list->verticalScrollBar()->setValue(60);
    EXPECT_EQ(list->pinnedHeaderRow(), 0);
    EXPECT_EQ(list->pinnedHeaderRect().top(), 0);
    const int next = [&] {
        for (int i = 1; i < model().rowCount(); ++i) {
            if (model().row(i).kind == Kind::sectionHeader) {
                return i;
            }
        }
        return -1;
    }();
    ASSERT_GT(next, 0);
    const QRect nextRect = list->visualRect(model().index(next));
    // visualRect() counts from the viewport's top at the present scroll, so adding that distance
    // less 10 leaves the next header 10 pixels below the edge. Scrolled to 60 with the header at
    // 300, the new value is 350 and the header stands at 10. A pinned header taller than that must
    // give way upwards.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + nextRect.top() - 10);
    EXPECT_EQ(list->pinnedHeaderRow(), 0);
    EXPECT_LT(list->pinnedHeaderRect().top(), 0) << "pushed up by the next header";
}

// A reload keeps what the user sees: scrolled into the history, the top row stays where it was though a new entry
// came above it; at the top, the new entry shows. Where the keyboard's place is moves nothing, and the ring waits
// for the keyboard: the focus the window hands the list shows none.
TEST_F(MainScreenView, AReloadKeepsWhatTheUserSeesAndTheRingWaitsForTheKeyboard) {
    storeEntries(40, true);
    show();
    ASSERT_TRUE(spinUntil([&] { return model().rowCount() > 40 && !state().isLoading(); }));
    TimeTrackerListView *list = view->listView();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    list->setFocus(Qt::ActiveWindowFocusReason);
    const QImage handedFocus = list->viewport()->grab().toImage();
    list->clearFocus();
    EXPECT_EQ(list->viewport()->grab().toImage(), handedFocus) << "no ring before the keyboard is used";
    list->setFocus(Qt::ActiveWindowFocusReason);

    // Key and pixel offset together: the same row a few pixels off would already be a visible
    // jump.
    const auto topRow = [&] {
        const QModelIndex top = list->indexAt(QPoint(list->viewport()->width() / 2, 0));
        return std::pair(model().row(top.row()).key, list->visualRect(top).top());
    };
    const auto reloadWith = [&](const QString &id) {
        // Started ten minutes ago, the entry is newer than the stored ones, the latest of which
        // began an hour ago, so it lands above them. It goes to the service as well as the store,
        // so that the service's answer holds it too.
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
        const TimeEntry made = entry(id, start, start.addSecs(300), QStringLiteral("Stopped just now"));
        addServiceEntry(made);
        localStore().add(made);
        state().reloadEntries();
        return spinUntil([&] {
            return !state().isLoading() && model().rows().first().kind == Kind::sectionHeader &&
                   std::any_of(model().rows().begin(), model().rows().end(),
                               [&](const auto &row) { return row.key == id; });
        });
    };
    list->verticalScrollBar()->setValue(400);
    const auto scrolled = topRow();
    ASSERT_TRUE(reloadWith(QStringLiteral("new1")));
    EXPECT_EQ(topRow(), scrolled) << "the rows in sight stay in place";

    list->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(reloadWith(QStringLiteral("new2")));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(model().index(rowOf(QStringLiteral("new2"))))));

    // The workspace told again (refreshed) leaves the list; another workspace starts from the top, no row current.
    list->verticalScrollBar()->setValue(400);
    list->setFocus(Qt::TabFocusReason);
    const auto beforeRefresh = topRow();
    shared->setWorkspace(shared->workspace());
    EXPECT_EQ(topRow(), beforeRefresh);
    // A copy that differs in its id alone: the id decides whether the list starts over.
    Workspace other = shared->workspace();
    other.id = QStringLiteral("w-other");
    shared->setWorkspace(other);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(list->currentIndex().isValid());
}

// After a row's delete the keyboard goes to the row that took its place (the next, else the previous), from the
// timer bar's field too, where the pointer used the more button; the view stays where it was. The ring shows only
// where the keyboard opened the menu. The entry of an expanded group hands its place to its sibling, though the
// group collapses on the way.
TEST_F(MainScreenView, ARowsDeleteHandsTheKeyboardToTheRowInItsPlace) {
    // The full parts bring the real timer bar, whose field can hold the focus. The list must not
    // have it at the start, or the check that a delete moves the keyboard there would prove
    // nothing.
    parts = mainScreenParts();
    const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
    QList<TimeEntry> same;
    for (int i = 0; i < 3; ++i) {
        same.append(entry(QStringLiteral("same%1").arg(i), noon.addSecs(-i * 600), noon.addSecs(-i * 600 + 300),
                          QStringLiteral("Same")));
        addServiceEntry(same.last());
    }
    localStore().add(same);
    storeEntries(30, true);
    show();
    ASSERT_TRUE(spinUntil([&] { return model().rowCount() > 30 && !state().isLoading(); }));
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    TimeTrackerListView *list = view->listView();
    ASSERT_NE(QApplication::focusWidget(), list);

    const auto current = [&] {
        const QModelIndex index = list->currentIndex();
        return index.isValid() ? std::pair(model().row(index.row()).kind, model().row(index.row()).key)
                               : std::pair(Kind::sectionHeader, QString());
    };
    // The next row of kind group below the given one, past headers, days and the entries of an
    // expanded group; an empty string when there is none.
    const auto keyRowAfter = [&](int row) {
        for (int i = row + 1; i < model().rowCount(); ++i) {
            if (model().row(i).kind == Kind::group) {
                return model().row(i).key;
            }
        }
        return QString();
    };
    // Kind and key are both compared, because the group's row and its newest entry's share a key
    // and one can go while the other stays.
    const auto deleted = [&](const QString &key, Kind kind) {
        return spinUntil([&] {
            return !state().isLoading() && std::none_of(model().rows().begin(), model().rows().end(),
                                                        [&](auto &row) { return row.kind == kind && row.key == key; });
        });
    };
    // Takes the viewport with and without the focus; the two images differ only if a ring was
    // drawn. The focus is taken away and given back on the way, so hasFocus() must be checked
    // before this call.
    const auto ringShows = [&] {
        const QImage focused = list->viewport()->grab().toImage();
        list->clearFocus();
        const bool ring = list->viewport()->grab().toImage() != focused;
        list->setFocus(Qt::OtherFocusReason);
        return ring;
    };

    // The more button under the pointer: the row's own delete action.
    list->verticalScrollBar()->setValue(400);
    // Read back rather than assumed, since the scroll bar limits the value to its range.
    const int scrolled = list->verticalScrollBar()->value();
    const int middle = list->indexAt(list->viewport()->rect().center()).row();
    int byPointer = model().row(middle).kind == Kind::group ? middle : rowOf(keyRowAfter(middle));
    // Which row is in the middle depends on the hour the test runs: the group the keys delete later stays.
    if (model().row(byPointer).key == QStringLiteral("same0")) {
        byPointer = rowOf(keyRowAfter(byPointer));
    }
    const QString gone = model().row(byPointer).key;
    const QString next = keyRowAfter(byPointer);
    model().rowActions(byPointer).onDelete();
    ASSERT_TRUE(deleted(gone, Kind::group));
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(current(), std::pair(Kind::group, next));
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled) << "the view stays";
    EXPECT_FALSE(ringShows()) << "no key was pressed";

    // Opens the current row's menu by key, triggers Delete and closes the menu. The menu is looked
    // for among the list's children and may appear a little later, hence the wait. The entry is
    // matched by its localised text.
    const auto deleteByKeys = [&] {
        QTest::keyClick(list, Qt::Key_Menu);
        QMenu *menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (menu = list->findChild<QMenu *>()) && menu->isVisible(); }));
        if (menu) {
            for (QAction *action : menu->actions()) {
                if (action->text() == localized("Delete")) {
                    action->trigger();
                }
            }
            menu->close();
        }
        // The offscreen platform gives the window back its activation only when asked.
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    };
    state().toggleGroupExpansion(*model().row(rowOf(QStringLiteral("same0"))).group);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    // Walks down from the first row to the entry, not to its group of the same key. The row count
    // bounds the loop, so a missing entry ends in the failed check below instead of an endless
    // walk.
    for (int i = 0; i < model().rowCount() && current() != std::pair(Kind::entry, QStringLiteral("same0")); ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    ASSERT_EQ(current(), std::pair(Kind::entry, QStringLiteral("same0")));
    deleteByKeys();
    ASSERT_TRUE(deleted(QStringLiteral("same0"), Kind::entry));
    EXPECT_TRUE(list->hasFocus());
    // With same0 gone the group's newest entry is same1. The current row must be that entry and
    // not the group, so the group has to be open again after the rebuild.
    EXPECT_EQ(current(), std::pair(Kind::entry, QStringLiteral("same1")));
    EXPECT_TRUE(ringShows());

    QTest::keyClick(list, Qt::Key_End);
    const int last = list->currentIndex().row();
    const QString lastKey = model().row(last).key;
    // Nothing follows the last row, so the nearest group above is the expected heir; headers and
    // day rows in between are stepped over.
    int above = last - 1;
    while (model().row(above).kind != Kind::group) {
        --above;
    }
    const QString previous = model().row(above).key;
    deleteByKeys();
    ASSERT_TRUE(deleted(lastKey, Kind::group));
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(current(), std::pair(Kind::group, previous)) << "the last row gives its place to the one above";
}

TEST_F(MainScreenView, CompactModeShrinksTheWindowKeepingItsTopAndGivesTheHeightBack) {
    QWidget window;
    window.resize(420, 700);
    bool onTop = false;
    // Empty until the view calls the function, so the check below tells "hidden" from "not asked
    // at all".
    std::optional<bool> buttons;
    show();
    view->setWindowControl({.window = [&] { return &window; },
                            .setAlwaysOnTop = [&](bool top) { onTop = top; },
                            .setWindowButtonsVisible = [&](bool visible) { buttons = visible; }});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int frameHeight = window.frameGeometry().height();
    const int top = window.geometry().top();
    state().setCompact(true);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(buttons, false);
    // The height kept for later is the content's, while the compact height is reached by the whole
    // frame. Mixing the two would make the window grow or shrink by the frame's height with each
    // change of mode.
    EXPECT_EQ(state().regularHeight(), window.height()) << "the content's, whatever the frame adds";
    EXPECT_FALSE(view->listView()->isVisibleTo(view.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().height() == 48; }));
    EXPECT_EQ(window.geometry().top(), top);

    state().setCompact(false);
    EXPECT_EQ(buttons, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().height() == frameHeight; }));
    EXPECT_TRUE(view->listView()->isVisibleTo(view.get()));
}

TEST_F(MainScreenView, TheLoadingCoverFollowsTheScreensWork) {
    show();
    // The cover is checked without a wait, so it has to follow the store's flag at once.
    state().setLoading(true);
    EXPECT_TRUE(view->loadingCover()->isLoading());
    state().setLoading(false);
    EXPECT_FALSE(view->loadingCover()->isLoading());
}

} // namespace
} // namespace hv::test

namespace hv::test {
namespace {

// The screen with an editor and a split sheet of the test's own, which keep what they were asked for.
class MainScreenParts : public MainScreenView {
protected:
    void SetUp() override {
        MainScreenView::SetUp();
        // Stands in for the real editor: the request is kept and a plain label shown. A test then
        // calls the request's callbacks as the editor would. The makers are set after the base's
        // SetUp and before show(), which hands parts to the view.
        parts.makeEntryEditor = [this](EntryEditorRequest request, QWidget *parent) {
            editorRequests.append(request);
            return new QLabel(QStringLiteral("editor"), parent);
        };
        parts.makeSplitSheet = [this](SplitSheetRequest request, QWidget *parent) {
            splitRequests.append(request);
            return new QDialog(parent);
        };
    }

    void TearDown() override {
        // The requests hold the session, which must end with the screen.
        editorRequests.clear();
        splitRequests.clear();
        MainScreenView::TearDown();
    }

    // Requests are appended in the order of opening, so the size counts the openings and last() is
    // the newest.
    QList<EntryEditorRequest> editorRequests;
    QList<SplitSheetRequest> splitRequests;
};

TEST_F(MainScreenParts, ARowOpensTheEditOrTheAddFormAndTheEditorClosesIt) {
    const TimeEntry stored = storeEntries(1).first();
    show();
    // A row with a single entry opens the editor, where a group of several would expand. A request
    // with an entry edits it; one with initial data and no entry adds a new one.
    model().activate(rowOf(stored.id));
    ASSERT_EQ(editorRequests.size(), 1);
    EXPECT_EQ(editorRequests.first().entry->id, stored.id);
    EXPECT_FALSE(editorRequests.first().initialData);
    ASSERT_TRUE(view->editorPopover());
    EXPECT_TRUE(view->editorPopover()->isVisible());
    // The state is cleared at once, but the popover's widget may go later, so its end is waited
    // for.
    editorRequests.first().onDismiss();
    EXPECT_FALSE(state().popoverEntryItem());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->editorPopover(); }));

    // The timer bar opens a new entry: the add form, filled in from it.
    state().setPopoverRunningEntryItem(TimeTrackerViewItems::PopoverEntryItem(stored, true, true));
    ASSERT_EQ(editorRequests.size(), 2);
    EXPECT_FALSE(editorRequests.last().entry);
    EXPECT_EQ(editorRequests.last().initialData->id, stored.id);
    EXPECT_TRUE(editorRequests.last().focusProjectInitially);
    // Opening a row's editor closes the timer bar's.
    model().activate(rowOf(stored.id));
    EXPECT_FALSE(state().popoverRunningEntryItem());
    EXPECT_EQ(editorRequests.size(), 3) << "a new popover, at once";
    EXPECT_EQ(editorRequests.last().entry->id, stored.id);
}

// The application's quit asks every shown window to close and stops at the first that refuses: the editor's
// window closes, and the screen hears of it.
TEST_F(MainScreenParts, TheEditorsWindowClosesWhenAsked) {
    const TimeEntry stored = storeEntries(1).first();
    show();
    model().activate(rowOf(stored.id));
    ASSERT_TRUE(view->editorPopover() && view->editorPopover()->isVisible());
    QWidget *window = view->editorPopover()->window();
    // Closing the window from outside must be accepted and must clear the item just as the
    // editor's own dismissal does; otherwise the state would still name an editor that is gone.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(state().popoverEntryItem());
}

// The keyboard walks the rows that act, past headers and days, with a ring on the current one; Right expands a
// group of several and then enters it, Left goes back to the group and collapses it, the place kept across each
// rebuild; Return opens an entry's editor; the menu key and Shift+F10 open the row's menu.
TEST_F(MainScreenParts, TheListsKeysWalkTheRowsAndActOnThem) {
    const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
    QList<TimeEntry> entries;
    for (int i = 0; i < 3; ++i) {
        entries.append(entry(QStringLiteral("same%1").arg(i), noon.addSecs(-i * 600), noon.addSecs(-i * 600 + 300),
                             QStringLiteral("Same")));
    }
    entries.append(entry(QStringLiteral("yesterday"), noon.addDays(-1), noon.addDays(-1).addSecs(3600)));
    localStore().add(entries);
    show();
    TimeTrackerListView *list = view->listView();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Tabbed into: the window may have handed the list the focus already, which shows no ring.
    list->clearFocus();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    const QImage ringed = list->viewport()->grab().toImage();
    list->clearFocus();
    EXPECT_NE(list->viewport()->grab().toImage(), ringed) << "the current row wears a ring while the list has the keys";
    list->setFocus(Qt::TabFocusReason);
    // Assumes a current row: it doesn't check the index, so it is used only after the focus has
    // given the list one.
    const auto current = [&] {
        return std::pair(model().row(list->currentIndex().row()).kind, model().row(list->currentIndex().row()).key);
    };
    EXPECT_EQ(current(), std::pair(Kind::group, QStringLiteral("same0"))) << "the first row that acts";

    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list, key, modifiers);
        return current();
    };
    EXPECT_EQ(press(Qt::Key_Down), std::pair(Kind::group, QStringLiteral("yesterday"))) << "past the day row";
    EXPECT_EQ(press(Qt::Key_Down), std::pair(Kind::group, QStringLiteral("yesterday"))) << "the last stays";
    EXPECT_EQ(press(Qt::Key_Up), std::pair(Kind::group, QStringLiteral("same0")));
    // The first Right opens the group and stays on it, the second steps to its first entry. Both
    // rows have the key same0, so the kind alone shows the move. Left undoes this in two steps
    // from any entry, here from same1.
    EXPECT_EQ(press(Qt::Key_Right), std::pair(Kind::group, QStringLiteral("same0")));
    EXPECT_TRUE(state().expandedGroups().contains(QStringLiteral("same0")));
    EXPECT_EQ(press(Qt::Key_Right), std::pair(Kind::entry, QStringLiteral("same0")));
    EXPECT_EQ(press(Qt::Key_Down), std::pair(Kind::entry, QStringLiteral("same1")));
    EXPECT_EQ(press(Qt::Key_Left), std::pair(Kind::group, QStringLiteral("same0")));
    EXPECT_EQ(press(Qt::Key_Left), std::pair(Kind::group, QStringLiteral("same0")));
    EXPECT_FALSE(state().expandedGroups().contains(QStringLiteral("same0")));

    press(Qt::Key_End);
    ASSERT_EQ(current(), std::pair(Kind::group, QStringLiteral("yesterday")));
    press(Qt::Key_Return);
    ASSERT_EQ(editorRequests.size(), 1);
    EXPECT_EQ(editorRequests.first().entry->id, QStringLiteral("yesterday"));
    editorRequests.first().onDismiss();

    for (const auto &[key, modifiers] : {std::pair(Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)),
                                         std::pair(Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier))}) {
        // The focus is given anew in each round, as the editor or the previous menu may have taken
        // it.
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, key, modifiers);
        QMenu *menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                menu = list->findChild<QMenu *>();
                return menu && menu->isVisible();
            },
            10000))
            << "key " << key;
        if (menu) {
            QStringList titles;
            for (QAction *action : menu->actions()) {
                titles.append(action->text());
            }
            EXPECT_TRUE(titles.contains(localized("Delete"))) << titles.join(u',').toStdString();
            menu->close();
            (void)QTest::qWaitFor([&] { return !list->findChild<QMenu *>(); });
        }
    }
}

TEST_F(MainScreenParts, ASplitExpandsWhatItMadeReloadsAndThenTheSheetCloses) {
    const QList<TimeEntry> stored = storeEntries(2);
    show();
    state().split(stored[0]);
    ASSERT_EQ(splitRequests.size(), 1);
    ASSERT_TRUE(view->splitSheet());
    EXPECT_TRUE(view->splitSheet()->isVisible());

    // The new part must be in the store before onSuccess, which reloads from there: two entries
    // and the part make the three listed below. The expanded set takes the ids of all the entries
    // handed over.
    localStore().add(finished(QStringLiteral("part"), 9));
    splitRequests.first().onSuccess({stored[0], finished(QStringLiteral("part"), 9)});
    EXPECT_EQ(state().expandedGroups(), (QSet<QString>{stored[0].id, QStringLiteral("part")}));
    EXPECT_EQ(listedCount(state()), 3) << "reloaded";
    EXPECT_TRUE(state().splitEntry()) << "the sheet closes only when it says so";
    ASSERT_FALSE(Snackbar::manager().items().isEmpty());
    EXPECT_EQ(Snackbar::manager().items().last().message, localized("Time entry split"));
    splitRequests.first().onDismiss();
    EXPECT_FALSE(state().splitEntry());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->splitSheet(); }));
    // The snackbar's manager is shared by the whole program, so its message is taken away before
    // it reaches another test.
    Snackbar::dismissAll();

    // Closed without a split: nothing is reloaded.
    state().split(stored[1]);
    // A probe: the entry is in the store but not yet listed, so a reload on closing would raise
    // the count from 3 to 4.
    localStore().add(finished(QStringLiteral("unseen"), 12));
    view->splitSheet()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().splitEntry(); }));
    EXPECT_EQ(listedCount(state()), 3);
}

} // namespace
} // namespace hv::test
