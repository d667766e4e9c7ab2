/*
 * Works the feedback form through its widgets and checks three results: the requests the service
 * received, the alerts presented and the count of dismissals. A test usually calls open() to load
 * the options, edits fields or calls fill(), presses a button and then waits with spinUntil,
 * because loading, sending and alerts finish on later turns of the event loop. The fixture's model
 * and service decide the answers, so they are set up before the step that sends the request.
 * Alerts and dismissals add up over several openings in one test, so loops clear them or count on
 * from the earlier value.
 */
#include "Scenes/Settings/FeedbackFormTestSupport.h"

#include "Scenes/AccessibleTreeSupport.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/PlaceholderTextEditor.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>

namespace hv::test {
namespace {

// The 5 is part of the fixed text and not read from the model: the daily limit test sets the
// model's limit to 0 and still expects this title.
const QString limitTitle =
    QStringLiteral("You've reached the limit of 5 feedback submissions for today. Please try again tomorrow.");
const QString thanksTitle = QStringLiteral("Thank you for submitting your feedback!");

// Keeps the order of the picker, so comparing the result with a list checks the order as well as
// the entries.
QStringList labelsOf(const QComboBox *picker) {
    QStringList labels;
    for (int i = 0; i < picker->count(); ++i) {
        labels.append(picker->itemText(i));
    }
    return labels;
}

// MARK: - Loading

TEST_F(FeedbackFormTest, TheDesktopPlatformIsChosenWhenOfferedAndTheCategoryNever) {
    // The platform is found by its exact key. The last row differs from the first one's desktop
    // key in upper case alone, and nothing is chosen for it.
    const struct {
        const char *name;
        QJsonArray platforms;
        std::optional<QString> chosen;
    } cases[] = {
        {"offered second",
         {option("feedback.platform.web", "Web app"), option("feedback.platform.desktop.mac.app", "Desktop app")},
         QStringLiteral("Desktop app")},
        {"not offered", {option("feedback.platform.web", "Web app")}, std::nullopt},
        {"in other letters", {option("Feedback.Platform.Desktop.Mac.App", "Desktop app")}, std::nullopt},
    };
    for (const auto &c : cases) {
        // Has to come before open(), as the form gets its choices from the load that opening
        // starts.
        model.feedbackOptions.insert("platformOptions", c.platforms);
        open();
        // Turned into an optional label so that "nothing chosen" compares as nullopt and a missing
        // platform is not dereferenced.
        EXPECT_EQ(form->platform() ? std::optional(form->platform()->label) : std::nullopt, c.chosen) << c.name;
        EXPECT_EQ(form->platformPicker()->currentText(), c.chosen.value_or(QString())) << c.name;
        EXPECT_FALSE(form->category().has_value()) << c.name;
        // Qt uses -1 for no current item: the picker holds its two entries but has none selected.
        EXPECT_EQ(form->categoryPicker()->currentIndex(), -1) << c.name;
        EXPECT_EQ(labelsOf(form->categoryPicker()), QStringList({"Idea", "Something is broken"})) << c.name;
        EXPECT_FALSE(form->submitButton()->isEnabled()) << c.name;
    }
    // Every opening loads again.
    EXPECT_EQ(service.requestsTo(optionsPath).size(), 3);
}

// A reader hears each menu by its row's title, then the choice it shows: none yet for the category.
TEST_F(FeedbackFormTest, EachMenuReadsAsItsRowsTitleWithTheChoiceAsItsValue) {
    // Comes before open() because Qt keeps the accessible interface it has made for an object; one
    // created earlier would stay in use for the menu.
    installAccessibleInterfaces();
    open();
    const struct {
        QComboBox *menu;
        const char *name;
        const char *value;
    } menus[] = {{form->platformPicker(), "Platform", "Desktop app"}, {form->categoryPicker(), "Category", ""}};
    for (const auto &[menu, name, value] : menus) {
        SCOPED_TRACE(name);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(read->text(QAccessible::Value), QString::fromUtf8(value));
    }
}

// The form paints its own background: in the dark theme it is dark even in a window that keeps a light palette.
TEST_F(FeedbackFormTest, PaintsItsOwnBackgroundInTheTheme) {
    setDarkTheme(true);
    // Puts the light theme back however the test ends, so that the dark one does not carry over
    // into later tests.
    const auto light = qScopeGuard([] { setDarkTheme(false); });
    open();
    // Without the light palette behind it, the corner could be dark merely because the window is,
    // and the test would pass for a form that paints nothing.
    sheet->setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
    const QImage drawn = sheet->grab().toImage();
    // The picture is of the sheet, so the point 2 pixels inside the form's top left corner is
    // converted to the sheet's coordinates.
    const QPoint corner = form->mapTo(sheet.get(), QPoint(2, 2));
    EXPECT_EQ(QColor(drawn.pixel(corner)), controlTheme::windowBackground());
}

TEST_F(FeedbackFormTest, AFailedLoadLeavesOnlyCancel) {
    // Registered before open(), so that the first load already fails. The message of the answer is
    // what the alert shows.
    service.on("GET", optionsPath, Answer::error(500, 500, QStringLiteral("Feedback is resting")));
    open();
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.at(0).message, "Feedback is resting");
    EXPECT_EQ(form->platformPicker()->count(), 0);
    EXPECT_FALSE(form->platform().has_value());
    EXPECT_FALSE(form->submitButton()->isEnabled());
    EXPECT_TRUE(form->cancelButton()->isEnabled());
    // Nothing has been entered, so Cancel dismisses within the click and asks no question.
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(FeedbackFormTest, OfflineNeitherOpeningNorSubmittingSendsARequest) {
    open();
    fill();
    ASSERT_TRUE(form->submitButton()->isEnabled());
    setReachable(false);
    // Forgets the options request of the opening above, so that the empty list at the end covers
    // both the submission and the second opening.
    service.clearRequests();
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty() && !form->isLoading(); }));
    const QString offline = HourvaneError(HourvaneError::Kind::noInternetConnection).message();
    EXPECT_EQ(alerts.alerts.at(0).message, offline);
    EXPECT_EQ(form->text(), "Please add a dark menu bar icon");

    open();
    ASSERT_TRUE(spinUntil([&] { return alerts.alerts.size() == 2; }));
    EXPECT_EQ(alerts.alerts.at(1).message, offline);
    // The options loaded while online are not reused: an opening without a connection starts with
    // an empty picker.
    EXPECT_EQ(form->platformPicker()->count(), 0);
    EXPECT_TRUE(service.requests().isEmpty());
}

