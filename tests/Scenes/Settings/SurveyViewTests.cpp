/*
 * Checks the short survey twice: as a form on its own, and as the sheet the main window shows when
 * the service asks for it. The form is built from the service's JSON, takes an answer to each of
 * three questions, posts the chosen keys and calls back when it is done. The tests on the form
 * count those callbacks and read the request that was sent. The window tests let the controller
 * ask the service first, then follow the dialog, the controller's sheet and the state of the
 * session menu items together. These have to agree, because the survey blocks the session's menus
 * for as long as it is up.
 */
#include "Scenes/Settings/SettingsTestSupport.h"

#include "Scenes/AccessibleTreeSupport.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Settings/SheetDismissalLock.h"
#include "Scenes/Settings/SurveyView.h"
#include "Scenes/Shell/AppCoordinatorView.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/ScreenMakers.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace hv::test {
namespace {

// Names workspace w1, the same one the window tests insert their surveys for. It serves both to
// script the answer and to find the requests.
const QString surveyPath = QStringLiteral("/write/v1/workspaces/w1/short-survey");

// The label is what the menu shows and the key is what a submission sends, so tests select and
// compare by key.
QJsonArray options(std::initializer_list<std::pair<const char *, const char *>> labelsAndKeys) {
    QJsonArray list;
    for (const auto &[label, key] : labelsAndKeys) {
        list.append(QJsonObject{{"label", label}, {"localizationKey", key}});
    }
    return list;
}

// The billing answers can be replaced, with an empty list for instance, to get a survey whose
// third question has nothing to choose. One label holds markup and one a dash outside ASCII, to
// show that texts arrive unchanged.
QJsonObject surveyJson(bool show, QJsonArray billing = options({{"hourly", "bill.hourly"}, {"fixed", "bill.fixed"}})) {
    return {{"showSurvey", show},
            {"primaryGoalOptions", options({{"Track <b>my</b> time", "goal.me"}, {"Bill clients", "goal.bill"}})},
            {"teamSizeOptions", options({{"just me", "size.1"}, {"2–10", "size.10"}})},
            {"billingModelOptions", billing}};
}

class SurveySheetTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        session = &showFixtureSession();
        dismissed = 0;
    }
    void TearDown() override {
        // The form was built on the session, so it goes before the base class takes its fixture
        // down.
        view.reset();
        ShellTest::TearDown();
    }

    // Shows a new form and drops the earlier one, so menus and buttons taken from a previous call
    // are no longer valid.
    SurveyView *survey(QJsonObject json = surveyJson(true)) {
        view = std::make_unique<SurveyView>(*session, Survey::fromJson(json), [this] { ++dismissed; });
        view->show();
        return view.get();
    }

    // Needs a form made by survey(). It picks the second goal, the first size and the second
    // billing model, all by key.
    void answerAll() {
        view->select(1, QStringLiteral("goal.bill"));
        view->select(2, QStringLiteral("size.1"));
        view->select(3, QStringLiteral("bill.fixed"));
    }

    DataProvider *session = nullptr;
    std::unique_ptr<SurveyView> view;
    // A count and not a flag, so a form that closes twice is noticed.
    int dismissed = 0;
};

TEST_F(SurveySheetTest, ShowsTheQuestionsAndTheServicesAnswersAsTheyCame) {
    survey();
    const QList<GroupBoxRow *> rows = view->findChildren<GroupBoxRow *>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->titleText(), QStringLiteral("I’m here to"));
    EXPECT_EQ(rows[1]->titleText(), QStringLiteral("with my team of"));
    EXPECT_EQ(rows[2]->titleText(), QStringLiteral("and our primary billing model is"));
    QComboBox *goal = view->menu(1);
    // Three entries for two answers: index 0 is the placeholder, and the service's answers start
    // at 1.
    ASSERT_EQ(goal->count(), 3);
    EXPECT_EQ(goal->itemText(0), QStringLiteral("Select primary goal"));
    EXPECT_EQ(goal->itemText(1), QStringLiteral("Track <b>my</b> time"));
    EXPECT_EQ(view->menu(2)->itemText(0), QStringLiteral("Select size"));
    EXPECT_EQ(view->menu(3)->itemText(0), QStringLiteral("Select model"));
    EXPECT_EQ(goal->currentIndex(), 0);
}

