#include "ScreenTestSupport.h"

#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthCreateAccountView.h"
#include "Scenes/Auth/Screens/AuthCreateOrganizationView.h"
#include "Scenes/Auth/Screens/AuthCreateWorkspaceView.h"
#include "Scenes/Auth/Screens/AuthSubdomainView.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/BannerView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace hv::test {
namespace {

using Workspace = Organization::Workspace;

QJsonObject accessJson(const QString &token) {
    return {{"token", token}, {"refreshToken", token + "-r"}, {"id", "user-1"}, {"name", "Ann"}, {"email", "a@x.io"}};
}

void type(AuthTextField *field, const QString &text) {
    field->field()->clear();
    QTest::keyClicks(field->field(), text);
}

class CreateScreens : public ScreenTest {
protected:
    std::function<void(AuthResponse::Access)> recordAccess() {
        return [this](AuthResponse::Access access) {
            loadingDuringSuccess = currentTasks && currentTasks->isLoading();
            accesses.append(access);
        };
    }

    QList<AuthResponse::Access> accesses;
    const ScreenTasks *currentTasks = nullptr;
    bool loadingDuringSuccess = false;
};

// MARK: - Create account

TEST_F(CreateScreens, CreateAccountNeedsTheTermsAndANameAndExchangesTheTokenForARegionalWorkspace) {
    StandInService regional;
    regional.on("PUT", "/write/v1/invitations/regions", Answer::json(accessJson("joined")), false);
    service.on("POST", "/write/v1/vuro/exchange-native", Answer::json(QJsonObject{{"vuroExchangeToken", "vuro-1"}}),
               false);
    const auto regionalProvider =
        std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(regional)));
    const struct {
        const char *name;
        QString region;
        bool sso;
        bool withGlobal;
        QString tokenKey;
    } rows[] = {
        {"global workspace", "global", false, true, "exchangeToken"},
        {"regional, no global provider", "EU", false, false, "exchangeToken"},
        {"regional, single sign-on", "EU", true, true, "exchangeToken"},
        {"regional", "EU", false, true, "vuroExchangeToken"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        service.clearRequests();
        regional.clearRequests();
        accesses.clear();
        Workspace workspace;
        workspace.id = "w1";
        workspace.region = row.region;
        workspace.requireSSO = row.sso;
        auto *view = new AuthCreateAccountView(regionalProvider, row.withGlobal ? provider() : nullptr, "a@x.io",
                                               workspace, Token::exchange("x-1"), "Ann", recordAccess(), [] {});
        currentTasks = view->tasks();
        showScreen(view);
        EXPECT_FALSE(view->createButton()->isEnabled());
        view->termsRow()->checkBox()->setChecked(true);
        EXPECT_TRUE(view->createButton()->isEnabled());
        type(view->nameField(), "");
        EXPECT_FALSE(view->createButton()->isEnabled());
        QTest::keyClick(view->nameField()->field(), Qt::Key_Return);
        type(view->nameField(), "  ");
        QTest::keyClick(view->nameField()->field(), Qt::Key_Return);
        ASSERT_TRUE(idle(view->tasks()));
        ASSERT_EQ(accesses.size(), 1);
        EXPECT_EQ(accesses.first().token, "joined");
        EXPECT_TRUE(loadingDuringSuccess);
        EXPECT_EQ(service.requestsTo("/write/v1/vuro/exchange-native").size(),
                  row.tokenKey == "vuroExchangeToken" ? 1 : 0);
        const auto joins = regional.requestsTo("/write/v1/invitations/regions");
        ASSERT_EQ(joins.size(), 1);
        const QJsonObject body = joins.first().jsonBody();
        EXPECT_EQ(body.value("name").toString(), "  ");
        EXPECT_EQ(body.value("status").toString(), "1");
        EXPECT_TRUE(body.value("limboTokenRequest").toObject().contains(row.tokenKey));
        delete view;
    }
}

TEST_F(CreateScreens, AFailedExchangeShowsTheAlertAndSendsNoSecondRequest) {
    StandInService regional;
    service.on("POST", "/write/v1/vuro/exchange-native", Answer::error(400, 400, "Refused"), false);
    Workspace workspace;
    workspace.id = "w1";
    workspace.isOnSubdomain = true;
    workspace.region = "global";
    auto *view = showScreen(new AuthCreateAccountView(
        std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(regional))), provider(), "a@x.io",
        workspace, Token::exchange("x-1"), "Ann", recordAccess(), [] {}));
    view->termsRow()->checkBox()->setChecked(true);
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().title, "Something went wrong");
    EXPECT_EQ(alerts.alerts.first().message, "Refused");
    EXPECT_TRUE(regional.requests().isEmpty());
    EXPECT_TRUE(accesses.isEmpty());
}

// MARK: - Create organisation