// MARK: - Editing

TEST_F(FeedbackFormTest, SubmitNeedsAPlatformACategoryAndAText) {
    open();
    // The platform is preselected by the load, so at this point the category and the text are what
    // is missing.
    EXPECT_TRUE(form->isSubmitDisabled());
    chooseCategory(1);
    EXPECT_TRUE(form->isSubmitDisabled());
    // Spaces, tabs and line breaks count as no text here, while one visible character among blanks
    // is enough.
    form->editor()->setText(QStringLiteral(" \n\t "));
    EXPECT_TRUE(form->isSubmitDisabled());
    form->editor()->setText(QStringLiteral(" x "));
    EXPECT_FALSE(form->isSubmitDisabled());
    EXPECT_TRUE(form->submitButton()->isEnabled());
    // Clearing the picker clears the form's platform too, which disables Submit although the
    // category and the text are still there.
    form->platformPicker()->setCurrentIndex(-1);
    EXPECT_TRUE(form->isSubmitDisabled());
    EXPECT_FALSE(form->submitButton()->isEnabled());
}

TEST_F(FeedbackFormTest, TheTextKeepsItsFirst4000Characters) {
    open();
    QPlainTextEdit *editor = form->editor()->editor();
    editor->setFocus();
    // Inserted in one step, so the limit has to cut a long paste and not just refuse further
    // typing. The editor is checked beside the form's text, so that it never shows characters the
    // form has dropped.
    editor->insertPlainText(QString(5000, u'x'));
    EXPECT_EQ(form->text(), QString(4000, u'x'));
    EXPECT_EQ(editor->toPlainText(), QString(4000, u'x'));

    // Typed at the end of a full text, a character is dropped; typed elsewhere, it pushes the last one out.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("y"));
    EXPECT_EQ(form->text(), QString(4000, u'x'));
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(editor, QStringLiteral("y"));
    // 4000 x and the new y make 4001 characters; the cut at the end takes one x and leaves the y
    // with 3999 x.
    EXPECT_EQ(form->text(), u'y' + QString(3999, u'x'));

    // A flag and a family are one character each, however many code points they take.
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    // In UTF-16 the flag takes 4 units and the family 8, three surrogate pairs and two joiners, so
    // a limit counted in units would cut into them.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // 3998 letters, a flag and a family are exactly 4000 characters, though 4010 units long. The
    // second flag would be number 4001 and is dropped whole.
    EXPECT_EQ(FeedbackView::limitedText(QString(3998, u'a') + flag + family + flag),
              QString(3998, u'a') + flag + family);
    EXPECT_EQ(FeedbackView::limitedText(QString(3999, u'a') + family), QString(3999, u'a') + family);
}

