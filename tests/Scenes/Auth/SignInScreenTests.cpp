#include "ScreenTestSupport.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/ModuleSwitches.h"
#include "Networking/ServerConfigurationManager.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthCoordinatorView.h"
#include "Scenes/Auth/Screens/AuthSubdomainView.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView.h"
#include "Scenes/Auth/Screens/AuthView.h"
#include "Scenes/Auth/Screens/AuthWorkspacePickerView.h"
#include "Scenes/Auth/Screens/DevConfigView.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace hv::test {
namespace {

using Workspace = Organization::Workspace;

// The sign-in window over a coordinator whose session start records what it is given.
class SignInWindow : public ScreenTest {
protected:
    // The window goes before the coordinator it shows.
    ~SignInWindow() override { window.reset(); }

    // Builds the coordinator first, because the view is handed a reference to it. The first screen
    // starts its boot once shown, so a fault meant for that boot has to be in place before this
    // call.
    void makeRoot(std::optional<AuthCoordinator::Redirect> redirect = std::nullopt) {
        coordinator = std::make_unique<AuthCoordinator>(window.get(), std::move(redirect),
                                                        [this](AuthCoordinator::Result result) -> QCoro::Task<> {
                                                            results.append(std::move(result));
                                                            // Makes the lambda a coroutine, as its QCoro::Task
                                                            // return type needs; there is nothing here to wait
                                                            // for.
                                                            co_return;
                                                        });
        root = showScreen(new AuthCoordinatorView(*coordinator));
    }

    // The stand-in's user in one workspace of one organisation.
    void seedOneWorkspace() {
        // The organisation comes first because the workspace names it by its id, o1. The user is
        // entered as a member of both.
        service.account.addOrganization("o1", "Acme").memberIds = {StandInService::userId};
        // Taken by reference, so that the two assignments below reach the service's account and
        // not a copy.
        auto &workspace = service.account.addWorkspace("w1", "Studio", "o1");
        workspace.memberIds = {StandInService::userId};
        workspace.url = service.frontendURL();
    }

    // The configured front end's boot document cannot be had while this is on.
    void failBoot(bool fails) {
        // Each call replaces the whole fault function, and the flag is captured by value. After
        // failBoot(false) a function is still installed, but it answers none for every path.
        // Requests to other paths pass in both cases.
        service.connectionFault = [fails](const RecordedRequest &request) {
            return fails && request.path == "/web/boot" ? StandInService::ConnectionFault::beforeApplying
                                                        : StandInService::ConnectionFault::none;
        };
    }

    // Both conditions are needed. A boot that failed also ends its loading, and an auth manager
    // alone does not say that the task has ended. After a failed boot this gives false once the
    // wait runs out.
    bool booted() const {
        return waitUntil(
            [this] { return root->authView()->hasAuthManager() && !root->authView()->tasks()->isLoading(); });
    }

    // Replaces the text and does not add to it, so rows of a table can follow one another in the
    // same field. The address goes in key by key, as a user's would, and an empty string just
    // clears the field.
    void typeEmail(const QString &email) const {
        QLineEdit *field = root->authView()->emailField()->field();
        field->clear();
        QTest::keyClicks(field, email);
    }

    // Held by pointer because it is built late, in makeRoot, with the redirect of the test.
    std::unique_ptr<AuthCoordinator> coordinator;
    // Null until makeRoot has run, and not owned here: the view goes with the window.
    AuthCoordinatorView *root = nullptr;
    // One entry for each session start. Tests take a list that is no longer empty as the sign that
    // the sign-in has come to its end.
    QList<AuthCoordinator::Result> results;
};

// The screen opens for signing up. One click on the footer's link turns it to logging in and a
// second click turns it back, so the first and the last expectation are the same.
TEST_F(SignInWindow, TheModeLinkSwitchesTheTitleAndTheFooter) {
    makeRoot();
    AuthView *view = root->authView();
    // Reads the labels anew at each call, so the same lambda serves before and after a click.
    const auto texts = [view] {
        return QStringList{view->wrapper()->titleLabel()->text(), view->footerQuestion()->text(),
                           view->footerLink()->text()};
    };
    EXPECT_EQ(texts(), (QStringList{"Get started with Hourvane", "Already have an account?", "Log in"}));
    QTest::mouseClick(view->footerLink(), Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{"Log in", "Don't have an account?", "Sign up"}));
    QTest::mouseClick(view->footerLink(), Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{"Get started with Hourvane", "Already have an account?", "Log in"}));
}

