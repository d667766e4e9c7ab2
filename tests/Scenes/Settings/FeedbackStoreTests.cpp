/*
 * Tests the stores behind the feedback form and the survey without any view. A store is built
 * directly over the fixture's provider with a closure that counts dismissals, is given its entries
 * and then told to submit or cancel; the alerts, the requests and that count show the outcome.
 * Feedback tests call makeFeedback() before fillFeedback(), because the category is taken from the
 * loaded options. Sending ends later, so the tests spin the event loop before they judge it.
 */
#include "FeedbackFormTestSupport.h"

#include "Scenes/Settings/FeedbackStore.h"
#include "Scenes/Settings/SurveyStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

// The feedback form's and the survey's stores alone, over the form's session.
class FeedbackStoreTest : public FeedbackFormTest {
protected:
    // The stores go first: they were built over the base fixture's provider, and their closures
    // point back at this object.
    void TearDown() override {
        feedback.reset();
        survey.reset();
        FeedbackFormTest::TearDown();
    }
    // Returns once the options have loaded, so the caller finds the default platform chosen. A
    // store from an earlier call is replaced.
    FeedbackStore &makeFeedback() {
        feedback = std::make_unique<FeedbackStore>(provider.get(), [this] { ++dismissed; });
        feedback->loadOptions();
        EXPECT_TRUE(spinUntil([this] { return !feedback->isLoading(); }));
        return *feedback;
    }
    // A form ready to send.
    void fillFeedback() {
        // value(1) gives a default entry if the list is too short, where at(1) would be out of
        // range. The blanks around the text below let a test see the trimming.
        feedback->setCategory(feedback->options().categoryOptions.value(1));
        feedback->setText(QStringLiteral("  The icon is hard to see  "));
    }
    // Waits for the count to be reached, then a little longer, so that one alert too many is
    // noticed too. The count covers the whole list, including alerts from earlier steps.
    void waitForAlerts(qsizetype count) {
        EXPECT_TRUE(spinUntil([&] { return alerts.alerts.size() >= count; }));
        spinFor(30);
        EXPECT_EQ(alerts.alerts.size(), count) << alerts.titles().join(u'|').toStdString();
    }

    std::unique_ptr<FeedbackStore> feedback;
    std::unique_ptr<SurveyStore> survey;
};

TEST_F(FeedbackStoreTest, SendsTheFormAndItsThanksClosesIt) {
    makeFeedback();
    ASSERT_TRUE(feedback->platform());
    EXPECT_EQ(feedback->platform()->localizationKey, FeedbackStore::defaultPlatformKey);
    EXPECT_TRUE(feedback->isSubmitDisabled()) << "no category yet";
    fillFeedback();
    EXPECT_FALSE(feedback->isSubmitDisabled());
    feedback->submit();
    // Loading begins within submit() itself, before the event loop runs again.
    EXPECT_TRUE(feedback->isLoading());
    waitForAlerts(1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Thank you for submitting your feedback!"));
    EXPECT_TRUE(spinUntil([&] { return dismissed == 1; }));
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].jsonBody().value(QStringLiteral("feedback")).toString(), "The icon is hard to see");
}

