#include "ShellTestSupport.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace hv::test {
namespace {

// A window with the four preference tabs, counting how many were made.
class Navigation : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const auto make = [this](DataProvider &) {
            ++made;
            auto *window = new QWidget();
            window->setAttribute(Qt::WA_DeleteOnClose);
            auto *tabs = new QTabWidget(window);
            for (const char *name : {"General", "Timer", "Tracker", "Account"}) {
                tabs->addTab(new QWidget(), QString::fromLatin1(name));
            }
            return std::make_unique<BaseNSWindowController>(window);
        };
        controller->setWindowMakers({make, make, make});
    }

    static int tabOf(BaseNSWindowController *window) {
        return window->window()->findChild<QTabWidget *>()->currentIndex();
    }

    void serveSurvey() {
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
    EXPECT_EQ(made, 0);

    showFixtureSession();
    controller->openPreferences(Preferences::timer);
    controller->openPreferences(Preferences::account);
    ASSERT_NE(controller->preferencesWindowController(), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(tabOf(controller->preferencesWindowController()), 3);
    EXPECT_TRUE(controller->preferencesWindowController()->window()->isVisible());

    controller->preferencesWindowController()->window()->close();
    settle(20);
    EXPECT_EQ(controller->preferencesWindowController(), nullptr);
    controller->openPreferences();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(tabOf(controller->preferencesWindowController()), 0);
}

TEST_F(Navigation, AMinimisedTrackerWindowIsRestoredNotMadeAgain) {
    showFixtureSession();
    controller->openAutotracker();
    QWidget *window = controller->autotrackerWindowController()->window();
    window->showMinimized();
    controller->openAutotracker();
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
    controller->setWindow(nullptr);
}

TEST_F(Navigation, ShowingTheMainContentKeepsTheTopEdgeAndTakesItsHeight) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 120, 360, 300);
    controller->setWindow(&mainWindow);
    showFixtureSession();
    EXPECT_EQ(mainWindow.geometry(), QRect(100, 120, 360, 500));
    controller->setWindow(nullptr);
}

TEST_F(Navigation, TheSurveySheetHoldsTheSessionMenusUntilDismissed) {
    serveSurvey();
    controller->setSheetsPresentable(true);
    showFixtureSession();
    await(controller->showSurveyIfNeeded());
    ASSERT_TRUE(controller->sheet());
    const auto *survey = std::get_if<SurveySheet>(&*controller->sheet());
    ASSERT_NE(survey, nullptr);
    EXPECT_TRUE(menu.sessionItemsOff());
    survey->onDismiss();
    EXPECT_FALSE(controller->sheet());
    EXPECT_TRUE(menu.sessionItemsOn());

    setReachable(false);
    await(controller->showSurveyIfNeeded());
    EXPECT_FALSE(controller->sheet());

    controller->showFeedback();
    ASSERT_TRUE(controller->sheet() && std::holds_alternative<FeedbackSheet>(*controller->sheet()));
    EXPECT_TRUE(menu.sessionItemsOn());
    controller->logOut();
    EXPECT_FALSE(controller->sheet());
}

// A window without the maker of sheets cannot present them: asking for one changes nothing, menus included.
TEST_F(Navigation, ASheetTheWindowCannotPresentChangesNothing) {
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