// A reader hears each menu by its question, then the answer it shows.
TEST_F(SurveySheetTest, EachMenuReadsAsItsQuestionWithTheAnswerAsItsValue) {
    // Installed before the form is made, so that its menus can be asked for their accessible
    // interfaces.
    installAccessibleInterfaces();
    survey();
    // Index 2 is the second answer, "2–10", as the placeholder takes index 0. The other menu is
    // left alone and reads its placeholder as the value.
    view->menu(2)->setCurrentIndex(2);
    const struct {
        int question;
        const char *name;
        const char *value;
    } menus[] = {{1, "I’m here to", "Select primary goal"}, {2, "with my team of", "2–10"}};
    for (const auto &[question, name, value] : menus) {
        SCOPED_TRACE(question);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(view->menu(question));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(read->text(QAccessible::Value), QString::fromUtf8(value));
    }
}

// The survey paints its own background: in the dark theme it is dark even in a window that keeps a light palette.
TEST_F(SurveySheetTest, PaintsItsOwnBackgroundInTheTheme) {
    // The system theme is switched off first, so that the app's own dark setting is the one that
    // counts.
    AppSharedData::setUseSystemThemeEnabled(false);
    AppSharedData::setDarkModeEnabled(true);
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    // Theme settings are shared by the whole process. The guard brings back the light theme on
    // every way out of the test, a failed assertion included.
    const auto light = qScopeGuard([] {
        AppSharedData::setDarkModeEnabled(false);
        NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    });
    QWidget sheet;
    sheet.setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
    auto *layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form gets the light sheet as its parent and would inherit that palette, so a dark pixel
    // can only come from its own painting.
    auto *form = new SurveyView(
        *session, Survey::fromJson(surveyJson(true)), [] {}, &sheet);
    layout->addWidget(form);
    sheet.show();
    const QImage drawn = sheet.grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(form->mapTo(&sheet, QPoint(2, 2)))), controlTheme::windowBackground());
}

TEST_F(SurveySheetTest, TheButtonWaitsForAnAnswerToEachQuestion) {
    survey();
    const struct {
        int question;
        int menuIndex;
        // The button's state after each step. It turns on when question 3 completes the set, off
        // when question 2 goes back to its placeholder at index 0, and on again with a new answer.
        bool enabled;
    } steps[] = {{1, 2, false}, {2, 1, false}, {3, 2, true}, {2, 0, false}, {2, 2, true}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.question * 10 + step.menuIndex);
        QComboBox *menu = view->menu(step.question);
        menu->setCurrentIndex(step.menuIndex);
        // Setting the index from code does not emit activated, which stands for a choice by the
        // user, so it is emitted by hand.
        emit menu->activated(step.menuIndex);
        EXPECT_EQ(view->submitButton()->isEnabled(), step.enabled);
    }
    EXPECT_EQ(view->selection(), (QMap<int, QString>{{1, "goal.bill"}, {2, "size.10"}, {3, "bill.fixed"}}));

    // With no billing answers question 3 cannot be answered, so the button stays off although the
    // other two are.
    survey(surveyJson(true, QJsonArray()));
    view->select(1, QStringLiteral("goal.me"));
    view->select(2, QStringLiteral("size.1"));
    EXPECT_EQ(view->menu(3)->count(), 1) << "only the placeholder";
    EXPECT_FALSE(view->submitButton()->isEnabled());
}

