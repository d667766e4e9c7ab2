/*
 * Exercises the day strip of the tracker window: which items get a box, where the boxes stand,
 * which hour labels light up, and how hover and click behave. The tests store their items first
 * and then open the window, so that the strip is drawn from what the store holds. Boxes are then
 * looked up by item id, and hover is simulated by sending enter and leave events straight to a
 * widget. Tests that expect a box to react to the pointer call activate() first, because boxes
 * ignore it while the window is inactive.
 */
#include "AutotrackerWindowTestSupport.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QEnterEvent>

namespace hv::test {
namespace {

using Hours = AutotrackerTimelineView::Hours;

class AutotrackerTimeline : public AutotrackerWindowTest {
protected:
    // A finished item from hh:mm:ss to hh:mm:ss of the shown day.
    AutotrackerItem span(const QString &name, QTime from, QTime to, const QString &color = "#3F51B5") {
        const QTimeZone zone("Europe/Berlin");
        const QDateTime start = QDateTime(QDate(2026, 6, 20), from, zone).toUTC();
        AutotrackerItem item = AutotrackerItem::make(name, name, name + " window", {}, start,
                                                     QDateTime(QDate(2026, 6, 20), to, zone).toUTC(), color, 0, {});
        item.itemId = name;
        provider->dbAdapter().add(item);
        return item;
    }

    // Returns null when no box carries the id, for instance when the item was left out of the
    // strip.
    TimelineItemView *box(const QString &itemId) const {
        for (const auto &each : view->timeline().timelineData()) {
            if (each && each->autotrackerItem && each->autotrackerItem->itemId == itemId) {
                return each;
            }
        }
        return nullptr;
    }
    QStringList drawnIds() const {
        QStringList ids;
        for (const auto &each : view->timeline().timelineData()) {
            ids << each->autotrackerItem->itemId;
        }
        return ids;
    }
    // Handles pending events before reading the palettes. A label counts as highlighted when its
    // text has the full label colour; on an empty day all of them have the tertiary one.
    QStringList highlightedHours() {
        QCoreApplication::processEvents();
        QStringList hours;
        for (QLabel *label : view->timeline().hourLabels()) {
            if (label->palette().color(QPalette::WindowText) == controlTheme::label()) {
                hours << label->text();
            }
        }
        return hours;
    }

    // sendEvent() delivers before it returns, so the effect can be checked on the next line. The
    // real pointer does not move.
    static void enter(QWidget *widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(widget, &event);
    }
    static void leave(QWidget *widget) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
};

// 0.8 points a minute from midnight: whole minutes for the start, the exact seconds for the width.
TEST_F(AutotrackerTimeline, BoxesStandAtTheirTimeOfDayAndOnlyTheirStartAndEndHoursLightUp) {
    struct Case {
        QString id;
        QTime from, to;
        double x, width;
    };
    // For "long", the start counts as 9:10, so x is 550 * 0.8 = 440 and the 45 seconds are
    // dropped. The width keeps them: 2:39:25 is 159.4167 minutes, times 0.8 gives 127.5333.
    const Case cases[] = {
        {"five", QTime(9, 0), QTime(9, 5), 432.0, 4.0},
        {"long", QTime(9, 10, 45), QTime(11, 50, 10), 440.0, 127.5333},
        {"late", QTime(23, 54, 30), QTime(23, 59, 59), 1147.2, 4.3867},
    };
    for (const Case &c : cases) {
        span(c.id, c.from, c.to);
    }
    // At 299 seconds this item gets no box, while "five" with exactly 300 seconds does.
    span("short", QTime(14, 0), QTime(14, 4, 59));
    // An item without an end gets no box either.
    AutotrackerItem running =
        AutotrackerItem::make("Open", "Open", "still running", {},
                              QDateTime(QDate(2026, 6, 20), QTime(16, 0), QTimeZone("Europe/Berlin")).toUTC(),
                              std::nullopt, "#3F51B5", 0, {});
    running.itemId = "running";
    provider->dbAdapter().add(running);
    open();

    // In the window's order, the latest first.
    EXPECT_EQ(drawnIds(), QStringList({"late", "long", "five"}));
    for (const Case &c : cases) {
        TimelineItemView *drawn = box(c.id);
        ASSERT_TRUE(drawn) << c.id.toStdString();
        EXPECT_NEAR(drawn->frame().x(), c.x, 1e-3) << c.id.toStdString();
        EXPECT_NEAR(drawn->frame().width(), c.width, 1e-3) << c.id.toStdString();
        EXPECT_EQ(drawn->frame().height(), 22.0);
        EXPECT_EQ(drawn->parentWidget(), view->timeline().timelineBox());
        EXPECT_LE(drawn->geometry().right(), HoverableBox::dayWidth);
    }
    // The hour 10 stays dimmed although "long" runs through it, and 14 and 16 stay dimmed because
    // their items are not drawn.
    EXPECT_EQ(highlightedHours(), QStringList({"09", "11", "23"}));
}

TEST_F(AutotrackerTimeline, AddedItemsAreLeftOutWhileHiddenAndTheLaterItemLiesOnTop) {
    span("first", QTime(9, 0), QTime(10, 0));
    span("second", QTime(9, 30), QTime(10, 30));
    AutotrackerItem added = span("added", QTime(12, 0), QTime(12, 30));
    added.timeEntryAdded = true;
    // Adding under the same id replaces the stored item: "added" is later drawn once, not twice.
    provider->dbAdapter().add(added);

    tracker->setAutotrackerHideAddedItems(true);
    open();
    EXPECT_EQ(drawnIds(), QStringList({"second", "first"}));
    EXPECT_FALSE(highlightedHours().contains("12"));
    // The box added later, of the item later in the window's order, covers the other.
    const QList<QObject *> stack = view->timeline().timelineBox()->children();
    // Among sibling widgets, a later place in the children list means lying further on top.
    EXPECT_GT(stack.indexOf(box("first")), stack.indexOf(box("second")));

    tracker->setAutotrackerHideAddedItems(false);
    view->store().reloadDay();
    EXPECT_EQ(drawnIds(), QStringList({"added", "second", "first"}));
    EXPECT_TRUE(highlightedHours().contains("12"));
}

TEST_F(AutotrackerTimeline, AnEmptyDayLeavesTheStripEmptyAndEveryHourDimmed) {
    open();
    EXPECT_TRUE(view->timeline().timelineData().isEmpty());
    EXPECT_TRUE(highlightedHours().isEmpty());
    for (QLabel *label : view->timeline().hourLabels()) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), controlTheme::tertiaryLabel());
    }
    EXPECT_EQ(AutotrackerTimelineView::hoursFromRaw("07"), Hours::h7);
    // The raw value needs both digits; a single one yields no hour.
    EXPECT_EQ(AutotrackerTimelineView::hoursFromRaw("7"), std::nullopt);
}

