#include "Scenes/TimerBar/TimerBarTestSupport.h"

#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

using namespace hv;
using namespace hv::test;

namespace {

const QString searchPath = QStringLiteral("/api/v1/workspaces/w1/timeEntries");
const QString recentPath = QStringLiteral("/api/v1/workspaces/w1/timeEntries/recent");

// The description field of the idle bar, over suggestions the service answers as the test scripts them.
class TimerBarDescription : public TimerBarTest {
protected:
    void SetUp() override {
        TimerBarTest::SetUp();
        makeBar();
        service.clearRequests();
    }

    // The service answers a search with one suggestion named after the query, later for the slow queries.
    void answerSearches(const QStringList &slow = {}, int delayMs = 400) {
        service.on(
            "GET", searchPath, StandInService::Route{[slow, delayMs](const RecordedRequest &request) {
                const QString query =
                    QUrlQuery(QString::fromLatin1(request.query)).queryItemValue("searchValue", QUrl::FullyDecoded);
                const Answer answer = Answer::json(QJsonArray{
                    QJsonObject{{"id", "s-" + query}, {"description", query + " notes"}, {"projectName", "Website"}}});
                return slow.contains(query) ? answer.delayed(delayMs) : answer;
            }});
    }

    QStringList searchesSent() const {
        QStringList queries;
        for (const RecordedRequest &request : service.requestsTo(searchPath)) {
            queries << QUrlQuery(QString::fromLatin1(request.query)).queryItemValue("searchValue", QUrl::FullyDecoded);
        }
        return queries;
    }

    HourvaneDropdown *dropdown() const { return bar->descriptionField()->dropdown(); }
};

} // namespace

// A burst of keystrokes makes one search when typing pauses; the typed text reaches the bar then, and the list
// opens with a row per suggestion.
TEST_F(TimerBarDescription, TypingPausesMakeOneSearch) {
    answerSearches();
    HourvaneBaseTextField *field = bar->descriptionField()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Des"));
    time.advance(0.29);
    QCoreApplication::processEvents();
    EXPECT_TRUE(searchesSent().isEmpty());
    EXPECT_EQ(bar->description(), QString()) << "the binding does not follow each keystroke";
    time.advance(0.01);
    ASSERT_TRUE(settle([&] { return dropdown()->isShown(); }));
    EXPECT_EQ(searchesSent(), QStringList{"Des"});
    EXPECT_EQ(bar->description(), QStringLiteral("Des"));
    EXPECT_EQ(rowLabels(), QStringList{QStringLiteral("Des notes \u25CF Website")});
    EXPECT_TRUE(field->hasFocus()) << "the keyboard stays in the field while the list is open";
    // The list is wider than the field by the positioning view's overhang.
    EXPECT_EQ(dropdown()->popover()->width(),
              field->width() + TimeTrackerRunningDescriptionDropdownView::listExtraWidth);
}

// An answer for a text the user has changed since is dropped, even when it arrives last.
TEST_F(TimerBarDescription, StaleAnswersNeverShow) {
    answerSearches({QStringLiteral("Desi")});
    type(QStringLiteral("Desi"));
    type(QStringLiteral("Desk"));
    ASSERT_TRUE(settle([&] { return rowLabels() == QStringList{QStringLiteral("Desk notes \u25CF Website")}; }));
    spinFor(600);
    EXPECT_EQ(searchesSent(), (QStringList{"Desi", "Desk"}));
    EXPECT_EQ(rowLabels(), QStringList{QStringLiteral("Desk notes \u25CF Website")});
}

