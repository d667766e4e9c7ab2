/*
 * Brings the tracker's window into one state after another and saves a picture of each, once per
 * theme. The fixture picks the theme and stores the day's items before it opens the window; a test
 * then gets to its state by clicks, keys, sent events or direct calls. Popups are windows of their
 * own, so a test hands them to save() along with the name. No picture is compared with another
 * here; the checks tell whether the wanted popup or pane state was reached.
 */
#include "AutotrackerWindowTestSupport.h"

#include "../ScreenshotSupport.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/_Components/ButtonWithHover.h"
#include "Scenes/_Components/InfoPopover.h"
#include "TestPaths.h"

#include <QEnterEvent>
#include <QMessageBox>
#include <QPushButton>

namespace hv::test {
namespace {

// The whole window of the tracker, in the light theme for false and the dark one for true, over a morning with
// overlapping spans.
class AutotrackerWindowPictures : public AutotrackerWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    // The order matters: the base creates the provider and tracker used below, and the theme and
    // items are in place before open(), so the first showing already has them. Firefox runs from
    // 8:25 to 8:50 and Terminal from 8:40 to 8:55, which gives the timeline ten minutes of
    // overlap. The last item is the one marked as already added, and hiding of added items is off
    // so that it can show.
    void SetUp() override {
        AutotrackerWindowTest::SetUp();
        setDarkTheme(GetParam());
        tracker->setAutotrackerHideAddedItems(false);
        add("Mail", "Inbox", 8, 2, 1260, 120);
        add("Firefox", "Pull request #42 - Review", 8, 25, 1500, 60, "https://git.example.com/app/pull/42");
        add("Terminal", "zsh - build", 8, 40, 900);
        add("Xcode", "TimelineView.swift", 9, 0, 2700, 300);
        add("Mail", "Re: Q3 planning", 9, 48, 540, 30);
        add("Slack", "#design", 13, 0, 1860, 200);
        add("Firefox", "Hourvane - Reports", 15, 8, 3000, 0, "https://app.example.com/reports");
        add("Xcode", "TimelineView.swift", 16, 20, 1800, 90, {}, true);
        open(QSize(1240, 720));
        // Needed for the popover test, as the timeline's boxes answer the pointer only in the
        // active window.
        activate();
    }
    void TearDown() override {
        // Back to light for whichever test runs next, since the theme is not part of this
        // fixture's own state.
        setDarkTheme(false);
        AutotrackerWindowTest::TearDown();
    }
    void save(const QString &name, const QList<QWidget *> &popups = {}) {
        // The margins add 20 above and below and nothing at the sides.
        saveScreenshot(view.get(), name, GetParam(), popups, QMargins(0, 20, 0, 20));
    }
    // value() gives a null pointer when there is no entry 3, so the caller checks the box before
    // using it.
    TimelineItemView *firstBox() const { return view->timeline().timelineData().value(3); }
};

TEST_P(AutotrackerWindowPictures, TheDayWithItsTimeline) {
    save("autotracker-window-day");
}

TEST_P(AutotrackerWindowPictures, TheTimelinePopover) {
    TimelineItemView *box = firstBox();
    ASSERT_TRUE(box);
    // The enter event is sent straight to the box, so the result does not depend on where the real
    // pointer stands.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(box, &enter);
    ASSERT_TRUE(view->timeline().timelinePopover()->isVisible());
    save("autotracker-window-timeline-popover", {view->timeline().timelinePopover()});
}

TEST_P(AutotrackerWindowPictures, TheCalendar) {
    // One day back first, so the calendar opens on 19 June while today, the 20th, is still open to
    // a pick. The items all lie on the 20th.
    QTest::mouseClick(view->toolbar().backOneDayButton(), Qt::LeftButton);
    QTest::mouseClick(view->toolbar().todayLabel(), Qt::LeftButton);
    save("autotracker-window-calendar", {view->toolbar().datePickerPopover()});
    view->toolbar().datePickerPopover()->close();
}

// The keyboard's marks: on the day it opens the calendar from, and on the header section it sorts by.
TEST_P(AutotrackerWindowPictures, TheKeyboardOnTheDayAndOnAHeader) {
    view->toolbar().dayButton()->setFocus(Qt::TabFocusReason);
    save("autotracker-window-keyboard-day");
    CustomTableHeaderView *header = view->tables().itemsTableView()->customHeader();
    // The header needs the focus before the key press, which moves its mark to a section.
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Right);
    save("autotracker-window-keyboard-header");
}