// Entering a box brightens it and shows its popover; B's entry takes the popover from A, and A's late exit
// leaves B's alone.
TEST_F(AutotrackerTimeline, HoverShowsOnePopoverAtATimeAndALateExitLeavesTheNewOne) {
    span("A", QTime(9, 0), QTime(9, 30), "#FF0000");
    span("B", QTime(9, 30), QTime(10, 15), "#00FF00");
    open();
    activate();
    AutotrackerHoverPopoverViewController *popover = view->timeline().timelinePopover();
    TimelineItemView *a = box("A");
    TimelineItemView *b = box("B");
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->fillColor().alphaF(), 0.8, 1e-3);

    enter(a);
    EXPECT_NEAR(a->fillColor().alphaF(), 1.0, 1e-3);
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->itemName()->text(), "A");
    EXPECT_EQ(popover->itemTime()->text(), duration(1800));
    // The popover stands wholly above the box; both values are screen coordinates.
    EXPECT_LT(popover->geometry().bottom(), a->mapToGlobal(QPoint(0, 0)).y());

    const QPoint placed = popover->pos();
    enter(a); // a second entry changes nothing
    EXPECT_EQ(popover->pos(), placed);

    enter(b);
    EXPECT_EQ(popover->autotrackerItemId, "B");
    EXPECT_EQ(popover->itemTime()->text(), duration(2700));
    // This exit arrives after B has taken over the popover, so it may only dim A again, not hide
    // what now belongs to B.
    leave(a);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_NEAR(a->fillColor().alphaF(), 0.8, 1e-3);
    leave(b);
    EXPECT_FALSE(popover->isVisible());
}

TEST_F(AutotrackerTimeline, TheBoxesIgnoreThePointerWhileTheWindowIsInactiveButTheStripCountsEveryEntry) {
    span("A", QTime(9, 0), QTime(9, 30));
    open();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    enter(box("A"));
    EXPECT_FALSE(view->timeline().timelinePopover()->isVisible());
    EXPECT_FALSE(box("A")->inView());

    enter(view->timeline().timelineBox());
    leave(view->timeline().timelineBox());
    enter(view->timeline().timelineBox());
    // Two entries make two events: neither the exit between them nor the earlier entry sent to the
    // box itself adds one.
    EXPECT_EQ(events().count("Timeline Hover"), 2);
}

TEST_F(AutotrackerTimeline, WithoutAProviderHoverRecolorsButShowsNoPopover) {
    span("A", QTime(9, 0), QTime(9, 30));
    open();
    activate();
    TimelineItemView *a = box("A");
    // The provider goes only after open() has drawn the box, which needs the stored item.
    provider.reset();
    enter(a);
    EXPECT_NEAR(a->fillColor().alphaF(), 1.0, 1e-3);
    EXPECT_FALSE(view->timeline().timelinePopover()->isVisible());
}

// A click clears the search, shows the whole day and selects exactly the clicked item's row.
TEST_F(AutotrackerTimeline, AClickClearsTheSearchAndSelectsTheRow) {
    span("Alpha", QTime(9, 0), QTime(9, 30));
    span("Beta", QTime(10, 0), QTime(10, 30));
    span("Gamma", QTime(11, 0), QTime(11, 30));
    open();
    activate();
    QTest::keyClicks(view->tables().searchField(), "Alpha");
    ASSERT_EQ(view->store().displayedItems().size(), 1);
    // The search narrows the table to Alpha, but the strip still holds Gamma's box. Gamma has no
    // row to select until the click has cleared the search.
    TimelineItemView *gamma = box("Gamma");
    ASSERT_TRUE(gamma);
    QTest::mouseClick(gamma, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(view->store().searchText().isEmpty());
    EXPECT_TRUE(view->tables().searchField()->text().isEmpty());
    EXPECT_EQ(view->store().displayedItems().size(), 3);
    EXPECT_EQ(selectedRows(view->tables().itemsTableView()), std::set<int>({0})) << "Gamma, the latest, comes first";
    EXPECT_EQ(selectedIds(), QStringList({"Gamma"}));
}

} // namespace
} // namespace hv::test