// A cleared field asks for the recent entries; a failed search closes the list without a word.
TEST_F(TimerBarDescription, EmptyTextAsksForRecentAndFailuresCloseTheList) {
    service.on("GET", recentPath, Answer::json(QJsonArray{QJsonObject{{"id", "r1"}, {"description", "Standup"}}}));
    type(QStringLiteral("x"));
    type(QString());
    ASSERT_TRUE(settle([&] { return rowLabels() == QStringList{QStringLiteral("Standup")}; }));
    EXPECT_EQ(service.requestsTo(recentPath).size(), 1);
    EXPECT_TRUE(dropdown()->isShown());
    EXPECT_EQ(bar->description(), QString());

    service.on("GET", searchPath, Answer::error(500, 500, QStringLiteral("down")));
    type(QStringLiteral("Stand"));
    ASSERT_TRUE(settle([&] { return !dropdown()->isShown(); }));
    spinFor(50);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// Return with the list closed reports no suggestion, after the typed text has reached the bar; picking a row
// reports its suggestion and closes the list first.
TEST_F(TimerBarDescription, ReturnAndPicksReportTheChoice) {
    store().setState(TimeTrackerRunningState::default_(Mode::manual));
    HourvaneBaseTextField *field = bar->descriptionField()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Planning"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(popover.has_value()) << "in manual mode a choice opens a new entry";
    EXPECT_EQ(popover->entry().description, QStringLiteral("Planning"));
    EXPECT_TRUE(field->hasFocus());
    popover.reset();

    // With the list shown and no row highlighted, Return chooses none either.
    answerSearches();
    type(QStringLiteral("Review"));
    ASSERT_TRUE(settle([&] { return dropdown()->isShown(); }));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(dropdown()->isShown());
    ASSERT_TRUE(popover.has_value());
    EXPECT_EQ(popover->entry().description, QStringLiteral("Review"));
    popover.reset();

    type(QStringLiteral("Review"));
    ASSERT_TRUE(settle([&] { return dropdown()->isShown(); }));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(dropdown()->isShown());
    ASSERT_TRUE(popover.has_value());
    EXPECT_EQ(popover->entry().description, QStringLiteral("Review notes")) << "the suggestion's, not the typed text";
    EXPECT_TRUE(popover->isNew);
}

// A disabled bar shows the field's text and placeholder but takes no typing.
TEST_F(TimerBarDescription, DisabledFieldTakesNoInput) {
    bar->setDescription(QStringLiteral("Kept"));
    store().setDisabled(true);
    HourvaneBaseTextField *field = bar->descriptionField()->field();
    EXPECT_FALSE(field->isEnabled());
    QTest::keyClicks(field, QStringLiteral("more"));
    EXPECT_EQ(field->text(), QStringLiteral("Kept"));
    EXPECT_EQ(field->toolTip(), QStringLiteral("Kept"));
    store().setDisabled(false);
    EXPECT_TRUE(field->isEnabled());
}

// The keys as the window system delivers them: each to the window that has the keyboard at that moment. Return's
// press confirms a dialog over the main window; its release then lands in the description field, which took no
// press of it and starts no timer. A whole Return in the field still does.
TEST_F(TimerBarDescription, AReleaseWhosePressWentElsewhereStartsNothing) {
    HourvaneBaseTextField *field = bar->descriptionField()->field();
    field->setFocus();
    QDialog dialog(window.get());
    auto *path = new QLineEdit(&dialog);
    auto *save = new QPushButton(QStringLiteral("Save"), &dialog);
    save->setDefault(true);
    QObject::connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *rows = new QVBoxLayout(&dialog);
    rows->addWidget(path);
    rows->addWidget(save);
    dialog.open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
    path->setFocus();
    QTest::keyClicks(path, QStringLiteral("/tmp/hourvane.log"));

    QTest::keyPress(QGuiApplication::focusWindow(), Qt::Key_Return);
    ASSERT_FALSE(dialog.isVisible()) << "the dialog closes on the press";
    // The window manager gives the keyboard back to the window beneath.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    ASSERT_TRUE(field->hasFocus());
    QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Return);
    spinFor(100);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(createdEntries().isEmpty());

    QTest::keyPress(QGuiApplication::focusWindow(), Qt::Key_Return);
    QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Return);
    EXPECT_TRUE(settle([&] { return manager->isRunning(); }, 0.05)) << "a Return of the field's own starts the timer";
}