TEST_F(SurveySheetTest, SendsTheAnswersKeysAndClosesWhileTheSheetWaitsDisabled) {
    // The answer is held back for 300 ms, so the checks right after the click see the form while
    // its request is still under way.
    service.on("POST", surveyPath, Answer::empty(200).delayed(300));
    survey();
    answerAll();
    view->submitButton()->click();
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->submitButton()->isLoading());
    EXPECT_FALSE(view->submitButton()->isEnabled());
    EXPECT_FALSE(view->menu(1)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed == 1; }, 10000));
    ASSERT_EQ(requestsTo(surveyPath).size(), 1);
    // The body carries the keys and not the labels, one field for each question.
    EXPECT_EQ(requestsTo(surveyPath).first().jsonBody(), (QJsonObject{{"primaryGoalLocalizationKey", "goal.bill"},
                                                                      {"teamSizeLocalizationKey", "size.1"},
                                                                      {"billingModelLocalizationKey", "bill.fixed"}}));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SurveySheetTest, AnAnswerGivenAlreadyClosesQuietlyAndOtherFailuresKeepTheAnswers) {
    struct Row {
        const char *name;
        // Run inside the loop, just before the form is made, so that the script of one case does
        // not apply to the cases before it.
        std::function<void()> prepare;
        bool closes;
        QString message;
    };
    const QList<Row> rows{
        {"answered already",
         [this] { service.on("POST", surveyPath, Answer::error(400, 1111, "Survey already completed")); },
         true,
         {}},
        {"another service error", [this] { service.on("POST", surveyPath, Answer::error(500, 500, "Try later")); },
         false, "Try later"},
        {"offline", [this] { setReachable(false); }, false, "No internet connection"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The connection, the alerts and the count are reset before each case prepares its own
        // failure.
        setReachable(true);
        alerts.alerts.clear();
        dismissed = 0;
        row.prepare();
        survey();
        answerAll();
        view->submit();
        // Ends on either outcome: the form closed, or it stopped loading and stayed. The pause
        // after it lets a late alert or a second dismissal show up before the counts are checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed > 0 || !view->isLoading(); }, 10000));
        settle(100);
        EXPECT_EQ(dismissed, row.closes ? 1 : 0);
        if (row.closes) {
            EXPECT_TRUE(alerts.alerts.isEmpty());
            continue;
        }
        ASSERT_EQ(alerts.alerts.size(), 1);
        EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Something went wrong"));
        EXPECT_TRUE(alerts.alerts[0].message.contains(row.message)) << alerts.alerts[0].message.toStdString();
        // After a failure the three answers are kept and the form is usable again, so the user can
        // send them once more without choosing anew.
        EXPECT_EQ(view->selection().size(), 3);
        EXPECT_TRUE(view->submitButton()->isEnabled());
        EXPECT_TRUE(view->menu(1)->isEnabled());
    }
}

TEST_F(SurveySheetTest, CtrlShiftSSubmitsOnlyWhenTheButtonIsEnabled) {
    survey();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->select(1, QStringLiteral("goal.me"));
    view->select(2, QStringLiteral("size.1"));
    // With two of three answers given the shortcut must do nothing. The pause leaves time for a
    // request that should not be sent.
    QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    settle(200);
    EXPECT_TRUE(requestsTo(surveyPath).isEmpty());
    view->select(3, QStringLiteral("bill.hourly"));
    QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed == 1; }, 10000));
    EXPECT_EQ(requestsTo(surveyPath).size(), 1);
}

// MARK: - In the main window

class SurveyInWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AppCoordinatorView::Screens screens;
        // Only the sheet maker is supplied, as these tests look at the dialog and not at the
        // screens behind it.
        screens.sheet = makeMainWindowSheet;
        view = new AppCoordinatorView(*controller, screens, reachability);
        controller->windowDidLoad(&window, view);
        window.resize(400, 600);
        window.show();
        // The session comes last, when the controller already has its window and view to show it
        // in.
        showFixtureSession();
    }
    void TearDown() override {
        // The window is a member and outlives this call, so its content is taken out and deleted
        // here, before the base class takes down what that content uses.
        delete window.takeCentralWidget();
        ShellTest::TearDown();
    }

    MainWindow window;
    AppCoordinatorView *view = nullptr;
};