TEST_F(FeedbackFormTest, CancelAsksOnlyOnceACategoryOrATextIsThere) {
    // Another platform or the research opt-in is not worth a question. Blanks are, even though
    // Submit treats them as no text: the question looks for any text, Submit for a visible one.
    const struct {
        const char *name;
        std::function<void()> edit;
        bool asks;
    } cases[] = {
        {"untouched", {}, false},
        {"another platform", [this] { form->platformPicker()->setCurrentIndex(0); }, false},
        {"research opt-in", [this] { form->researchRow()->toggle()->click(); }, false},
        {"a category", [this] { chooseCategory(0); }, true},
        {"blanks only", [this] { form->editor()->setText(QStringLiteral("  \n")); }, true},
    };
    for (const auto &c : cases) {
        open();
        // The untouched row has an empty function, and calling that would throw.
        if (c.edit) {
            c.edit();
        }
        alerts.alerts.clear();
        dismissed = 0;
        // The answer is an index into the alert's button titles, so 0 is "Discard" and 1 is "Back
        // to form".
        alerts.answer = 1; // "Back to form"
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        // A fixed wait, because in the rows without a question there is no event to wait for; an
        // unexpected alert gets time to appear.
        spinFor(20);
        EXPECT_EQ(dismissed, c.asks ? 0 : 1) << c.name;
        ASSERT_EQ(alerts.alerts.size(), c.asks ? 1 : 0) << c.name;
        if (c.asks) {
            const Alert &question = alerts.alerts.at(0);
            EXPECT_EQ(question.title, "Discard feedback");
            EXPECT_EQ(question.message, "If you cancel now, your feedback will not be saved and you’ll need to start "
                                        "over later.");
            EXPECT_EQ(question.buttonTitles, QStringList({"Discard", "Back to form"}));
            // The second click shows that going back left the form usable, and that "Discard" then
            // dismisses it once.
            alerts.answer = 0;
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
            EXPECT_TRUE(spinUntil([&] { return dismissed == 1; })) << c.name;
        }
    }
}

TEST_F(FeedbackFormTest, EscapeAndTheWindowsCloseAreCancel) {
    open();
    QTest::keyClick(form->editor()->editor(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    // A dismissal raises the counter and leaves the sheet on screen, so the test goes on with the
    // same form.
    EXPECT_TRUE(sheet->isVisible());

    fill();
    alerts.answer = 1;
    QTest::keyClick(form->editor()->editor(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return alerts.alerts.size() == 1; }));
    // close() returning false means the window refused to close; the question follows later, hence
    // the wait for a second alert.
    EXPECT_FALSE(sheet->close());
    ASSERT_TRUE(spinUntil([&] { return alerts.alerts.size() == 2; }));
    EXPECT_EQ(alerts.alerts.at(1).title, "Discard feedback");
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(sheet->isVisible());
}

// MARK: - Sending

TEST_F(FeedbackFormTest, TheSubmissionCarriesTheKeysTheTrimmedTextAndTheOptIn) {
    open();
    chooseCategory(1);
    QTest::keyClicks(form->editor()->editor(), QStringLiteral("  Group the reports by client"));
    QTest::keyClick(form->editor()->editor(), Qt::Key_Return);
    // One click gives productResearch true in the body, so the opt-in starts switched off.
    form->researchRow()->toggle()->click();
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }));

    ASSERT_EQ(sent().size(), 1);
    const QJsonObject body = sent().at(0).jsonBody();
    // Comparing whole objects also fails on a key too many. The extra parentheses keep the macro
    // from splitting the braces at their commas.
    EXPECT_EQ(body, (QJsonObject{{"platformLocalizationKey", "feedback.platform.desktop.mac.app"},
                                 {"categoryLocalizationKey", "feedback.category.bug"},
                                 {"feedback", "Group the reports by client"},
                                 {"productResearch", true}}));
    EXPECT_TRUE(sent().at(0).header("Accept-Language").has_value());
    // The trimming concerns the request alone: the form keeps the leading blanks and the line
    // break of the Return key.
    EXPECT_EQ(form->text(), "  Group the reports by client\n");
    EXPECT_EQ(alerts.alerts.at(0).title, thanksTitle);
    EXPECT_EQ(alerts.alerts.at(0).message,
              "The product team regularly reviews all submissions to plan and update the future roadmap.");
    EXPECT_EQ(alerts.alerts.at(0).buttonTitles, QStringList({"Ok"}));
    EXPECT_TRUE(spinUntil([&] { return dismissed == 1; }));
    EXPECT_FALSE(form->isLoading());
}