TEST_F(CreateScreens, CreateOrganizationAcceptsTheTermsOnlyWhenTheyAreStillOpen) {
    service.on("POST", "/write/v1/auth/terms", Answer::json(accessJson("terms")), false);
    service.on("POST", "/write/v1/auth/create-vuro-organization", Answer::json(accessJson("created")), false);
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        service.clearRequests();
        accesses.clear();
        auto *view =
            new AuthCreateOrganizationView(provider(), "a@x.io", "x-1", accepted, "Ann", recordAccess(), [] {});
        showScreen(view);
        EXPECT_EQ(view->nameField() != nullptr, !accepted);
        EXPECT_EQ(view->termsRow() != nullptr, !accepted);
        EXPECT_FALSE(view->createButton()->isEnabled());
        type(view->organizationField(), "Acme");
        EXPECT_EQ(view->createButton()->isEnabled(), accepted);
        if (!accepted) {
            view->termsRow()->checkBox()->setChecked(true);
            EXPECT_TRUE(view->createButton()->isEnabled());
            type(view->nameField(), "");
            EXPECT_FALSE(view->createButton()->isEnabled());
            type(view->nameField(), "Ann Lee");
            // Return in the name field creates nothing.
            QTest::keyClick(view->nameField()->field(), Qt::Key_Return);
            settleScreens(50);
            EXPECT_TRUE(service.requests().isEmpty());
        }
        QTest::keyClick(view->organizationField()->field(), Qt::Key_Return);
        ASSERT_TRUE(idle(view->tasks()));
        ASSERT_EQ(service.requests().size(), 1);
        const RecordedRequest request = service.requests().first();
        const QJsonObject body = request.jsonBody();
        if (accepted) {
            EXPECT_EQ(request.path, "/write/v1/auth/create-vuro-organization");
            EXPECT_EQ(body.value("vuroOrganizationName").toString(), "Acme");
            EXPECT_EQ(body.value("limboTokenRequest").toObject().value("exchangeToken").toString(), "x-1");
        } else {
            EXPECT_EQ(request.path, "/write/v1/auth/terms");
            EXPECT_EQ(body.value("userName").toString(), "Ann Lee");
            EXPECT_EQ(body.value("organizationName").toString(), "Acme");
            EXPECT_EQ(body.value("terms").toArray().first().toObject().value("term").toString(), "Vuro");
        }
        ASSERT_EQ(accesses.size(), 1);
        delete view;
    }
}

// MARK: - Create workspace

TEST_F(CreateScreens, CreateWorkspaceOffersItsFormOnlyInAnAdministeredOrganisation) {
    service.on("POST", "/write/v1/auth/signup-vuro-account", Answer::json(accessJson("new")), false);
    const Organization member{.id = "o1", .name = "Member", .workspaces = {}, .isAdmin = false};
    const Organization admin{.id = "o2", .name = "Admin", .workspaces = {}, .isAdmin = true};
    auto *view = showScreen(new AuthCreateWorkspaceView(provider(), "a@x.io", false, "x-1", {member, admin}, member,
                                                        recordAccess(), [] {}));
    EXPECT_EQ(view->selectedName()->text(), "Member");
    EXPECT_TRUE(view->banner()->isVisible());
    EXPECT_FALSE(view->nameField()->isVisible());
    EXPECT_FALSE(view->createButton()->isVisible());
    ASSERT_EQ(view->menu()->actions().size(), 2);

    // The keyboard opens the pull-down from its face and chooses in it, and is back on the face afterwards.
    QWidget *face = view->organizationMenu();
    face->setFocus(Qt::TabFocusReason);
    QTest::keyClick(face, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([view] { return view->menu()->isVisible(); }));
    for (int press = 0; press < 3 && !(view->menu()->activeAction() &&
                                       view->menu()->activeAction()->text() == QStringLiteral("Admin"));
         ++press) {
        QTest::keyClick(view->menu(), Qt::Key_Down);
    }
    QTest::keyClick(view->menu(), Qt::Key_Return);
    EXPECT_EQ(view->selectedName()->text(), "Admin");
    EXPECT_TRUE(waitUntil([face] { return face->hasFocus(); }));
    EXPECT_FALSE(view->banner()->isVisible());
    type(view->nameField(), "Studio");
    EXPECT_FALSE(view->createButton()->isEnabled());
    view->termsRow()->checkBox()->setChecked(true);
    EXPECT_TRUE(view->createButton()->isEnabled());
    view->menu()->actions()[0]->trigger();
    view->menu()->actions()[1]->trigger();
    EXPECT_EQ(view->nameField()->text(), "Studio");
    // Return in the name field creates nothing.
    QTest::keyClick(view->nameField()->field(), Qt::Key_Return);
    settleScreens(50);
    EXPECT_TRUE(service.requests().isEmpty());

    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    ASSERT_EQ(service.requests().size(), 1);
    const QJsonObject body = service.requests().first().jsonBody();
    EXPECT_EQ(body.value("vuroOrganizationId").toString(), "o2");
    EXPECT_EQ(body.value("workspaceName").toString(), "Studio");
    EXPECT_TRUE(body.contains("terms"));
    EXPECT_EQ(accesses.size(), 1);
}

