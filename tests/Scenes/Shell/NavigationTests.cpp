#include "ShellTestSupport.h"

#include "Scenes/Preferences/PreferencesTestSupport.h"

namespace hv::test {
namespace {

// The preferences window with its four tabs and the other windows, counting how many were made.
class Navigation : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const auto preferences = [this](DataProvider &provider) {
            ++made;
            return std::make_unique<PreferencesWindowController>(provider, GlobalSettings::AppType::Standalone,
                                                                 tabsWithStandIns());
        };
        const auto make = [this](DataProvider &) {
            ++made;
            auto *window = new QWidget();
            // Closing the window deletes it, so no test has to, and the controller has to notice
            // that it went.
            window->setAttribute(Qt::WA_DeleteOnClose);
            return std::make_unique<BaseNSWindowController>(window);
        };
        controller->setWindowMakers({preferences, make, make});
    }

    // The cast is unchecked: pass the preferences controller and no other, as the other makers
    // return a plain BaseNSWindowController, and make sure it is not null.
    static std::optional<Preferences> tabOf(BaseNSWindowController *window) {
        return static_cast<PreferencesWindowController *>(window)->viewController()->selectedTab();
    }

    void serveSurvey() {
        // showSurvey is what makes the controller show the sheet; the lists of options stay empty
        // because no test looks at them.
        service.on("GET", QStringLiteral("/api/v1/workspaces/w1/short-survey"),
                   Answer::json(QJsonObject{{"showSurvey", true},
                                            {"primaryGoalOptions", QJsonArray()},
                                            {"teamSizeOptions", QJsonArray()},
                                            {"billingModelOptions", QJsonArray()}}));
    }

    int made = 0;
};

TEST_F(Navigation, AuxiliaryWindowsOpenOnlyInASessionAndOneWindowIsReused) {
    controller->showAuth();
    controller->openPreferences();
    controller->openDeveloperConsole();
    controller->openAutotracker();
    // Zero means that the makers were not even called, not merely that no window became visible.
    EXPECT_EQ(made, 0);

    showFixtureSession();
    controller->openPreferences(Preferences::timer);
    controller->openPreferences(Preferences::account);
    ASSERT_NE(controller->preferencesWindowController(), nullptr);
    // Two requests for different tabs, one window: the second moves the open window from timer to
    // account.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(tabOf(controller->preferencesWindowController()), Preferences::account);
    EXPECT_TRUE(controller->preferencesWindowController()->window()->isVisible());
    // Read when the window was made: a value changed meanwhile shows in the next window only.
    auto *first = static_cast<PreferencesWindowController *>(controller->preferencesWindowController());
    const auto onTop = [](BaseNSWindowController *window) {
        auto *general = static_cast<PreferencesGeneralView *>(
            static_cast<PreferencesWindowController *>(window)->viewController()->view(Preferences::general));
        return general->row(QStringLiteral("Keep Hourvane on top of other windows"))->toggle()->isChecked();
    };
    // The setting is shared by the whole application, so its value is kept here and put back in
    // the last line. Testing against its opposite works whatever it was at the start.
    const bool wasOnTop = AppSharedData::showAppOnTopOfAllWindowses();
    AppSharedData::setShowAppOnTopOfAllWindowses(!wasOnTop);
    EXPECT_EQ(onTop(first), wasOnTop);

    first->window()->close();
    // Deletion on close is deferred to the event loop, which has to run before the controller can
    // report the window gone.
    settle(20);
    EXPECT_EQ(controller->preferencesWindowController(), nullptr);
    controller->openPreferences();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(tabOf(controller->preferencesWindowController()), Preferences::general);
    EXPECT_EQ(onTop(controller->preferencesWindowController()), !wasOnTop);
    QWidget *second = controller->preferencesWindowController()->window();
    // Distance of the frame, title bar included, from the middle of the usable screen. Horizontal
    // and vertical offsets are added: 3 and 5 give 8 and still pass.
    const QPoint offCentre = second->frameGeometry().center() - second->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 8);
    AppSharedData::setShowAppOnTopOfAllWindowses(wasOnTop);
}

TEST_F(Navigation, AMinimisedTrackerWindowIsRestoredNotMadeAgain) {
    showFixtureSession();
    controller->openAutotracker();
    QWidget *window = controller->autotrackerWindowController()->window();
    window->showMinimized();
    controller->openAutotracker();
    // The count also shows that the pointer taken before is still the controller's window, so the
    // next line looks at the right one.
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(Navigation, SigningOutClosesTheAuxiliaryWindowsAndKeepsTheMainOne) {
    QWidget mainWindow;
    mainWindow.show();
    controller->setWindow(&mainWindow);
    showFixtureSession();
    controller->openPreferences();
    controller->openDeveloperConsole();
    controller->logOut();
    settle(20);
    EXPECT_EQ(controller->preferencesWindowController(), nullptr);
    EXPECT_EQ(controller->developerWindowController(), nullptr);
    EXPECT_TRUE(mainWindow.isVisible());
    // The main window is a local of the test and goes before the controller does, so the
    // controller is told to forget it.
    controller->setWindow(nullptr);
}

TEST_F(Navigation, ShowingTheMainContentKeepsTheTopEdgeAndTakesItsHeight) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 120, 360, 300);
    controller->setWindow(&mainWindow);
    showFixtureSession();
    // The height goes from 300 to 500 with the top at 120, so the window grows downwards; position
    // and width stay.
    EXPECT_EQ(mainWindow.geometry(), QRect(100, 120, 360, 500));
    controller->setWindow(nullptr);
}

TEST_F(Navigation, TheSurveySheetHoldsTheSessionMenusUntilDismissed) {
    serveSurvey();
    controller->setSheetsPresentable(true);
    showFixtureSession();
    await(controller->showSurveyIfNeeded());
    ASSERT_TRUE(controller->sheet());
    // Points into the controller's own sheet. onDismiss empties that, so the pointer is not used
    // after the call.
    const auto *survey = std::get_if<SurveySheet>(&*controller->sheet());
    ASSERT_NE(survey, nullptr);
    EXPECT_TRUE(menu.sessionItemsOff());
    survey->onDismiss();
    EXPECT_FALSE(controller->sheet());
    EXPECT_TRUE(menu.sessionItemsOn());

    // The service's answer is still set to show the survey, so the absent sheet is due to the lost
    // network.
    setReachable(false);
    await(controller->showSurveyIfNeeded());
    EXPECT_FALSE(controller->sheet());

    controller->showFeedback();
    ASSERT_TRUE(controller->sheet() && std::holds_alternative<FeedbackSheet>(*controller->sheet()));
    // Unlike the survey, feedback leaves the session's items on.
    EXPECT_TRUE(menu.sessionItemsOn());
    controller->logOut();
    EXPECT_FALSE(controller->sheet());
}

// A window without the maker of sheets cannot present them: asking for one changes nothing, menus included.
TEST_F(Navigation, ASheetTheWindowCannotPresentChangesNothing) {
    // The survey is served just as in the test before, which leaves the missing
    // setSheetsPresentable call as the difference.
    serveSurvey();
    showFixtureSession();
    await(controller->showSurveyIfNeeded());
    EXPECT_FALSE(controller->sheet());
    EXPECT_TRUE(menu.sessionItemsOn());
    controller->showFeedback();
    EXPECT_FALSE(controller->sheet());
    EXPECT_TRUE(menu.sessionItemsOn());
}

} // namespace
} // namespace hv::test