TEST_F(SignInWindow, AnAddressThatIsNoneShowsTheErrorAndKeepsTheButtonOff) {
    makeRoot();
    ASSERT_TRUE(booted());
    // The domain part with its @ has 12 characters, and 88 + 12 = 100, the longest address
    // accepted. The row with one more letter in front has 101 and is refused.
    const QString hundred = QString(88, u'a') + "@example.com";
    ASSERT_EQ(hundred.size(), 100);
    // An empty field is a state of its own: not valid, yet without an error. Spaces are not
    // trimmed, so one at either end is an error. The domain needs at least two labels and may have
    // six: a.b.c.d.e.f passes, and the seventh label g makes it wrong.
    const struct {
        QString email;
        bool valid;
        bool error;
    } rows[] = {
        {"", false, false},
        {"ann@example.com", true, false},
        {"Ann.Lee@Mail.Example.co", true, false},
        {hundred, true, false},
        {u'a' + hundred, false, true},
        {" ann@example.com", false, true},
        {"ann@example.com ", false, true},
        {"ann @example.com", false, true},
        {"ann.example.com", false, true},
        {"ann@example", false, true},
        {"ann@a.b.c.d.e.f", true, false},
        {"ann@a.b.c.d.e.f.g", false, true},
    };
    AuthView *view = root->authView();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.email.toStdString());
        typeEmail(row.email);
        EXPECT_EQ(view->continueButton()->isEnabled(), row.valid);
        // Checked apart from the button, since the empty row has the button off and still shows no
        // error.
        EXPECT_EQ(view->emailField()->error().has_value(), row.error);
        if (row.error) {
            EXPECT_EQ(view->emailField()->error(), "Email format is not correct.");
        }
    }
    // Return with an empty field asks for nothing.
    service.clearRequests();
    // The requests of the boot were cleared just before, so what is counted below can come from
    // the Return key alone.
    typeEmail("");
    QTest::keyClick(view->emailField()->field(), Qt::Key_Return);
    // There is no condition to wait for when nothing should happen, so the loop turns for a fixed
    // time before the checks.
    settleScreens();
    EXPECT_FALSE(coordinator->twoFactorNavItem().has_value());
    EXPECT_TRUE(service.requests().isEmpty());
}

// The e-mail sign-in from the first screen to the session start: the code requested for the address as typed,
// the digits typed into the sheet, the workspace entered.
TEST_F(SignInWindow, TheEmailPathSignsInWithTheCodeTyped) {
    // With a single workspace the sign-in goes from the code to the session start without a choice
    // by the user.
    seedOneWorkspace();
    makeRoot();
    ASSERT_TRUE(booted());
    typeEmail(StandInService::userEmail);
    // Return in the field does the work of the Continue button.
    QTest::keyClick(root->authView()->emailField()->field(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([this] { return root->twoFactorView() != nullptr; }));
    // Looked at before the digits are typed, because the coordinator clears the item when the
    // sign-in ends. The e-mail path fills in neither a response nor a workspace.
    const auto &item = coordinator->twoFactorNavItem();
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->email, StandInService::userEmail);
    EXPECT_FALSE(item->response.has_value());
    EXPECT_FALSE(item->workspaceInfo.has_value());
    // The sheet has to work with the very provider that the first screen booted, so the pointers
    // are compared.
    EXPECT_EQ(item->provider, root->authView()->provider());
    // Read from the service's account, in place of the mail that a user would open.
    const std::optional<QString> code = service.account.issuedCode(StandInService::userEmail);
    ASSERT_TRUE(code.has_value());

    AuthTwoFactorView *sheet = root->twoFactorView();
    const auto fields = sheet->fieldCoordinator().fields();
    // The digits go to whichever widget has the focus, so typing before the first field has it
    // would send them elsewhere.
    ASSERT_TRUE(waitUntil([&] { return sheet->window()->focusWidget() == fields.first(); }));
    // The sheet is a window of its own, named by its heading.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->window())->text(QAccessible::Name),
              QStringLiteral("Check your email"));
    // The focus is asked for again at each digit, because the sheet moves it on to the next field.
    // No button is pressed afterwards: the last digit sends the code.
    for (const QChar digit : *code) {
        QTest::keyClicks(sheet->window()->focusWidget(), QString(digit));
    }
    ASSERT_TRUE(waitUntil([this] { return !results.isEmpty(); }));
    EXPECT_EQ(results.first().workspaceId, "w1");
    EXPECT_EQ(results.first().access.user.id, StandInService::userId);
    EXPECT_FALSE(coordinator->twoFactorNavItem().has_value());
    // The sheet and the root's task end after the result has come, so both are waited for before
    // the test leaves.
    EXPECT_TRUE(waitUntil([this] { return root->twoFactorSheet() == nullptr && !root->tasks()->isLoading(); }));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// Without a booted server no code can have been sent: the step boots again, and stays on the screen with the