TEST_F(CreateScreens, CreateWorkspaceSendsNoTermsThatWereAcceptedBefore) {
    service.on("POST", "/write/v1/auth/signup-vuro-account", Answer::error(400, 400, "Taken"), false);
    const Organization admin{.id = "o2", .name = "Admin", .workspaces = {}, .isAdmin = true};
    auto *view = showScreen(
        new AuthCreateWorkspaceView(provider(), "a@x.io", true, "x-1", {admin}, admin, recordAccess(), [] {}));
    EXPECT_EQ(view->termsRow(), nullptr);
    type(view->nameField(), " ");
    ASSERT_TRUE(view->createButton()->isEnabled());
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(idle(view->tasks()));
    EXPECT_FALSE(service.requests().first().jsonBody().contains("terms"));
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().message, "Taken");
    EXPECT_TRUE(accesses.isEmpty());
}

// MARK: - Sub-domain sign-in

class SubdomainScreen : public ScreenTest {
protected:
    AuthSubdomainView *makeScreen(bool invited = false) {
        Workspace workspace;
        workspace.id = "w1";
        workspace.name = "Acme";
        if (invited) {
            workspace.invitation =
                Workspace::Invitation{.id = "i", .code = "c", .inviter = "b", .notificationId = "n", .userId = "u"};
        }
        view = showScreen(new AuthSubdomainView(
            provider(), "Acme", {.email = "a@x.io", .name = std::nullopt, .hasAcceptedTerms = true}, workspace,
            [this](AuthResponse response, Workspace w) {
                successes.append({response, w});
            },
            [] {}));
        EXPECT_TRUE(idle(view->tasks()));
        return view;
    }

    QStringList buttonTitles() const {
        QStringList titles;
        for (const AuthButton *button : view->buttons()) {
            titles.append(button->text());
        }
        return titles;
    }

    AuthSubdomainView *view = nullptr;
    QList<std::pair<AuthResponse, Workspace>> successes;
};

TEST_F(SubdomainScreen, OffersTheCompanyMethodsInTheServersOrder) {
    const QJsonObject oAuth{{"url", "https://idp.example/authorize?client_id=c"}, {"forceSSO", false}};
    const QJsonObject saml{{"loginUrl", "https://idp.example/saml"}, {"samlRequest", "request"}};
    service.account.loginSettings = QJsonObject{{"loginPreferences", QJsonArray{"NATIVE", "SAML2", "GOOGLE", "OAUTH2"}},
                                                {"oAuthConfiguration", oAuth},
                                                {"saml2Settings", saml}};
    makeScreen();
    EXPECT_EQ(buttonTitles(), (QStringList{"Continue with SAML", "Continue with OAuth"}));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SubdomainScreen, AFailedLoadShowsInvalidHostOnce) {
    service.on("GET", "/api/v1/system-settings/login-settings", Answer::error(500, 500, "Down"), false);
    makeScreen();
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    view->hide();
    view->show();
    settleScreens();
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().title, "Invalid host");
    EXPECT_EQ(alerts.alerts.first().message, "Host can't be found");
    EXPECT_TRUE(view->buttons().isEmpty());
    EXPECT_EQ(service.requestsTo("/api/v1/system-settings/login-settings").size(), 1);
}

// The company's server first wants the address verified: the code goes to it, and the verification is handed on
// also when the service refuses the code as too early.
TEST_F(SubdomainScreen, AVerificationAnswerSendsTheCodeAndIsHandedOnWithTheWorkspace) {
    AnsweringBrowser browser;
    service.account.loginSettings = QJsonObject{
        {"loginPreferences", QJsonArray{"OAUTH2"}},
        {"oAuthConfiguration", QJsonObject{{"url", "https://idp.example/authorize?client_id=c"}, {"forceSSO", false}}}};
    service.on("POST", "/write/v1/auth/sso/code",
               Answer::json(QJsonObject{{"subdomainVerificationToken", "v-1"}, {"email", "a@x.io"}}), false);
    service.on("POST", "/write/v1/auth/verification/code/a%40x.io", Answer::error(429, 429, "Slow down"), false);
    makeScreen(true);
    ASSERT_EQ(view->buttons().size(), 1);
    QTest::mouseClick(view->buttons().first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !successes.isEmpty(); }));
    EXPECT_TRUE(idle(view->tasks()));
    EXPECT_EQ(browser.opened.size(), 1);
    const auto exchange = service.requestsTo("/write/v1/auth/sso/code");
    ASSERT_EQ(exchange.size(), 1);
    EXPECT_EQ(exchange.first().jsonBody().value("invitationWorkspace").toString(), "w1");
    EXPECT_EQ(exchange.first().jsonBody().value("loginType").toString(), "OAUTH2");
    const auto sent = service.requestsTo("/write/v1/auth/verification/code/a%40x.io");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(successes.first().first,
              AuthResponse(AuthResponse::SubdomainVerification{.token = "v-1", .email = "a@x.io"}));
    // The terms were accepted before: the invitation is answered with the sign-in.
    EXPECT_FALSE(successes.first().second.invitation.has_value());
    settleScreens();
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

} // namespace
} // namespace hv::test
