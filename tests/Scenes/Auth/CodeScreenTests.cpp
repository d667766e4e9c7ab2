#include "ScreenTestSupport.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace hv::test {
namespace {

using Tone = AuthTwoFactorView::Message::Tone;

const QString email = "ann@example.com";
const QString validatePath = "/write/v1/auth/verification/code/validate";
// The address stands percent-encoded in the path.
const QString sendPath = "/write/v1/auth/verification/code/ann%40example.com";

// The six boxes on their own, with every submitted code recorded.
class CodeFields : public ScreenTest {
protected:
    CodeFields() {
        coordinator.onSendCode = [this](const QString &code) { submitted.append(code); };
        auto *row = new QWidget();
        auto *boxes = new QHBoxLayout(row);
        for (HourvaneBaseTextField *field : coordinator.fields()) {
            boxes->addWidget(field);
        }
        showScreen(row);
        fields = coordinator.fields();
        fields.first()->setFocus();
    }

    QString boxes() const {
        QStringList texts;
        for (const HourvaneBaseTextField *field : fields) {
            texts.append(field->text().isEmpty() ? QStringLiteral("_") : field->text());
        }
        return texts.join(QString());
    }

    // Types into the box with the keyboard in it, as a person does.
    static void typeInto(HourvaneBaseTextField *field, const QString &text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    void paste(HourvaneBaseTextField *field, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    AuthTwoFactorView::FieldCoordinator coordinator;
    QList<HourvaneBaseTextField *> fields;
    QStringList submitted;
};

TEST_F(CodeFields, TypingFillsOneBoxAfterAnotherInCapitalsAndSubmitsFromTheLast) {
    typeInto(fields[0], "a");
    EXPECT_EQ(boxes(), "A_____");
    EXPECT_EQ(window->focusWidget(), fields[1]);
    // A second character in a box whose character is not selected is refused.
    typeInto(fields[0], "b");
    EXPECT_EQ(fields[0]->text(), "A");
    for (int index = 1; index < 6; ++index) {
        typeInto(fields[index], QString(QChar(u'b' + index - 1)));
    }
    EXPECT_EQ(boxes(), "ABCDEF");
    EXPECT_EQ(submitted, QStringList{"ABCDEF"});
}

TEST_F(CodeFields, TheLastBoxSubmitsOnlyWhenEveryOtherIsFilled) {
    typeInto(fields[5], "z");
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_EQ(window->focusWidget(), fields[5]);
    for (int index = 0; index < 4; ++index) {
        typeInto(fields[index], "1");
    }
    // Box five filled last only moves on; the code goes when box six is typed into again.
    typeInto(fields[4], "2");
    EXPECT_EQ(window->focusWidget(), fields[5]);
    EXPECT_TRUE(submitted.isEmpty());
    fields[5]->selectAll();
    QTest::keyClicks(fields[5], "y");
    EXPECT_EQ(submitted, QStringList{"11112Y"});
}

TEST_F(CodeFields, AWholeCodePastedFillsEveryBoxAndOtherPastesAreRefused) {
    for (const QString refused : {"abc12", "abc1234", "ab 123", "ab-123"}) {
        SCOPED_TRACE(refused.toStdString());
        paste(fields[2], refused);
        EXPECT_EQ(boxes(), "______");
    }
    EXPECT_TRUE(submitted.isEmpty());
    paste(fields[2], "abc123");
    EXPECT_EQ(boxes(), "ABC123");
    EXPECT_EQ(submitted, QStringList{"abc123"});
}

TEST_F(CodeFields, DeleteInAnEmptyBoxGoesBackOne) {
    typeInto(fields[0], "1");
    typeInto(fields[1], "2");
    ASSERT_EQ(window->focusWidget(), fields[2]);
    QTest::keyClick(fields[2], Qt::Key_Backspace);
    EXPECT_EQ(boxes(), "1_____");
    EXPECT_EQ(window->focusWidget(), fields[1]);
    // With the character before the caret, Delete removes it and nothing else.
    fields[0]->setFocus();
    fields[0]->end(false);
    QTest::keyClick(fields[0], Qt::Key_Backspace);
    EXPECT_EQ(boxes(), "______");
    EXPECT_EQ(window->focusWidget(), fields[0]);
    QTest::keyClick(fields[0], Qt::Key_Backspace);
    EXPECT_EQ(window->focusWidget(), fields[0]);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(fields[0], key);
    }
    EXPECT_EQ(window->focusWidget(), fields[0]);
    EXPECT_TRUE(submitted.isEmpty());
}

// The code sheet over the stand-in, with what it hands on recorded.
class CodeScreen : public ScreenTest {
protected:
    AuthTwoFactorView *makeScreen(std::optional<AuthResponse> response = std::nullopt) {
        view = showScreen(new AuthTwoFactorView(
            provider(), email, std::move(response),
            [this](AuthResponse answer) {
                loadingDuringSuccess = view->tasks()->isLoading();
                successes.append(answer);
            },
            [this] { ++cancels; }));
        EXPECT_TRUE(waitUntil([this] { return window->focusWidget() == view->fieldCoordinator().fields().first(); }));
        return view;
    }

    void enter(const QString &code) { view->fieldCoordinator().fill(code); }

