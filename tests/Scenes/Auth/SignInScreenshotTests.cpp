/*
 * Brings each sign-in screen into the states worth seeing and saves a picture of the window, once
 * in each theme. A test gives the service its answers, hands a new screen to shown(), which waits
 * for the screen's tasks and its layout, then types or moves the focus and calls save(). The
 * callbacks passed to the screens do nothing, since no test goes past the screen it shows. The
 * window and the theme are set up anew for each run.
 */
#include "ScreenTestSupport.h"

#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthCreateAccountView.h"
#include "Scenes/Auth/Screens/AuthCreateOrganizationView.h"
#include "Scenes/Auth/Screens/AuthCreateWorkspaceView.h"
#include "Scenes/Auth/Screens/AuthSubdomainView.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView.h"
#include "Scenes/Auth/Screens/AuthView.h"
#include "Scenes/Auth/Screens/AuthWorkspacePickerView.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/ScreenshotSupport.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace hv::test {
namespace {

using Workspace = Organization::Workspace;

// Gives an active workspace without restrictions; tests change the one field that their picture is
// about.
Workspace workspace(const QString &id, const QString &name) {
    Workspace w;
    w.id = id;
    w.name = name;
    w.region = "global";
    w.status = Workspace::Status::active;
    return w;
}

// Every sign-in screen in the window's 400 × 600 points, in the light theme and the dark one.
class SignInScreenshots : public ScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Chosen before any screen is built, so that screens are created in the theme they are
        // saved in.
        setDarkTheme(GetParam());
        controlTheme::follow(window.get());
        window->setAutoFillBackground(true);
        window->setFixedSize(400, 600);
    }
    // The theme is not part of the fixture and would outlast it, so the light one is put back for
    // other tests.
    void TearDown() override { setDarkTheme(false); }

    // Returns the screen in its own type, so a test can go on to its fields. It works for any
    // screen that has tasks(); the short wait after them is for the layout.
    template <typename Screen> Screen *shown(Screen *screen) {
        showScreen(screen);
        EXPECT_TRUE(idle(screen->tasks()));
        settleScreens(50);
        return screen;
    }

    // Both themes save under the same name, and the parameter tells them apart.
    void save(const QString &name) { saveScreenshot(window.get(), name, GetParam()); }
};

TEST_P(SignInScreenshots, SignIn) {
    auto *view = shown(new AuthView(
        QString(), nullptr, std::nullopt, [](AuthResponse, AuthView::Provider) {}, [](QString, AuthView::Provider) {}));
    // The keyboard in the e-mail field, where the program's sign-in puts it, and not on the first button.
    view->emailField()->field()->setFocus(Qt::OtherFocusReason);
    // The domain has no dot yet, which is what brings up the error; the .com typed later completes
    // the address.
    QTest::keyClicks(view->emailField()->field(), "ann@example");
    save("sign-in-email-error");
    QTest::keyClicks(view->emailField()->field(), ".com");
    // The error's line goes once the layout has its turn.
    settleScreens(50);
    save("sign-in");
    // The ring of the button the keyboard is on: on a provider's white face, and on the accent's own.
    view->googleButton()->setFocus(Qt::TabFocusReason);
    settleScreens(20);
    save("sign-in-keyboard-on-provider");
    // Possible because the address is valid by now: a disabled button would not take the focus.
    view->continueButton()->setFocus(Qt::TabFocusReason);
    settleScreens(20);
    save("sign-in-keyboard-on-continue");
}