TEST_P(AutotrackerWindowPictures, RecordingAndItsHoverText) {
    QTest::mouseClick(view->toolbar().recordingButton(), Qt::LeftButton);
    save("autotracker-window-recording");
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), view->toolbar().recordingButton()->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(view->toolbar().recordingButton(), &enter);
    save("autotracker-window-recording-hover");
    // Turns the recording off again while the window and tracker still exist.
    view->store().setRecording(false);
}

TEST_P(AutotrackerWindowPictures, TheEditors) {
    view->entryActions().makeTimeEntryClicked(1);
    ASSERT_TRUE(view->entryActions().entryPopover());
    save("autotracker-window-editor-one", {view->entryActions().entryPopover()});
    view->entryActions().closeEntryPopover();

    // These ticks serve both the bulk and the merge editor: no row is ticked again after the bulk
    // popover closes, so the selection has to outlast it.
    for (int row : {0, 3, 4}) {
        clickCheckbox(view->tables().itemsTableView(), row);
    }
    QTest::mouseClick(view->tables().addSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(view->entryActions().entryPopover());
    save("autotracker-window-editor-bulk", {view->entryActions().entryPopover()});
    view->entryActions().closeEntryPopover();

    QTest::mouseClick(view->tables().mergeSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(view->entryActions().entryPopover());
    save("autotracker-window-editor-merge", {view->entryActions().entryPopover()});
    view->entryActions().closeEntryPopover();
}

TEST_P(AutotrackerWindowPictures, TheDeleteConfirmation) {
    const QString path =
        QStringLiteral(HV_SCREENSHOT_DIR) + "/autotracker-window-delete" + (GetParam() ? "-dark.png" : "-light.png");
    // A picture left by an earlier run would end the wait below at once, so it goes first. The
    // path must match the name and theme suffix that saveScreenshot writes.
    QFile::remove(path);
    MessageBoxAlertPresenter boxes;
    // Runs when the box is shown: it centres the box over the window, takes the picture and
    // rejects the box, so the deletion is not confirmed. With the window 1240 wide and a box of
    // 400, the left edge lands at 420.
    boxes.shown = [&](QMessageBox &box) {
        box.adjustSize();
        box.move(view->mapToGlobal(QPoint((view->width() - box.width()) / 2, 120)));
        saveScreenshot(view.get(), "autotracker-window-delete", GetParam(), {&box});
        box.reject();
    };
    AlertService::shared().setPresenter(&boxes);
    clickCheckbox(view->tables().itemsTableView(), 0);
    clickCheckbox(view->tables().itemsTableView(), 2);
    view->entryActions().tableViewDeleteItemClicked();
    EXPECT_TRUE(spinUntil([&] { return QFile::exists(path); }, 10000));
    // Gives the rejected box time to finish before its presenter is replaced.
    spinFor(50);
    // The presenter is a local of this test, so the service must let go of it before the test
    // returns.
    AlertService::shared().setPresenter(&alerts);
}

TEST_P(AutotrackerWindowPictures, TheGroupedAppsPaneHidden) {
    QTest::mouseClick(view->tables().sidebarButton(), Qt::LeftButton);
    ASSERT_FALSE(view->tables().isGroupPaneVisible());
    save("autotracker-window-group-pane-hidden");
}

// Bool() yields false and true, which the last argument turns into the test name endings "light"
// and "dark".
INSTANTIATE_TEST_SUITE_P(Themes, AutotrackerWindowPictures, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace hv::test