// boot's error while that fails.
TEST_F(SignInWindow, AnEmailStepWithoutABootedServerBootsAgainOrStays) {
    // Set before makeRoot, as the screen boots when it is shown.
    failBoot(true);
    makeRoot();
    // The helper booted() would wait in vain here, so the test waits for the end of the task and
    // then checks that no auth manager came of it.
    ASSERT_TRUE(idle(root->authView()->tasks()));
    ASSERT_FALSE(root->authView()->hasAuthManager());

    typeEmail("ann@example.com");
    QTest::mouseClick(root->authView()->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(root->authView()->tasks()));
    settleScreens();
    EXPECT_FALSE(coordinator->twoFactorNavItem().has_value());
    // Two boots have failed by now, the one at opening and the one the click began, but one alert
    // in all has been shown.
    EXPECT_EQ(alerts.alerts.size(), 1);
    // The address is one segment of the path, with its @ percent-encoded as %40.
    EXPECT_TRUE(service.requestsTo("/write/v1/auth/verification/code/ann%40example.com").isEmpty());

    failBoot(false);
    // The address is still in the field, so a second click is enough to try again.
    QTest::mouseClick(root->authView()->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return coordinator->twoFactorNavItem().has_value(); }));
    // Exactly one request: the failed attempt left none behind to be sent later.
    EXPECT_EQ(service.requestsTo("/write/v1/auth/verification/code/ann%40example.com").size(), 1);
    EXPECT_TRUE(root->authView()->hasAuthManager());
}

TEST_F(SignInWindow, AProviderSignInNeedsAnActiveWindowAndTheProvidersSettings) {
    // Never shown: no window of the application is active, so nothing is asked.
    AuthView hidden(
        QString(), provider(), std::nullopt, [](AuthResponse, AuthView::Provider) {},
        [](QString, AuthView::Provider) {});
    // Called directly and not through a click, because this view is not on the screen.
    hidden.signInWithGoogle();
    EXPECT_TRUE(idle(hidden.tasks()));
    EXPECT_TRUE(service.requestsTo("/api/v1/system-settings/login-settings").isEmpty());

    int successes = 0;
    auto *view = showScreen(new AuthView(
        QString(), provider(), std::nullopt, [&successes](AuthResponse, AuthView::Provider) { ++successes; },
        [](QString, AuthView::Provider) {}));
    ASSERT_TRUE(idle(view->tasks()));
    // The settings name a login preference but hold no googleConfiguration, which is what the
    // Google button needs.
    service.account.loginSettings = QJsonObject{{"loginPreferences", QJsonArray{"NATIVE"}}};
    QTest::mouseClick(view->googleButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    // The alert is shown from queued work and can come after the task has ended, so it has a wait
    // of its own.
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().message, HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON).message());
    EXPECT_EQ(successes, 0);
    // The hidden view asked for nothing, so the one request belongs to the click.
    EXPECT_EQ(service.requestsTo("/api/v1/system-settings/login-settings").size(), 1);
}