// A refusal is shown, and the form stays as it was to be sent again.
TEST_F(FeedbackStoreTest, ARefusalIsShownAndTheFormStays) {
    const struct {
        const char *name;
        std::function<void()> refuse;
        QString title;
    } rows[] = {
        {"the daily limit", [this] { model.feedbackDailyLimit = 0; },
         QStringLiteral("You've reached the limit of 5 feedback submissions for today. Please try again tomorrow.")},
        {"another error",
         [this] {
             // The model's limit is still 0 from the row before, yet the general title is
             // expected: the answer set here takes the place of the service's own.
             service.on("POST", QString::fromLatin1(sendPath), Answer::error(500, 500, QStringLiteral("Try later")));
         },
         QStringLiteral("Something went wrong")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // waitForAlerts() compares the exact size of the list, so the alert of the previous row
        // has to go.
        alerts.alerts.clear();
        row.refuse();
        makeFeedback();
        fillFeedback();
        feedback->submit();
        waitForAlerts(1);
        EXPECT_EQ(alerts.alerts[0].title, row.title);
        EXPECT_FALSE(feedback->isLoading());
        EXPECT_FALSE(feedback->isSubmitDisabled());
        EXPECT_EQ(dismissed, 0);
    }
}

// The sending runs on after the form went, and its thanks then close nothing.
TEST_F(FeedbackStoreTest, AFormThatWentIsNeitherTouchedNorClosed) {
    makeFeedback();
    fillFeedback();
    // The delay of 300 ms makes sure that the answer arrives after the store has been destroyed on
    // the next lines.
    service.on("POST", QString::fromLatin1(sendPath), Answer::empty().delayed(300));
    feedback->submit();
    feedback.reset();
    waitForAlerts(1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Thank you for submitting your feedback!"));
    EXPECT_EQ(dismissed, 0);
}

TEST_F(FeedbackStoreTest, CancelClosesAnUntouchedFormAndAsksForATouchedOne) {
    makeFeedback();
    feedback->cancel();
    EXPECT_EQ(dismissed, 1);
    // A single character makes the form count as touched; without it cancel() would close at once
    // as above.
    feedback->setText(QStringLiteral("x"));
    alerts.answer = 1; // "Back to form"
    feedback->cancel();
    waitForAlerts(1);
    EXPECT_EQ(dismissed, 1);
    alerts.answer = 0; // "Discard"
    feedback->cancel();
    waitForAlerts(2);
    // Both counts run on: the untouched form gave the first dismissal without an alert, and
    // "Discard" adds the second after two questions.
    EXPECT_EQ(dismissed, 2);
}

// The survey ends once the service has the answers, also when it had them already; any other failure keeps
// the answers and says that the sending failed.
TEST_F(FeedbackStoreTest, TheSurveyEndsOnceTheServiceHasTheAnswers) {
    const QString surveyPath = QStringLiteral("/write/v1/workspaces/w1/short-survey");
    const struct {
        const char *name;
        // None for the service's own answer.
        std::optional<Answer> answer;
        bool ends;
    } rows[] = {
        {"taken", std::nullopt, true},
        {"answered already", Answer::error(400, 1111, QStringLiteral("Survey already completed")), true},
        {"refused", Answer::error(500, 500, QStringLiteral("Try later")), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        dismissed = 0;
        if (row.answer) {
            service.on("POST", surveyPath, *row.answer);
        }
        survey = std::make_unique<SurveyStore>(*provider, [this] { ++dismissed; });
        // Made anew in each round and before submit(), so it starts at 0 and misses no failure.
        QSignalSpy failed(survey.get(), &SurveyStore::sendFailed);
        survey->select(1, QStringLiteral("goal.me"));
        survey->select(2, QStringLiteral("size.1"));
        // Two of the three questions are answered here, and that is not enough to send.
        EXPECT_FALSE(survey->canSubmit());
        survey->select(3, QStringLiteral("bill.fixed"));
        ASSERT_TRUE(survey->canSubmit());
        survey->submit();
        EXPECT_FALSE(survey->canSubmit()) << "while sending";
        // Waits for either outcome, so a wrong one fails in the two comparisons below and not by
        // running out of time.
        ASSERT_TRUE(spinUntil([&] { return dismissed > 0 || !failed.isEmpty(); }));
        EXPECT_EQ(dismissed, row.ends ? 1 : 0);
        EXPECT_EQ(failed.size(), row.ends ? 0 : 1);
        if (!row.ends) {
            EXPECT_EQ(survey->selection().size(), 3);
            EXPECT_TRUE(survey->canSubmit());
        }
    }
    // last() needs a list that is not empty. The last request is from the refused row, which still
    // carried the third answer.
    ASSERT_FALSE(requestsTo(surveyPath).isEmpty());
    EXPECT_TRUE(requestsTo(surveyPath).last().body.contains("bill.fixed"));
}

} // namespace
} // namespace hv::test
