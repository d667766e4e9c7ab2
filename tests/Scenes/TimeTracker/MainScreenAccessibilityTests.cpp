/*
 * Reads the main screen through the accessible interfaces, as a screen reader would, and compares
 * what it finds with the list's model. The fixture stores three like entries of today and one of
 * yesterday, shows the view in no other window, and waits until the load is over. The tests then
 * take nodes from the list by the row numbers of the model, so the two must agree row for row.
 * Actions are sent through the nodes as well, and their effect is looked for in the model, the
 * editor or the open menu.
 */
#include "MainScreenTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>

namespace hv::test {
namespace {

using Kind = TimeTrackerListModel::Kind;

class MainScreenAccessibility : public MainScreenTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        MainScreenTest::SetUp();
        screen.reset();
        // Noon local time keeps today's entries on one day at whatever hour the test runs. They
        // run 12:00 to 12:05, 11:50 to 11:55 and 11:40 to 11:45, and share a description, so they
        // make one group.
        const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
        QList<TimeEntry> entries;
        for (int i = 0; i < 3; ++i) {
            entries.append(entry(QStringLiteral("same%1").arg(i), noon.addSecs(-i * 600), noon.addSecs(-i * 600 + 300),
                                 QStringLiteral("Same")));
        }
        entries.append(entry(QStringLiteral("yesterday"), noon.addDays(-1), noon.addDays(-1).addSecs(3600),
                             QStringLiteral("Planning")));
        // Not in the order of their names or ids: the row reads them as the entry has them.
        entries.last().tags = {Tag{"t2", "urgent", "w1", false}, Tag{"t1", "billing", "w1", false}};
        entries.last().tagIds = {QStringLiteral("t2"), QStringLiteral("t1")};
        localStore().add(entries);
        // The rows as the program draws them, with the window that holds them off screen.
        view = std::make_unique<TimeTrackerView>(shared, mainScreenParts());
        view->resize(420, 640);
        // The main window's title, which its window would carry.
        view->setWindowTitle(QStringLiteral("Hourvane"));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // More than three rows means the entries have arrived: two groups and the heading of each
        // day already make four.
        ASSERT_TRUE(spinUntil([this] {
            return model().rowCount() > 3 && !view->store().isLoading() && !view->store().timerBarStore().isDisabled();
        }));
    }

    void TearDown() override {
        // The view was built on the base fixture's shared state, so it goes first.
        view.reset();
        MainScreenTest::TearDown();
    }