// Google's page answers with a code that the service exchanges for the user's access; the coordinator goes on.
TEST_F(SignInWindow, AGoogleSignInHandsTheExchangedAnswerToTheCoordinator) {
    AnsweringBrowser browser;
    seedOneWorkspace();
    // The preferences list NATIVE alone, and the Google sign-in still works: the button goes by
    // googleConfiguration and not by this list.
    service.account.loginSettings = QJsonObject{
        {"loginPreferences", QJsonArray{"NATIVE"}},
        {"googleConfiguration",
         QJsonObject{{"url", "https://accounts.google.com/o/oauth2/auth?client_id=g"}, {"forceSSO", false}}}};
    // Ties the code that the browser will answer with to the seeded user; the exchange finds the
    // account through it.
    service.account.ssoCodes.insert(browser.code, StandInService::userEmail);
    makeRoot();
    ASSERT_TRUE(booted());
    QTest::mouseClick(root->authView()->googleButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !results.isEmpty(); }));
    EXPECT_EQ(browser.opened.size(), 1);
    const auto exchange = service.requestsTo("/write/v1/auth/sso/code");
    ASSERT_EQ(exchange.size(), 1);
    EXPECT_EQ(exchange.first().jsonBody().value("loginType").toString(), "GOOGLE");
    // Without an invitation the key is left out altogether, not sent as an empty value.
    EXPECT_FALSE(exchange.first().jsonBody().contains("invitationWorkspace"));
    EXPECT_EQ(results.first().workspaceId, "w1");
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SignInWindow, LayersShowTheTopmostSetItemAndKeepTheStateOfThoseBeneath) {
    makeRoot();
    EXPECT_EQ(root->topScreen(), root->authView());
    EXPECT_EQ(root->twoFactorSheet(), nullptr);

    const AuthUserInfo info{.email = "ann@example.com", .name = std::nullopt, .hasAcceptedTerms = true};
    const AuthResponse exchange = AuthResponse::Exchange{.token = "x", .defaultUsername = std::nullopt};
    Workspace workspace;
    workspace.id = "w1";
    workspace.name = "Studio";
    workspace.region = "global";
    const Organization organization{.id = "o1", .name = "Acme", .workspaces = {workspace}, .isAdmin = true};
    // Set before the picker's item and still shown above it: the layers have a fixed order,
    // whatever the order in which their items are set.
    coordinator->setCreateWorkspaceNavItem(AuthCoordinator::CreateWorkspaceNavItem(
        provider(), {.token = "x", .defaultUsername = std::nullopt}, info, {organization}));
    coordinator->setWorkspacePickerNavItem(
        AuthCoordinator::WorkspacePickerNavItem(provider(), exchange, info, {organization}));
    EXPECT_EQ(root->topScreen(), root->screen(AuthCoordinatorView::Layer::createWorkspace));
    coordinator->setCreateWorkspaceNavItem(std::nullopt);
    // Kept to compare with the widget that comes back further down. The same pointer means that
    // the picker was covered and not built anew, so what the user did in it is still there.
    QWidget *picker = root->topScreen();
    EXPECT_EQ(picker, root->screen(AuthCoordinatorView::Layer::workspacePicker));

    coordinator->setSubdomainNavItem(AuthCoordinator::SubdomainNavItem(provider(), info, workspace));
    EXPECT_EQ(root->topScreen(), root->screen(AuthCoordinatorView::Layer::subdomain));
    // The step's sign-in choices are on their way: the layer goes once they came, so nothing outlives the test.
    const auto *subdomain = qobject_cast<AuthSubdomainView *>(root->topScreen());
    // The cast gives null for a screen of another type, and the wait below would then use a null
    // pointer.
    ASSERT_NE(subdomain, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !subdomain->tasks()->isLoading(); }));
    coordinator->setSubdomainNavItem(std::nullopt);
    EXPECT_EQ(root->topScreen(), picker);
    coordinator->setWorkspacePickerNavItem(std::nullopt);
    EXPECT_EQ(root->topScreen(), root->authView());
}

// A redirect is used up by its first opening. Once the user has left the step, showing the window
// again must not bring it back.
TEST_F(SignInWindow, ARedirectOpensTheSubdomainStepOnce) {
    Workspace workspace;
    workspace.id = "w1";
    workspace.name = "Studio";
    makeRoot(AuthCoordinator::Redirect{AuthCoordinator::SubdomainNavItem(
        provider(), {.email = "ann@example.com", .name = std::nullopt, .hasAcceptedTerms = true}, workspace)});
    ASSERT_TRUE(waitUntil([this] { return coordinator->subdomainNavItem().has_value(); }));
    EXPECT_EQ(root->topScreen(), root->screen(AuthCoordinatorView::Layer::subdomain));
    coordinator->setSubdomainNavItem(std::nullopt);
    // Gives the view a second show event, the occasion on which a redirect still held would open
    // the step again.
    root->hide();
    root->show();
    settleScreens();
    EXPECT_FALSE(coordinator->subdomainNavItem().has_value());
    EXPECT_EQ(root->topScreen(), root->authView());
}

