/*
 * Drives the handler's Apple sign-in with a scripted sheet in place of the system's. The test
 * passes a controller factory, the handler asks that controller for a credential, and the answer
 * comes back through the event loop, so each test has to spin before it looks. A table covers
 * which credentials reach the closure given to signIn and which are dropped in silence. The last
 * test runs the handler without a factory, where the closure stays uncalled.
 */
#include "Scenes/Auth/AppleAuthHandler.h"

#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

using Controller = AppleIDAuthorizationController;

// The system's sheet, ending each request as the test scripts it.
class ScriptedController final : public Controller {
public:
    // The script runs once per request and gets the controller itself, so that it can emit that
    // controller's signals.
    explicit ScriptedController(std::function<void(ScriptedController &)> end) : m_end(std::move(end)) {}
    void performRequest(const QList<Scope> &scopes) override {
        requestedScopes = scopes;
        // The queued call lets performRequest return before the script runs, as a real sheet would
        // answer later. With this controller as the context object, Qt drops the call if the
        // controller is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { m_end(*this); }, Qt::QueuedConnection);
    }
    // Static because the handler creates and owns the controller, which leaves the test no
    // instance to ask. The value stays until the next request overwrites it.
    static inline QList<Scope> requestedScopes;

private:
    std::function<void(ScriptedController &)> m_end;
};

TEST(AppleAuthHandler, HandsOnTheCodeAndTheFormattedNameOfAnAppleIDCredential) {
    struct Row {
        const char *name;
        Controller::Credential credential;
        // Empty when the closure must not be called at all. An empty fullName inside a present
        // value is a different case: the sign-in succeeds without a name.
        std::optional<AppleAuthorizationUserResponse> expected;
    };
    // The middle name is set to show that it is left out: Ann, B, Lee becomes "Ann Lee". A name
    // whose parts are all missing gives an empty string, while a missing name stays missing.
    const Controller::PersonName full{.givenName = "Ann", .middleName = "B", .familyName = "Lee"};
    const QList<Row> rows{
        {"named",
         {.isAppleIDCredential = true, .authorizationCode = "code-1", .fullName = full},
         {{"code-1", "Ann Lee"}}},
        {"no name",
         {.isAppleIDCredential = true, .authorizationCode = "c", .fullName = std::nullopt},
         {{"c", std::nullopt}}},
        {"empty name",
         {.isAppleIDCredential = true, .authorizationCode = "c", .fullName = Controller::PersonName{}},
         {{"c", QString()}}},
        {"no code", {.isAppleIDCredential = true, .authorizationCode = std::nullopt, .fullName = full}, std::nullopt},
        {"not UTF-8",
         {.isAppleIDCredential = true, .authorizationCode = QByteArray("\xff\xfe"), .fullName = {}},
         std::nullopt},
        {"other credential", {.isAppleIDCredential = false, .authorizationCode = "c", .fullName = {}}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The factory holds its own copy of the row's credential, and the script copies it once
        // more, so neither refers to the loop's variable when the queued call runs.
        AppleAuthHandler handler(nullptr, [credential = row.credential] {
            return std::make_unique<ScriptedController>(
                [credential](ScriptedController &controller) { emit controller.completed(credential); });
        });
        std::optional<AppleAuthorizationUserResponse> received;
        handler.signIn([&](const AppleAuthorizationUserResponse &response) { received = response; });
        // Without turning the event loop the queued answer would not be delivered, and the rows
        // that expect nothing would pass for the wrong reason.
        spinFor(20);
        EXPECT_EQ(ScriptedController::requestedScopes,
                  (QList<Controller::Scope>{Controller::Scope::fullName, Controller::Scope::email}));
        // An assertion, because the lines below read row.expected whenever something was received.
        ASSERT_EQ(received.has_value(), row.expected.has_value());
        if (received) {
            EXPECT_EQ(received->code, row.expected->code);
            EXPECT_EQ(received->fullName, row.expected->fullName);
        }
    }
}

TEST(AppleAuthHandler, OnLinuxEveryRequestFailsAndNoClosureIsCalled) {
    EXPECT_FALSE(AppleAuthHandler::isAvailable);
    AppleAuthHandler handler(nullptr);
    int calls = 0;
    handler.signIn([&](const AppleAuthorizationUserResponse &) { ++calls; });
    spinFor(20);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace hv::test