    TimeTrackerListModel &model() { return view->listModel(); }
    QAccessibleInterface *list() { return QAccessible::queryAccessibleInterface(view->listView()); }
    // Takes the first row with the key, whatever its kind, so a group is found before any entry
    // row listed under it. A missing key records a failure that names it and gives -1.
    int rowOf(const QString &key) {
        for (int i = 0; i < model().rowCount(); ++i) {
            if (model().row(i).key == key) {
                return i;
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
        return -1;
    }

    std::unique_ptr<TimeTrackerView> view;
};

// Entries read as list items by description, project, tags, duration and time with their continue and more buttons;
// headings by their titles and totals; the window that draws the rows off screen is no window of the application.
TEST_F(MainScreenAccessibility, RowsReadAsListItemsWithTheirButtonsAndNoHiddenWindowShows) {
    EXPECT_EQ(accessibilityFaults(view.get()), QStringList());
    QAccessibleInterface *listNode = list();
    ASSERT_EQ(listNode->role(), QAccessible::List);
    // One child for each row of the model; the loop below uses the same number for both.
    ASSERT_EQ(listNode->childCount(), model().rowCount());
    int headings = 0;
    for (int i = 0; i < model().rowCount(); ++i) {
        const TimeTrackerListModel::Row &row = model().row(i);
        QAccessibleInterface *node = listNode->child(i);
        ASSERT_NE(node, nullptr);
        // child() and indexOfChild() have to undo each other, or a reader that goes from a node
        // back to its place would lose it.
        EXPECT_EQ(listNode->indexOfChild(node), i);
        const QString name = node->text(QAccessible::Name);
        if (row.kind == Kind::day || row.kind == Kind::sectionHeader) {
            ++headings;
            EXPECT_EQ(node->role(), QAccessible::Heading);
            EXPECT_EQ(name, row.title + QStringLiteral(", ") + row.time);
            EXPECT_EQ(node->childCount(), 0);
        } else if (row.kind == Kind::group) {
            EXPECT_EQ(node->role(), QAccessible::ListItem);
            // The parts expected in the name, without the time of day. For yesterday's entry that
            // is description, project text, two tags and duration: five parts, six with the time
            // range at the end. The entries of today have no tags, so theirs are three and four.
            QStringList shown{row.entry->description.value(), shared->noProjectText()};
            if (row.key == QStringLiteral("yesterday")) {
                shown << QStringLiteral("urgent") << QStringLiteral("billing");
            }
            shown << row.time;
            QStringList parts = name.split(QStringLiteral(", "));
            ASSERT_EQ(parts.size(), shown.size() + 1) << name.toStdString();
            // The time range is tested only for its dash, since its text depends on the clock
            // format; taking it off leaves the parts that can be compared exactly.
            EXPECT_TRUE(parts.takeLast().contains(QStringLiteral(" - "))) << name.toStdString();
            EXPECT_EQ(parts, shown);
            QStringList buttons;
            for (int b = 0; b < node->childCount(); ++b) {
                EXPECT_EQ(node->child(b)->role(), QAccessible::Button);
                EXPECT_EQ(node->child(b)->parent(), node);
                buttons << node->child(b)->text(QAccessible::Name);
            }
            EXPECT_EQ(buttons, (QStringList{localized("Continue"), localized("More")}));
        }
    }
    EXPECT_GE(headings, 2);

    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    QWidgetList hidden;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_DontShowOnScreen)) {
            hidden.append(window);
        }
    }
    // Without a hidden window the loop below would pass while proving nothing.
    ASSERT_FALSE(hidden.isEmpty()) << "the rows' host window is there to be left out";
    bool listsTheScreen = false;
    for (int i = 0; i < application->childCount(); ++i) {
        QObject *shown = application->child(i)->object();
        EXPECT_FALSE(hidden.contains(qobject_cast<QWidget *>(shown)));
        // The visible screen must be among the children too, so that an application node listing
        // nothing does not pass.
        listsTheScreen = listsTheScreen || shown == view.get();
        EXPECT_EQ(application->indexOfChild(application->child(i)), i);
    }
    EXPECT_TRUE(listsTheScreen);
}

// The editor opens in a window without a title bar, which reads by the editor's title.
TEST_F(MainScreenAccessibility, TheEditorsWindowReadsByItsTitle) {
    model().activate(rowOf(QStringLiteral("yesterday")));
    // The popover may not exist when the wait begins, hence the null test before isVisible().
    ASSERT_TRUE(spinUntil([&] { return view->editorPopover() && view->editorPopover()->isVisible(); }));
    spinFor(50);
    QWidget *popover = view->editorPopover();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popover)->text(QAccessible::Name), localized("Time entry"));
    EXPECT_EQ(accessibilityFaults(popover), QStringList());
}

// The press of a group of several expands it, as a click does; the more button opens the row's menu.
TEST_F(MainScreenAccessibility, RowActionsDoWhatTheirClicksDo) {
    // The key is kept rather than the row number: expanding changes the rows, so row and node are
    // looked up anew after it.
    const QString head = model().row(rowOf(QStringLiteral("same0"))).key;
    QAccessibleInterface *group = list()->child(rowOf(head));
    ASSERT_TRUE(group->state().expandable);
    EXPECT_FALSE(group->state().expanded);
    group->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(spinUntil([&] { return model().row(rowOf(head)).isExpanded; }));
    EXPECT_EQ(list()->childCount(), model().rowCount());
    EXPECT_TRUE(list()->child(rowOf(head))->state().expanded);

    // Looked up after the expansion, since the entry rows it brought in may have moved this one.
    QAccessibleInterface *planning = list()->child(rowOf(QStringLiteral("yesterday")));
    QAccessibleInterface *more = planning->child(planning->childCount() - 1);
    ASSERT_EQ(more->text(QAccessible::Name), localized("More"));
    more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(spinUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    QStringList items;
    for (QAction *action : QApplication::activePopupWidget()->actions()) {
        // The texts are copied while the menu is open; nothing is read from it once it has been
        // closed.
        items << action->text();
    }
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(items.first(), localized("Continue"));
    EXPECT_TRUE(items.contains(localized("Delete")));
}

} // namespace
} // namespace hv::test