// The loader stays while any action of the root runs; a service's failure is shown, any other is not.
TEST_F(SignInWindow, TheRootsActionsKeepTheLoaderUntilTheLastEndsAndShowOnlyServiceErrors) {
    makeRoot();
    ASSERT_TRUE(idle(root->tasks()));
    // The actions end when the test moves the time on, so that the moment between their ends is the test's own.
    VirtualTime time(QDateTime::currentDateTimeUtc());
    // Runs for 0.3 seconds of the virtual time, so it outlasts the second action and ends with the
    // error that is to be shown.
    root->perform([]() -> QCoro::Task<> {
        QCoro::Task<> pause = sleep(0.3);
        co_await std::move(pause);
        throw HourvaneError::server(HourvaneError::Server::badRequest, "Refused");
    });
    // Ends first, after 0.05 seconds, with an exception that is no HourvaneError and so must not
    // reach the user.
    root->perform([]() -> QCoro::Task<> {
        QCoro::Task<> pause = sleep(0.05);
        co_await std::move(pause);
        throw std::runtime_error("not the service's");
    });
    // Both actions count as running as soon as perform has returned, before the loop turns again.
    EXPECT_EQ(root->tasks()->running(), 2);
    time.advance(0.05);
    ASSERT_TRUE(waitUntil([this] { return root->tasks()->running() == 1; }));
    EXPECT_TRUE(root->tasks()->cover()->isLoading());
    // Together with the 0.05 from before this makes 0.3, the moment the first action ends.
    time.advance(0.25);
    ASSERT_TRUE(idle(root->tasks()));
    EXPECT_FALSE(root->tasks()->cover()->isLoading());
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    // Leaves time for a second alert to appear, so that the count of one says something about the
    // other exception too.
    settleScreens();
    EXPECT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().message, "Refused");
}

