#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/AppLink.h"

namespace hv::test {
namespace {

// An invitation of the stand-in to a workspace w2 of the signed-in user's organisation.
class AppLinks : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        model.addWorkspace(QStringLiteral("w2"), QStringLiteral("Invited Studio"), QStringLiteral("org-1"));
    }

    QString invite(const QString &workspaceId, const QString &email) {
        return model.addInvitation(workspaceId, email).id;
    }

    void accept(const QString &code) {
        await(controller->acceptInvite(service.frontendURL(), code));
        settle();
        // A join goes on after the link was read, and ends when the window stops loading.
        EXPECT_TRUE(spinUntil([this] { return !controller->isLoading(); }));
        settle();
    }

    qsizetype acceptances() const {
        qsizetype count = 0;
        for (const RecordedRequest &request : service.requests()) {
            count += request.method == "PUT" && request.path.startsWith("/write/v1/invitations/");
        }
        return count;
    }
};

TEST_F(AppLinks, SignedOutTheInvitationIsAcceptedAtOnceAndTheInvitedWorkspaceOpens) {
    controller->showAuth();
    accept(invite(QStringLiteral("w2"), QString::fromLatin1(StandInService::userEmail)));
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(acceptances(), 1);
    ASSERT_TRUE(controller->isMainState());
    EXPECT_EQ(controller->dataProvider()->workspace().id, QStringLiteral("w2"));
    // The new session's first load ends when the service has answered it, however long that takes.
    EXPECT_TRUE(spinUntil([this] { return !controller->isLoading(); }));
}

TEST_F(AppLinks, SignedInAsTheInvitedPersonInTheInvitedWorkspaceNothingIsAsked) {
    model.workspaces[QStringLiteral("w2")].memberIds.append(QString::fromLatin1(StandInService::userId));
    await(controller->startSession(signInResult(QStringLiteral("w2"))));
    accept(invite(QStringLiteral("w2"), QString::fromLatin1(StandInService::userEmail)));
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(acceptances(), 1);
    EXPECT_EQ(controller->dataProvider()->workspace().id, QStringLiteral("w2"));
}

TEST_F(AppLinks, InAnotherWorkspaceTheJoinQuestionNamesItAndCancelChangesNothing) {
    DataProvider &session = showFixtureSession();
    alerts.answer = QStringLiteral("Cancel");
    accept(invite(QStringLiteral("w2"), QString::fromLatin1(StandInService::userEmail)));
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Join workspace"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("This will join you and switch to Invited Studio now?"));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{"Proceed", "Cancel"}));
    EXPECT_EQ(acceptances(), 0);
    EXPECT_EQ(controller->dataProvider(), &session);
}

TEST_F(AppLinks, InAnotherWorkspaceProceedMovesTheSessionThere) {
    showFixtureSession();
    alerts.answer = QStringLiteral("Proceed");
    accept(invite(QStringLiteral("w2"), QString::fromLatin1(StandInService::userEmail)));
    EXPECT_TRUE(spinUntil([this] { return controller->dataProvider()->workspace().id == QStringLiteral("w2"); }));
    EXPECT_EQ(acceptances(), 1);
}

// Addresses that differ only in case are different people.
TEST_F(AppLinks, AsAnotherPersonTheSwitchQuestionNamesBothAndStayingChangesNothing) {
    DataProvider &session = showFixtureSession();
    alerts.answer = QStringLiteral("Stay on current account");
    accept(invite(QStringLiteral("w1"), QStringLiteral("User@example.com")));
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Switch to accept invitation"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("You are currently signed in as user@example.com\n\nHowever,\n"
                                                       "User@example.com\nis invited to join Acme Studio workspace."));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{"Switch account", "Stay on current account"}));
    EXPECT_EQ(controller->dataProvider(), &session);
    EXPECT_EQ(acceptances(), 0);
}

TEST_F(AppLinks, SwitchingAccountSignsOutClearingTheStoreAndThenAccepts) {
    // Another person is signed in; the invited one is the stand-in's user.
    User other = provider->user();
    other.email = QStringLiteral("other@example.com");
    provider->setUser(other);
    DataProvider &session = showFixtureSession();
    session.dbAdapter().add(localEntry(QStringLiteral("e1"), -600, -60), std::nullopt);
    const QPointer<DataProvider> ended(&session);
    alerts.answer = QStringLiteral("Switch account");
    accept(invite(QStringLiteral("w2"), QString::fromLatin1(StandInService::userEmail)));
    EXPECT_TRUE(spinUntil([this, &ended] { return controller->isMainState() && controller->dataProvider() != ended; }));
    EXPECT_EQ(alerts.titles(), QStringList{"Switch to accept invitation"});
    EXPECT_EQ(acceptances(), 1);
    EXPECT_EQ(controller->dataProvider()->user().email, QString::fromLatin1(StandInService::userEmail));
    EXPECT_EQ(controller->dataProvider()->workspace().id, QStringLiteral("w2"));
}

TEST_F(AppLinks, AWorkspaceWithSingleSignOnSignsOutToItsSubdomainStepWithoutAccepting) {
    model.workspaces[QStringLiteral("w2")].requireSSO = true;
    showFixtureSession();
    alerts.answer = QStringLiteral("Proceed");
    accept(invite(QStringLiteral("w2"), QString::fromLatin1(StandInService::userEmail)));
    EXPECT_EQ(acceptances(), 0);
    ASSERT_NE(controller->authCoordinator(), nullptr);
    ASSERT_TRUE(controller->authCoordinator()->redirect());
    EXPECT_EQ(controller->authCoordinator()->redirect()->subdomain.workspace.id, QStringLiteral("w2"));
}

// Already in the invited workspace as the invited person: nobody is signed out for its single sign-on.
TEST_F(AppLinks, ASingleSignOnLinkForTheOpenWorkspaceAndPersonSignsNobodyOut) {
    model.workspaces[QStringLiteral("w1")].requireSSO = true;
    DataProvider &session = showFixtureSession();
    accept(invite(QStringLiteral("w1"), QString::fromLatin1(StandInService::userEmail)));
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(acceptances(), 0);
    EXPECT_EQ(controller->dataProvider(), &session);
}

TEST_F(AppLinks, AnUnknownInvitationOrAFrontEndThatCannotBeBootedIsExpired) {
    controller->showAuth();
    accept(QStringLiteral("no-such-invitation"));
    await(controller->acceptInvite(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("code")));
    settle();
    // A code that no invitation can have is expired before the front end is asked anything.
    service.clearRequests();
    accept(QStringLiteral("../users"));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(alerts.titles(), (QStringList{"Invitation expired", "Invitation expired", "Invitation expired"}));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("This invitation link has expired"));
    EXPECT_FALSE(controller->isLoading());
}

// A link to a host that is not the service's is dropped before anything is sent or asked.
TEST_F(AppLinks, ALinkOfARejectedHostDoesNothing) {
    controller->showAuth();
    service.clearRequests();
    for (const QString &address : {QStringLiteral("https://evil.example/invitation/c/join-workspace"),
                                   service.frontendURL() + QStringLiteral("/invitation/c/join-workspace")}) {
        NotificationCenter::defaultCenter().post(NotificationName::HourvaneAppLinkReceived, {},
                                                 {{NotificationUserInfoKey::appLink, QUrl(address)}});
    }
    settle();
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_FALSE(controller->isLoading());
}

} // namespace
} // namespace hv::test
