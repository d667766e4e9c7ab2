/*
 * Takes pictures of the idle prompt in three states, each in the light and the dark theme. The
 * fixture sets the theme, requires a project, a task and tags, and puts a running entry in place.
 * Each test then opens the prompt, brings it to its state and saves the window under a name of its
 * own.
 */
#include "Scenes/IdleTime/IdlePromptTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/LoaderModifier.h"

namespace hv::test {
namespace {

// The prompt in the light theme for false and the dark one for true, with the workspace requiring a project,
// a task and tags.
class IdlePromptScreenshotTest : public IdlePromptTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        IdlePromptTest::SetUp();
        // Has to follow the base SetUp, which sets the light theme itself and would undo the
        // choice.
        setDarkTheme(GetParam());
        changeSettings([](Workspace::Settings &settings) {
            settings.forceProjects = true;
            settings.forceTasks = true;
            settings.forceTags = true;
        });
        runEntry();
    }
    void TearDown() override {
        setDarkTheme(false);
        IdlePromptTest::TearDown();
    }

    IdleTimeView *openSettled() {
        IdleTimeView *view = openPrompt();
        EXPECT_NE(view, nullptr);
        // The pickers show their choices once their first pages are in.
        spinFor(300);
        return view;
    }

    void savePicture(const QString &name) { saveScreenshot(prompt->window(), name, GetParam()); }
};

TEST_P(IdlePromptScreenshotTest, AProjectATaskAndTags) {
    ASSERT_NE(openSettled(), nullptr);
    savePicture("IdlePrompt");
}

TEST_P(IdlePromptScreenshotTest, ARequiredDescriptionLeftEmpty) {
    changeSettings([](Workspace::Settings &settings) { settings.forceDescription = true; });
    IdleTimeView *view = openSettled();
    ASSERT_NE(view, nullptr);
    view->state().setDescription(QString());
    ASSERT_TRUE(view->state().isActionDisabled());
    savePicture("IdlePrompt-required-fields");
}

TEST_P(IdlePromptScreenshotTest, WhileAnAnswerIsSent) {
    IdleTimeView *view = openSettled();
    ASSERT_NE(view, nullptr);
    // The refusal is held back far longer than the spin below, so the loader is still up when the
    // picture is taken.
    service.on("PUT", "/write/v1/workspaces/w1/timeEntries/e-running/full",
               Answer::error(400, 501, QStringLiteral("Later")).delayed(1500));
    view->state().discardIdleTime(true);
    ASSERT_TRUE(view->loader()->isLoading());
    spinFor(100);
    savePicture("IdlePrompt-loading");
    // The answer is let in before the test ends, so the request is not still under way when
    // TearDown deletes the prompt.
    ASSERT_TRUE(spinUntil([&] { return !view->state().isLoading(); }));
}

INSTANTIATE_TEST_SUITE_P(Themes, IdlePromptScreenshotTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
