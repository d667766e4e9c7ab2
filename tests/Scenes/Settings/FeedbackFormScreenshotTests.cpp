/*
 * Takes pictures of the feedback form while its options load, when it is filled in and under the
 * daily limit alert, each in the light and the dark theme. Every test brings the form to its
 * state, waits for that state and then calls savePicture, which applies the theme to the sheet
 * before grabbing it.
 */
#include "Scenes/ScreenshotSupport.h"
#include "Scenes/Settings/FeedbackFormTestSupport.h"

#include "ExtensionsAndHelpers/AlertPresenter.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/PlaceholderTextEditor.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace hv::test {
namespace {

// The form in the light theme for false and the dark one for true.
class FeedbackFormScreenshotTest : public FeedbackFormTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FeedbackFormTest::SetUp();
        // Has to follow the base SetUp, which sets the light theme itself.
        setDarkTheme(GetParam());
        controlTheme::themeAlerts();
    }
    void TearDown() override {
        setDarkTheme(false);
        FeedbackFormTest::TearDown();
    }

    // The sheet takes the main window's themed palette in the application.
    void theme() { controlTheme::follow(sheet.get()); }

    void savePicture(const QString &name, const QList<QWidget *> &popups = {}) {
        theme();
        // The margin goes on all four sides of a popup, where the default widens only the bottom.
        saveScreenshot(sheet.get(), name, GetParam(), popups, QMargins(20, 20, 20, 20));
    }

    void fillIn() {
        fill(QStringLiteral("The weekly report could group the entries by client, with a total for each.\n\n"
                            "I would use it every Friday before sending invoices."));
        form->researchRow()->toggle()->click();
    }
};

TEST_P(FeedbackFormScreenshotTest, LoadingTheOptions) {
    // The delayed answer keeps the form loading long enough to be pictured. The sheet is built by
    // hand because open() returns only once loading is over.
    service.on("GET", optionsPath, Answer::json(model.feedbackOptions).delayed(1500));
    sheet = std::make_unique<QDialog>();
    auto *layout = new QVBoxLayout(sheet.get());
    layout->setContentsMargins(0, 0, 0, 0);
    form = new FeedbackView(
        provider.get(), [this] { ++dismissed; }, sheet.get());
    layout->addWidget(form);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    ASSERT_TRUE(spinUntil([&] { return form->isLoading(); }));
    spinFor(100);
    savePicture("FeedbackForm-loading");
    ASSERT_TRUE(spinUntil([&] { return !form->isLoading(); }));
}

TEST_P(FeedbackFormScreenshotTest, Filled) {
    open();
    fillIn();
    ASSERT_TRUE(form->submitButton()->isEnabled());
    savePicture("FeedbackForm-filled");
}

TEST_P(FeedbackFormScreenshotTest, UnderTheDailyLimitAlert) {
    model.feedbackDailyLimit = 0;
    open();
    fillIn();
    MessageBoxAlertPresenter boxes;
    bool pictured = false;
    // Runs while the alert is up. The picture has to be taken before the click, which ends the
    // alert and lets the submission go on.
    boxes.shown = [&](QMessageBox &box) {
        spinFor(100);
        savePicture("FeedbackForm-limit-alert", {&box});
        pictured = true;
        box.buttons().first()->click();
    };
    // Replaces the recording presenter, which answers without showing anything, by one that puts
    // up a real message box.
    AlertService::shared().setPresenter(&boxes);
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return pictured && !form->isLoading(); }));
    // The box presenter is local to this test, so the service must not keep pointing to it.
    AlertService::shared().setPresenter(&alerts);
    // The form has not asked to be closed after the alert.
    EXPECT_EQ(dismissed, 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, FeedbackFormScreenshotTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