    QString boxes() {
        QString text;
        for (const HourvaneBaseTextField *field : view->fieldCoordinator().fields()) {
            text += field->text();
        }
        return text;
    }

    AuthTwoFactorView *view = nullptr;
    QList<AuthResponse> successes;
    bool loadingDuringSuccess = false;
    int cancels = 0;
};

TEST_F(CodeScreen, TheHeaderNamesTheAddressAsGiven) {
    makeScreen();
    EXPECT_EQ(view->emailLine()->text(), "Your verification code was sent to " + email);
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
}

TEST_F(CodeScreen, ARefusedCodeEmptiesTheBoxesAndSaysWhy) {
    using S = HourvaneError::Server;
    const struct {
        const char *name;
        int code;
        std::optional<QString> message;
        QStringList alertTitles;
    } rows[] = {
        {"two-factor incorrect", int(S::twoFAIncorrectCode), "That code isn’t valid. Please try again.", {}},
        {"invalid", int(S::verificationInvalidCode), "That code isn’t valid. Please try again.", {}},
        {"two-factor expired", int(S::twoFAExpiredCode), "That code has expired.", {}},
        {"expired", int(S::verificationExpiredCode), "That code has expired.", {}},
        {"locked", int(S::verificationAccountLocked), std::nullopt, {}},
        {"locked for sign-up", int(S::verificationAccountLockedForSignup), std::nullopt, {}},
        {"workspace locked", int(S::workspaceLockedDueToTransfer), std::nullopt, {"Workspace locked"}},
        {"too many wrong codes", int(S::tooManyRequests), std::nullopt, {"Something went wrong"}},
        {"another code", int(S::badRequest), std::nullopt, {"Something went wrong"}},
    };
    makeScreen();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        alerts.alerts.clear();
        service.on("POST", validatePath, Answer::error(400, row.code, "Refused"), false);
        const std::optional<AuthTwoFactorView::Message> before = view->message();
        view->fieldCoordinator().fields()[3]->setFocus();
        enter("ABC123");
        ASSERT_TRUE(idle(view->tasks()));
        settleScreens(50);
        EXPECT_EQ(boxes(), "");
        EXPECT_EQ(window->focusWidget(), view->fieldCoordinator().fields().first());
        EXPECT_EQ(alerts.titles(), row.alertTitles);
        if (row.message) {
            ASSERT_TRUE(view->message().has_value());
            EXPECT_EQ(view->message()->text, *row.message);
            EXPECT_EQ(view->message()->tone, Tone::red);
        } else {
            EXPECT_EQ(view->message(), before);
        }
        if (!row.alertTitles.isEmpty()) {
            EXPECT_EQ(alerts.alerts.first().message, "Refused");
        }
        service.clearRequests();
    }
    EXPECT_TRUE(successes.isEmpty());
}

TEST_F(CodeScreen, AResentCodeIsConfirmedUntilACheckFails) {
    makeScreen();
    QTest::mouseClick(view->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    EXPECT_EQ(view->message(), (AuthTwoFactorView::Message{"Code sent", Tone::accent}));
    EXPECT_EQ(service.requestsTo(sendPath).size(), 1);
    enter("000000");
    ASSERT_TRUE(idle(view->tasks()));
    ASSERT_TRUE(view->message().has_value());
    EXPECT_EQ(view->message()->tone, Tone::red);

    service.on("POST", sendPath, Answer::error(429, 429, "Slow down"), false);
    QTest::mouseClick(view->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().title, "Something went wrong");
    EXPECT_EQ(alerts.alerts.first().message,
              "Can't find your email? Check your spam or wait for 30 sec in order to resend the email.");
    EXPECT_EQ(view->message(), std::nullopt);
}

// The service's answer goes on while the loader still covers the sheet; a code completed again while a check
// runs starts no second one.
TEST_F(CodeScreen, TheCheckHandsOnTheAnswerAndRunsOneAtATime) {
    makeScreen();
    service.on("POST", validatePath,
               StandInService::Route{[this](const RecordedRequest &) {
                                         return Answer::json(QJsonObject{{"token", "t"},
                                                                         {"refreshToken", "r"},
                                                                         {"id", "user-2"},
                                                                         {"name", "Ann"},
                                                                         {"email", email}})
                                             .delayed(200);
                                     },
                                     false});
    enter("ABC123");
    enter("ABC123");
    ASSERT_TRUE(idle(view->tasks()));
    EXPECT_EQ(service.requestsTo(validatePath).size(), 1);
    ASSERT_EQ(successes.size(), 1);
    EXPECT_TRUE(loadingDuringSuccess);
    const RecordedRequest request = service.requestsTo(validatePath).first();
    EXPECT_TRUE(request.query.contains("code=ABC123"));
    EXPECT_EQ(successes.first().accessPayload()->token, "t");
}

TEST_F(CodeScreen, BothRequestsCarryTheResponseOfTheStepBefore) {
    makeScreen(AuthResponse::SubdomainVerification{.token = "verify-1", .email = email});
    QTest::mouseClick(view->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    enter("ABC123");
    ASSERT_TRUE(idle(view->tasks()));
    const auto sent = service.requestsTo(sendPath);
    const auto checked = service.requestsTo(validatePath);
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked.first().jsonBody().value("subdomainVerificationToken").toString(), "verify-1");
}

} // namespace
} // namespace hv::test