TEST_P(SignInScreenshots, Code) {
    // Replaces the 400 × 600 of SetUp, as the code sheet has a width of its own.
    window->setFixedSize(AuthTwoFactorView::fixedWidth, 420);
    auto *view = new AuthTwoFactorView(
        provider(), "ann@example.com", std::nullopt, [](AuthResponse) {}, [] {});
    shown(view);
    const auto fields = view->fieldCoordinator().fields();
    // Until the first field has the focus, a late change of it could still alter the picture.
    ASSERT_TRUE(waitUntil([&] { return window->focusWidget() == fields.first(); }));
    // Three digits leave the fourth field empty, so one picture shows filled and empty fields side
    // by side.
    QTest::keyClicks(fields[0], "4");
    QTest::keyClicks(fields[1], "2");
    QTest::keyClicks(fields[2], "7");
    save("code-typed");

    service.on("POST", "/write/v1/auth/verification/code/validate", Answer::error(400, 1030, "Invalid code"), false);
    QGuiApplication::clipboard()->setText("abc123");
    // Pasting sends the code without a button, so the refusal had to be registered and the
    // clipboard filled before this key.
    QTest::keyClick(fields[3], Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(idle(view->tasks()));
    settleScreens(50);
    save("code-wrong");
}

TEST_P(SignInScreenshots, WorkspacePicker) {
    // The list shows one workspace of each sort: a plain one, a locked one, one that requires SSO
    // and one with an invitation.
    Workspace locked = workspace("w2", "Archive");
    locked.status = Workspace::Status::locked;
    Workspace sso = workspace("w3", "Design Team");
    sso.requireSSO = true;
    Workspace invited = workspace("w4", "Northwind Studio");
    invited.invitation = Workspace::Invitation{
        .id = "i", .code = "c", .inviter = "lee@northwind.example", .notificationId = "n", .userId = "u"};
    shown(new AuthWorkspacePickerView(
        provider(), "ann@example.com",
        {{.id = "o1", .name = "Acme", .workspaces = {workspace("w1", "Acme Main"), locked, sso}, .isAdmin = true},
         {.id = "o2", .name = "Northwind", .workspaces = {invited}, .isAdmin = false}},
        Token::access("t"), [](Workspace) {}, [](QList<Organization>) {}, [] {}));
    save("workspace-picker");
}

TEST_P(SignInScreenshots, Subdomain) {
    // Set before the view exists, because the step asks for its sign-in choices by itself.
    service.account.loginSettings =
        QJsonObject{{"loginPreferences", QJsonArray{"OAUTH2", "SAML2"}},
                    {"oAuthConfiguration", QJsonObject{{"url", "https://idp.example/authorize"}, {"forceSSO", false}}},
                    {"saml2Settings", QJsonObject{{"loginUrl", "https://idp.example/saml"}, {"samlRequest", "r"}}}};
    shown(new AuthSubdomainView(
        provider(), "Acme", {.email = "ann@example.com", .name = std::nullopt, .hasAcceptedTerms = true},
        workspace("w1", "Acme"), [](AuthResponse, Workspace) {}, [] {}));
    save("subdomain");
}

TEST_P(SignInScreenshots, CreateScreens) {
    auto *account = shown(new AuthCreateAccountView(
        provider(), nullptr, "ann@example.com", workspace("w1", "Acme"), Token::exchange("x"), "Ann Lee",
        [](AuthResponse::Access) {}, [] {}));
    account->termsRow()->checkBox()->setChecked(true);
    save("create-account");
    // Takes the screen out of the window before the next one is shown, so no two of them share a
    // picture.
    delete account;
    auto *organization = shown(new AuthCreateOrganizationView(
        provider(), "ann@example.com", "x", false, "Ann Lee", [](AuthResponse::Access) {}, [] {}));
    save("create-organization");
    delete organization;
    // Passed twice below, in the list to choose from and as the organisation already chosen.
    const Organization admin{.id = "o1", .name = "Acme", .workspaces = {}, .isAdmin = true};
    // From here on the name means this view and hides the helper function workspace(), which
    // cannot be called by that name below.
    auto *workspace = shown(new AuthCreateWorkspaceView(
        provider(), "ann@example.com", false, "x", {admin}, admin, [](AuthResponse::Access) {}, [] {}));
    save("create-workspace");
    // The rings of the organisation's pull-down, the terms' link and the terms' box while the keyboard is on them.
    workspace->organizationMenu()->setFocus(Qt::TabFocusReason);
    settleScreens(20);
    save("create-workspace-keyboard-on-organization");
    workspace->termsRow()->sentence()->setFocus(Qt::TabFocusReason);
    settleScreens(20);
    save("create-workspace-keyboard-on-terms");
    workspace->termsRow()->checkBox()->setFocus(Qt::TabFocusReason);
    settleScreens(20);
    save("create-workspace-keyboard-on-terms-box");
}

// Bool() gives false and then true, so each test runs first as light and then as dark, with that
// word at the end of its name.
INSTANTIATE_TEST_SUITE_P(Themes, SignInScreenshots, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace hv::test
