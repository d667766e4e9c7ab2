/*
 * Covers the store that checks the code sent by e-mail and can send another. An accepted code goes
 * to the closure as an access, a refused one becomes a message on the screen together with a
 * signal, and a failed resend becomes an alert. The store can be used again after each of these.
 * It can also be destroyed during a check, and the answer must then reach nobody.
 */
#include "StoreTestSupport.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Scenes/Auth/Screens/AuthTwoFactorStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

const QString codeEmail = "ann@example.com";
const QString codeCheckPath = "/write/v1/auth/verification/code/validate";
const QString codeSendPath = "/write/v1/auth/verification/code/ann%40example.com";

// Holds the fields of a full access, so the answer handed on has an access payload and the test
// can read its token.
Answer acceptedCode() {
    return Answer::json(
        QJsonObject{{"token", "t"}, {"refreshToken", "r"}, {"id", "user-2"}, {"name", "Ann"}, {"email", codeEmail}});
}

class TwoFactorStore : public StoreTest {
protected:
    std::unique_ptr<AuthTwoFactorStore> makeStore() {
        // The closure writes into the fixture, which outlives the stores the tests hold as local
        // variables.
        return std::make_unique<AuthTwoFactorStore>(provider(), codeEmail, std::nullopt,
                                                    [this](AuthResponse answer) { answers.append(answer); });
    }

    QList<AuthResponse> answers;
};

TEST_F(TwoFactorStore, AnAcceptedCodeIsHandedOnAndARefusedOneSaysWhy) {
    auto store = makeStore();
    QSignalSpy refusals(store.get(), &AuthTwoFactorStore::codeRefused);
    // The server's number picks the wording: the expired code gives "That code has expired." in
    // red, whatever text the server sent with it, here "Expired".
    service.on("POST", codeCheckPath,
               Answer::error(400, int(HourvaneError::Server::verificationExpiredCode), "Expired"), false);
    store->verify("ABC123");
    ASSERT_TRUE(idle(store->tasks()));
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(store->message(),
              (AuthTwoFactorStore::Message{"That code has expired.", AuthTwoFactorStore::Message::Tone::red}));
    EXPECT_TRUE(answers.isEmpty());

    service.on("POST", codeCheckPath, acceptedCode(), false);
    // The same store takes the next code, so a refusal does not block it. The count of refusals
    // staying at one shows that success does not raise the signal.
    store->verify("ABC124");
    ASSERT_TRUE(idle(store->tasks()));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().accessPayload()->token, "t");
    EXPECT_EQ(refusals.size(), 1);
}

TEST_F(TwoFactorStore, AResendClearsTheMessageAndConfirmsOrAlerts) {
    auto store = makeStore();
    QSignalSpy changes(store.get(), &AuthTwoFactorStore::messageChanged);
    store->resendCode();
    ASSERT_TRUE(idle(store->tasks()));
    EXPECT_EQ(store->message(), (AuthTwoFactorStore::Message{"Code sent", AuthTwoFactorStore::Message::Tone::accent}));
    // One resend changes the message twice: it is cleared when the request starts and set to "Code
    // sent" when it succeeds.
    EXPECT_EQ(changes.size(), 2);

    service.on("POST", codeSendPath, Answer::error(400, 400, "Not today"), false);
    store->resendCode();
    ASSERT_TRUE(idle(store->tasks()));
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().message, "Not today");
    // The "Code sent" of the first resend must be gone, or the screen would confirm a code that
    // was refused. The reason is in the alert and not in the message.
    EXPECT_EQ(store->message(), std::nullopt);
}

// The sheet may close while the service still checks the code: its answer then goes nowhere.
TEST_F(TwoFactorStore, AStoreGoneDuringTheCheckHandsNothingOn) {
    auto store = makeStore();
    // The delay keeps the answer back until after the store is destroyed below.
    service.on("POST", codeCheckPath, acceptedCode().delayed(100), false);
    store->verify("ABC123");
    store.reset();
    // Makes sure the check really reached the service. Without it the test would also pass if
    // destroying the store had kept the request from being sent.
    ASSERT_TRUE(waitUntil([this] { return service.requestsTo(codeCheckPath).size() == 1; }));
    // The wait of 300 is longer than the answer's delay of 100, so the answer has had time to
    // arrive before its absence is checked.
    settleScreens(300);
    EXPECT_TRUE(answers.isEmpty());
}

} // namespace
} // namespace hv::test