TEST_F(FeedbackFormTest, TheDailyLimitIsReportedAndTheEntryStays) {
    // With a limit of 0 the first submission is already one too many.
    model.feedbackDailyLimit = 0;
    open();
    fill();
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty() && !form->isLoading(); }));
    EXPECT_EQ(alerts.alerts.at(0).title, limitTitle);
    EXPECT_EQ(alerts.alerts.at(0).message, QString());
    EXPECT_EQ(alerts.alerts.at(0).buttonTitles, QStringList({"Ok"}));
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(form->text(), "Please add a dark menu bar icon");
    EXPECT_TRUE(form->category().has_value());
    EXPECT_TRUE(form->submitButton()->isEnabled());

    model.feedbackDailyLimit = 5;
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return alerts.alerts.size() == 2; }));
    EXPECT_EQ(alerts.alerts.at(1).title, thanksTitle);
    // The refused submission counts as well, since it did reach the service.
    EXPECT_EQ(sent().size(), 2);
}

TEST_F(FeedbackFormTest, OnlyTheServicesLimitCodeGivesTheLimitAlert) {
    // The code 429030 is recognised in any of three fields of the answer. The HTTP status 429
    // alone does not give the limit alert, nor does the code 429001.
    const struct {
        const char *name;
        Answer answer;
        bool limit;
    } cases[] = {
        {"in rateLimitCode", Answer::error(429, std::nullopt, "Slow down", std::nullopt, 429030), true},
        {"in status", Answer::error(429, std::nullopt, "Slow down", 429030), true},
        {"in code", Answer::error(429, 429030, "Slow down"), true},
        {"a plain 429", Answer{429, "Too many requests"}, false},
        {"another code", Answer::error(429, 429001, "Slow down"), false},
    };
    for (const auto &c : cases) {
        service.on("POST", sendPath, c.answer);
        open();
        fill();
        alerts.alerts.clear();
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty() && !form->isLoading(); })) << c.name;
        EXPECT_EQ(alerts.alerts.at(0).title == limitTitle, c.limit) << c.name;
        EXPECT_EQ(dismissed, 0) << c.name;
    }
}

TEST_F(FeedbackFormTest, TheShortcutsFollowTheButtons) {
    open();
    // A shortcut presses its button a moment later, as a click shows.
    const auto press = [&](Qt::Key key, QWidget *target = nullptr) {
        // The editor is the default target, so the shortcuts have to work while the keyboard is in
        // the text. Qt's ControlModifier is the Command key on macOS.
        QTest::keyClick(target ? target : form->editor()->editor(), key, Qt::ControlModifier | Qt::ShiftModifier);
        spinFor(300);
    };
    press(Qt::Key_S);
    // Submit is still disabled before fill(), and its shortcut must then do nothing either.
    EXPECT_TRUE(sent().isEmpty());
    fill();
    press(Qt::Key_S);
    EXPECT_TRUE(spinUntil([&] { return sent().size() == 1 && !form->isLoading(); }));

    // The thanks for the submission can have raised the count, so it starts again from 0 for
    // Cancel.
    dismissed = 0;
    open();
    press(Qt::Key_C);
    EXPECT_EQ(dismissed, 1);
    press(Qt::Key_C, form->platformPicker());
    EXPECT_EQ(dismissed, 2);
}

} // namespace
} // namespace hv::test
