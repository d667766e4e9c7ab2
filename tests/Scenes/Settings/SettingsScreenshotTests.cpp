/*
 * Saves pictures of the settings sheet, its workspace question and the survey in several states,
 * in the light and in the dark theme. The setup selects the theme and puts fixed names into the
 * session; a test then shows its window, brings it into a state and lets it settle before the
 * picture, so that layout and painting have caught up. Where one window is pictured more than
 * once, the states follow each other in the same window.
 */
#include "Scenes/ScreenshotSupport.h"
#include "Scenes/Settings/SettingsTestSupport.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/Settings/SurveyView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>

namespace hv::test {
namespace {

// The sheet in its popover and the survey in a window, drawn light for false and dark for true, from a session
// in the shell fixture's workspace and its partner organisation.
class SettingsShots : public SettingsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        setDarkTheme(GetParam());
        controlTheme::themeAlerts();
        // A copy is changed and handed back with setUser(); changing the copy alone would leave
        // the session as it was. The workspace below is treated the same way.
        User user = session->user();
        user.name = QStringLiteral("Stand-in User");
        session->setUser(user);
        Workspace current = session->workspace();
        current.name = QStringLiteral("Acme Studio");
        current.settings.screenshotsEnabled = true;
        session->setWorkspace(current);
    }
    void TearDown() override {
        // The frame goes while its session still exists. The alert appearance and the theme are
        // not held by the fixture, so they are put back for the tests that follow.
        delete frame;
        MessageBoxAlertPresenter::setAppearance({});
        setDarkTheme(false);
        SettingsTest::TearDown();
    }

    PopoverFrame *showSheet() {
        // The QPointer is null before the first call and clears itself when the frame dies, so
        // this can run repeatedly.
        delete frame;
        frame = new PopoverFrame(makeSheet());
        frame->move(200, 100);
        frame->show();
        // Fills the list from the organisations the session already holds, so the picture does not
        // depend on a fetch finishing in time.
        sheet->store().updateOrganizations(session->organizations());
        settle(100);
        return frame;
    }

    // The theme is not part of the name; saveScreenshot receives it as an argument of its own.
    QString shot(const char *name) const { return QString::fromLatin1(name); }

    QPointer<PopoverFrame> frame;
};

TEST_P(SettingsShots, SheetWithItsListOpen) {
    showSheet();
    HourvaneComboBox *box = sheet->dropdown()->comboBox();
    box->dropdown()->open();
    settle(100);
    ASSERT_TRUE(box->dropdown()->isShown());
    // The open list is a popover of its own and is therefore passed along with the frame. The 20
    // is the bottom margin.
    saveScreenshot(frame, shot("settings-sheet-list-open"), GetParam(), {box->dropdown()->popover()},
                   QMargins(0, 0, 0, 20));
}

TEST_P(SettingsShots, SheetWithoutScreenshotsAndOffline) {
    Workspace current = session->workspace();
    // Switched off before showSheet(), which builds the sheet from this session.
    current.settings.screenshotsEnabled = false;
    session->setWorkspace(current);
    showSheet();
    saveScreenshot(frame, shot("settings-sheet-without-screenshots"), GetParam());
    reachability.startMonitoring();
    // The sheet stays open while the connection goes, so the second picture shows how it reacts
    // and not how it opens.
    monitor->change(ConnectionKind::none);
    settle(50);
    saveScreenshot(frame, shot("settings-sheet-offline"), GetParam());
}

TEST_P(SettingsShots, SwitchWorkspaceQuestion) {
    showSheet();
    // Runs the real message box and takes its picture from the shown callback. The box is modal,
    // so the callback then clicks "Cancel"; without that click runModal() would not return.
    class PicturedAlerts final : public AlertPresenter {
    public:
        bool dark = false;
        int pictures = 0;
        std::optional<int> runModal(const Alert &alert) override {
            MessageBoxAlertPresenter boxes;
            boxes.shown = [this](QMessageBox &box) {
                (void)QTest::qWaitForWindowExposed(&box);
                saveScreenshot(&box, QStringLiteral("settings-switch-workspace-alert"), dark);
                ++pictures;
                for (QAbstractButton *button : box.buttons()) {
                    if (button->text() == QStringLiteral("Cancel")) {
                        button->click();
                    }
                }
            };
            (void)alert;
            return boxes.runModal(alert);
        }
    } pictured;
    pictured.dark = GetParam();
    AlertService::shared().setPresenter(&pictured);
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w4")));
    // The question comes after selectWorkspace() has returned, so the event loop has to run until
    // the box has been pictured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictured.pictures == 1; }, 10000));
    AlertService::shared().setPresenter(&alerts);
}

TEST_P(SettingsShots, SurveyEmptyFilledAndSending) {
    const auto options = [](std::initializer_list<std::pair<const char *, const char *>> entries) {
        QList<Survey::Answer> list;
        for (const auto &[label, key] : entries) {
            // Labels are read as UTF-8 because some hold an en dash, as "2–10 people" does; the
            // keys are plain ASCII.
            list.append({QString::fromUtf8(label), QString::fromLatin1(key)});
        }
        return list;
    };
    Survey survey;
    survey.show = true;
    survey.primaryGoal = options({{"Track my team's time", "goal.team"}, {"Bill clients", "goal.bill"}});
    survey.teamSize = options({{"2–10 people", "size.small"}, {"11–50 people", "size.medium"}});
    survey.billingModel = options({{"hourly", "bill.hourly"}, {"fixed price", "bill.fixed"}});
    // The answer is held back for 5 seconds, so the survey is still sending when it is pictured
    // about 200 ms after submit().
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/short-survey"), Answer::empty(200).delayed(5000));

    QWidget window;
    controlTheme::follow(&window);
    window.setAutoFillBackground(true);
    // The window owns the layout and the view, and both go with it at the end of the test.
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new SurveyView(
        *session, survey, [] {}, &window);
    layout->addWidget(view);
    window.show();
    settle(50);
    saveScreenshot(&window, shot("survey-empty"), GetParam());
    view->select(1, QStringLiteral("goal.team"));
    view->select(2, QStringLiteral("size.small"));
    view->select(3, QStringLiteral("bill.hourly"));
    settle(50);
    saveScreenshot(&window, shot("survey-filled"), GetParam());
    view->submit();
    settle(200);
    ASSERT_TRUE(view->isLoading());
    saveScreenshot(&window, shot("survey-sending"), GetParam());
}

// Bool() yields false and true, so a test of the suite runs once light and once dark.
INSTANTIATE_TEST_SUITE_P(Themes, SettingsShots, ::testing::Bool());

} // namespace
} // namespace hv::test