TEST_F(SurveyInWindow, TheServiceDecidesWhetherTheSurveyComesUp) {
    // The order matters: once the survey has come up it stays, so the case that expects no dialog
    // has to run first.
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        model.surveys.insert(QStringLiteral("w1"), surveyJson(show));
        await(controller->showSurveyIfNeeded());
        EXPECT_EQ(view->sheetDialog() != nullptr, show);
        // The menu's session items are off exactly when the survey is up.
        EXPECT_EQ(menu.sessionItemsOff(), show);
    }
    ASSERT_NE(view->sheetDialog()->findChild<SurveyView *>(), nullptr);
}

TEST_F(SurveyInWindow, NeitherEscapeNorTheCloseButtonEndTheSurveyOnlyItsAnswersDo) {
    model.surveys.insert(QStringLiteral("w1"), surveyJson(true));
    await(controller->showSurveyIfNeeded());
    QDialog *dialog = view->sheetDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    // close() returns false when the dialog refuses the close event, which is what the window's
    // close button would meet.
    EXPECT_FALSE(dialog->close());
    settle(50);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(controller->sheet());
    EXPECT_TRUE(menu.sessionItemsOff());

    auto *survey = dialog->findChild<SurveyView *>();
    ASSERT_NE(survey, nullptr);
    survey->select(1, QStringLiteral("goal.me"));
    survey->select(2, QStringLiteral("size.1"));
    survey->select(3, QStringLiteral("bill.hourly"));
    survey->submit();
    // The submission is answered in the event loop; the sheet is gone only after the answer
    // arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->sheet(); }, 10000));
    EXPECT_TRUE(menu.sessionItemsOn());
    // Answered, the service asks no more.
    await(controller->showSurveyIfNeeded());
    EXPECT_FALSE(controller->sheet());
}

// Offline the answers cannot be sent: after the failure the user may close the survey (Escape, or the window's
// close button, which comes back), the menus return to the session, and the survey is asked again the next time.
TEST_F(SurveyInWindow, AfterAFailedSubmissionTheSurveyClosesAndIsAskedAgainNextTime) {
    model.surveys.insert(QStringLiteral("w1"), surveyJson(true));
    await(controller->showSurveyIfNeeded());
    // Guarded, because closing the survey below may delete the dialog.
    QPointer<QDialog> dialog = view->sheetDialog();
    ASSERT_NE(dialog, nullptr);
    // Without this hint the window offers no close button. It is checked again after the failure,
    // when it must have come back.
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto *survey = dialog->findChild<SurveyView *>();
    ASSERT_NE(survey, nullptr);
    survey->select(1, QStringLiteral("goal.me"));
    survey->select(2, QStringLiteral("size.1"));
    survey->select(3, QStringLiteral("bill.hourly"));
    // Cut off only now, as the survey itself had to be fetched from the service first.
    setReachable(false);
    survey->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !survey->isLoading(); }, 10000));
    settle(50);
    ASSERT_TRUE(dialog->isVisible()) << "the failure keeps the answers on screen";
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->sheet(); }, 10000));
    EXPECT_TRUE(menu.sessionItemsOn());
    // No request reached the service, so the survey still counts as unanswered there, and the next
    // question to the service brings it up again.
    EXPECT_TRUE(requestsTo(surveyPath).isEmpty());

    setReachable(true);
    await(controller->showSurveyIfNeeded());
    EXPECT_TRUE(controller->sheet()) << "not answered, the survey is asked again";
    EXPECT_TRUE(menu.sessionItemsOff());
}

} // namespace
} // namespace hv::test
