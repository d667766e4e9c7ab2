/*
 * Saves pictures of the autotracker window in both themes, over a filled day, an empty day and
 * with the hover popover, and checks the window that the controller's maker returns. The picture
 * tests are parameterised by theme: the fixture sets it before a window opens, and save() hands
 * the same value on with the picture's name. The maker's test runs once, on the plain window
 * fixture.
 */
#include "AutotrackerWindowTestSupport.h"

#include "../ScreenshotSupport.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Autotracker/AutotrackerWindowController.h"

namespace hv::test {
namespace {

// The window in the light theme for false and the dark one for true, over a working morning.
class AutotrackerScreenshot : public AutotrackerWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AutotrackerWindowTest::SetUp();
        // The theme is set after the base fixture is up and before the test body opens a window,
        // so the window is built in it; TearDown goes the other way round.
        setDarkTheme(GetParam());
    }
    void TearDown() override {
        setDarkTheme(false);
        AutotrackerWindowTest::TearDown();
    }

    // Eight items from 8:02 to 10:50. The last is marked as already made into an entry, so it
    // shows only while added items are not hidden.
    void addMorning() {
        add("Mail", "Inbox", 8, 2, 1260, 120);
        add("Firefox", "Pull request #42 - Review", 8, 25, 1500, 60, "https://git.example.com/app/pull/42");
        add("Terminal", "zsh - build", 8, 52, 420);
        add("Xcode", "TimelineView.swift", 9, 0, 2700, 300);
        add("Mail", "Re: Q3 planning", 9, 48, 540, 30);
        add("Slack", "#design", 10, 0, 360, 200);
        add("Firefox", "Hourvane - Reports", 10, 8, 600, 0, "https://app.example.com/reports");
        add("Xcode", "TimelineView.swift", 10, 20, 1800, 90, {}, true);
    }

    void save(const QString &name, const QList<QWidget *> &popups = {}) {
        saveScreenshot(view.get(), name, GetParam(), popups);
    }
};

struct Look {
    const char *name;
    bool byDescription;
    bool urls;
    bool hour12;
    // Rows of the items table to select, counted from the latest item: {1, 3} picks Firefox at
    // 10:08 and Mail at 9:48.
    std::set<int> rows;
};

class AutotrackerWindowLooks : public AutotrackerScreenshot {};

TEST_P(AutotrackerWindowLooks, DaysOfItems) {
    const Look looks[] = {
        {"autotracker-by-app", false, false, false, {1, 3}},
        {"autotracker-by-description-urls-12h", true, true, true, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    addMorning();
    for (const Look &look : looks) {
        // The settings and the clock are stored before open, so the first load already uses them.
        // Showing added items keeps all eight rows, which the second look needs for its rows 0 to
        // 7.
        tracker->setAutotrackerHideAddedItems(false);
        tracker->setGroupByDescription(look.byDescription);
        tracker->setAutotrackerTrackURLEnabled(look.urls);
        User user = provider->user();
        user.settings.timeFormat = look.hour12 ? TimeFormat::hour12 : TimeFormat::hour24;
        provider->setUser(user);
        open({AutotrackerTimelineView::wholeDayWidth, 620});
        for (int row : look.rows) {
            view->tables().itemsTableView()->setRowSelected(row, true);
        }
        save(look.name);
        // Ends this look's window, so the next pass opens a new one with its own settings.
        view.reset();
    }
}

TEST_P(AutotrackerWindowLooks, AnEmptyDay) {
    open({AutotrackerTimelineView::wholeDayWidth, 620});
    save("autotracker-empty");
}

TEST_P(AutotrackerWindowLooks, TheHoverPopover) {
    addMorning();
    open({AutotrackerTimelineView::wholeDayWidth, 620});
    AutotrackerHoverPopoverViewController popover(view.get());
    // The popover takes its texts when shown, so they are set before show().
    popover.autotrackerItemName = "Xcode";
    popover.autotrackerItemDuration = duration(2700);
    // The popover is placed in screen coordinates, so the window's point 320, 40 is translated
    // first.
    popover.move(view->mapToGlobal(QPoint(320, 40)));
    popover.show();
    save("autotracker-hover-popover", {&popover});
}

// Bool() gives false and then true; the function turns them into the test name endings light and
// dark.
INSTANTIATE_TEST_SUITE_P(Themes, AutotrackerWindowLooks, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

using AutotrackerWindow = AutotrackerWindowTest;

// The shell's maker: a window set up for the provider, titled once it shows.
TEST_F(AutotrackerWindow, TheMakerSetsUpOneWindowForTheSession) {
    addDay();
    const auto controller = AutotrackerWindowController::make(*provider);
    // A borrowed pointer: the controller above keeps the ownership. The cast gives null for
    // another class, which the assertion catches.
    auto *window = qobject_cast<AutotrackerWindowController *>(controller.get());
    ASSERT_TRUE(window && controller->window());
    EXPECT_EQ(window->contentView()->store().allItems().size(), 3);
    controller->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    EXPECT_EQ(controller->window()->windowTitle(), "Auto Tracker");
    EXPECT_TRUE(events().contains("Open Autotracker"));
    // The whole day shows, to the last hour, with no scroll bar under it.
    QWidget *lastHour = window->contentView()->timeline().hourLabels().last();
    EXPECT_LE(lastHour->mapTo(controller->window(), QPoint(lastHour->width(), 0)).x(), controller->window()->width());
}

} // namespace
} // namespace hv::test