TEST(DevConfigAddress, TheTypedTextGivesTheAddressAndTheHost) {
    const struct {
        QString input;
        QString address;
        std::optional<QString> host;
        bool valid;
    } rows[] = {
        {"", "https://", std::nullopt, false},
        {"dev.example.com", "https://dev.example.com", "dev.example.com", true},
        {"https://dev.example.com", "https://dev.example.com", "dev.example.com", true},
        {"dev.example.com:8443/app?x=1", "https://dev.example.com:8443/app?x=1", "dev.example.com", true},
        {"devbox", "https://devbox", "devbox", false},
        {"HTTPS://dev.example.com", "https://HTTPS://dev.example.com", "https", false},
        {"http://dev.example.com", "https://http://dev.example.com", "http", false},
        {"dev example.com", "https://dev example.com", std::nullopt, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        EXPECT_EQ(DevConfigView::address(row.input), row.address);
        EXPECT_EQ(DevConfigView::host(row.input), row.host);
        EXPECT_EQ(DevConfigView::isValid(row.input), row.valid);
    }
}

// Five clicks on the logo, a developer front end on this machine, and the way back to the configured one.
TEST_F(SignInWindow, TheDeveloperSwitchMovesTheSignInToAnotherFrontEndAndBack) {
    // A second service in the part of the developer's front end. The factory below refers to it
    // and to the list, so it must be taken out before this test ends.
    StandInService other;
    QStringList bootedAddresses;
    // Notes the address that the view wants to reach and connects to the second service whatever
    // that address is. The typed host has no server of its own here.
    DevConfigView::setNetworkManagerFactory([&](const QString &frontendURL) {
        bootedAddresses.append(frontendURL);
        return std::make_shared<NetworkManager>(other.frontendURL());
    });
    makeRoot();
    ASSERT_TRUE(booted());
    AuthView *view = root->authView();
    // There is a way back only while a developer's front end is in use.
    EXPECT_EQ(view->wrapper()->cancelButton(), nullptr);
    for (int click = 0; click < 5; ++click) {
        QTest::mouseClick(view->wrapper()->logo(), Qt::LeftButton);
    }
    ASSERT_NE(view->devConfigView(), nullptr);
    // Only builds outside production have the developer's switch, which keeps its state for the run; Back closes
    // the sheet and changes nothing else.
    const bool developerBuild =
        ServerConfigurationManager::environment() != ServerConfigurationManager::Environment::prod;
    GroupBoxRow *shortToken = view->devConfigView()->shortTokenRow();
    EXPECT_EQ(shortToken != nullptr, developerBuild);
    if (shortToken) {
        EXPECT_FALSE(shortToken->toggle()->isChecked());
        shortToken->toggle()->click();
        EXPECT_TRUE(useShortToken);
    }
    QTest::mouseClick(view->devConfigView()->backButton(), Qt::LeftButton);
    // The sheet closes by way of the loop; it has to be gone before the next five clicks can open
    // a new one.
    ASSERT_TRUE(waitUntil([view] { return view->devConfigSheet() == nullptr; }));
    EXPECT_FALSE(view->subtitle().has_value());
    for (int click = 0; click < 5; ++click) {
        QTest::mouseClick(view->wrapper()->logo(), Qt::LeftButton);
    }
    ASSERT_NE(view->devConfigView(), nullptr);
    if (developerBuild) {
        EXPECT_TRUE(view->devConfigView()->shortTokenRow()->toggle()->isChecked());
    }
    // The switch is a global that outlives the sheet and the window, so it is put back for the
    // tests that follow.
    useShortToken = false;
    DevConfigView *dev = view->devConfigView();
    EXPECT_FALSE(dev->continueButton()->isEnabled());
    // Unlike the e-mail field, this one shows its error while it is still empty.
    EXPECT_EQ(dev->field()->error(), "Frontend url format is not correct.");

    // A front end that names another host in its boot document is a company's sub-domain.
    other.bootDocument.insert("frontendUrl", "app.example.com");
    QTest::keyClicks(dev->field()->field(), "127.0.0.1:9/path");
    QTest::keyClick(dev->field()->field(), Qt::Key_Return);
    ASSERT_TRUE(idle(dev->tasks()));
    // Of the typed text just the host is used: the port 9 and the path are dropped, and the field
    // then shows what was kept.
    EXPECT_EQ(bootedAddresses, QStringList{"https://127.0.0.1"});
    EXPECT_EQ(dev->field()->text(), "127.0.0.1");
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().title, "Subdomain entered");
    EXPECT_FALSE(view->subtitle().has_value());

    other.bootDocument = other.defaultBootDocument();
    // The field still holds the host from the first attempt, so the button can be pressed without
    // typing again.
    QTest::mouseClick(dev->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([view] { return view->subtitle().has_value(); }));
    EXPECT_EQ(view->subtitle(), other.frontendURL());
    EXPECT_EQ(view->provider()->networkManager().settings().frontendURL, other.frontendURL());
    EXPECT_TRUE(waitUntil([view] { return view->devConfigSheet() == nullptr; }));
    ASSERT_NE(view->wrapper()->cancelButton(), nullptr);
    EXPECT_EQ(view->wrapper()->cancelButton()->text(), "Back to cloud version?");

    // The configured front end does not boot: the developer's stays.
    failBoot(true);
    // The fault sits on the configured service alone; the developer's front end keeps working and
    // keeps its place on the screen.
    QTest::mouseClick(view->wrapper()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    EXPECT_EQ(view->subtitle(), other.frontendURL());
    failBoot(false);
    QTest::mouseClick(view->wrapper()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    EXPECT_FALSE(view->subtitle().has_value());
    EXPECT_EQ(view->wrapper()->cancelButton(), nullptr);
    // The provider's network manager has to go back along with the subtitle, or the sign-in would
    // still talk to the other front end.
    EXPECT_EQ(view->provider()->networkManager().settings().frontendURL, service.frontendURL());
    // The factory is static and refers to locals of this test, so an empty one takes its place
    // before they go.
    DevConfigView::setNetworkManagerFactory({});
}

} // namespace
} // namespace hv::test
