#include "Networking/OperationsFixture.h"
#include "Networking/Printers.h"

#include "ExtensionsAndHelpers/Extensions/Data.h"

#include <QJsonArray>
#include <QRegularExpression>

using hv::DayOfTheWeek;
using hv::HourvaneError;
using hv::NetworkManager;
using hv::Organization;
using hv::Token;
using hv::UserRole;
using hv::test::Answer;
using Server = HourvaneError::Server;

namespace {

class AccountOperations : public hv::test::Operations {
protected:
    QString sessionToken() const { return *credentials.accessToken; }
};

QJsonObject option(const char *key, const char *label) {
    return {{"localizationKey", key}, {"label", label}};
}

QJsonObject approvalRequest(const char *id, const char *userId) {
    return {{"id", id},
            {"workspaceName", "Acme Studio"},
            {"dateRange", QJsonObject{{"start", "2024-07-01T00:00:00Z"}, {"end", "2024-07-07T23:59:59Z"}}},
            {"userId", userId},
            {"status", "PENDING"}};
}

QStringList workspaceIds(const Organization &organization) {
    QStringList ids;
    for (const auto &workspace : organization.workspaces) {
        ids.append(workspace.id);
    }
    return ids;
}

} // namespace

TEST_F(AccountOperations, FeedbackCarriesTheLanguageCodeAndTheTextAsWritten) {
    struct Case {
        QStringList preferred;
        QString code;
    };
    const Case cases[] = {{{"en-GB", "de"}, "en"}, {{}, ""}, {{"pt-BR"}, "pt"}, {{"de"}, "de"}};
    for (const Case &c : cases) {
        EXPECT_EQ(NetworkManager::languageCode(c.preferred), c.code) << c.preferred.join(',').toStdString();
    }

    model.feedbackOptions = {{"platformOptions", QJsonArray{option("platform.desktop", "Desktop")}},
                             {"categoryOptions", QJsonArray{option("category.bug", "Bug")}}};
    const auto options = hv::test::await(client.getFeedbackOptions());
    ASSERT_EQ(options.platformOptions.size(), 1);
    EXPECT_EQ(options.categoryOptions[0].label, "Bug");
    // Qt's transport fills an empty "Accept-Language" with its own, so the code is seen only where the system
    // names a language.
    const QByteArray language = NetworkManager::languageCode(NetworkManager::preferredLanguages()).toUtf8();
    const auto expectLanguage = [&] {
        if (!language.isEmpty()) {
            EXPECT_EQ(last().header("Accept-Language"), language);
        }
    };
    EXPECT_EQ(last().path, "/api/v1/feedback");
    expectLanguage();

    hv::test::await(client.sendFeedback("  It froze \n", "platform.desktop", "category.bug", true));
    EXPECT_EQ(last().path, "/write/v1/feedback");
    expectLanguage();
    ASSERT_EQ(model.feedback.size(), 1);
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"feedback", "  It froze \n"},
                                              {"platformLocalizationKey", "platform.desktop"},
                                              {"categoryLocalizationKey", "category.bug"},
                                              {"productResearch", true}}));
}

TEST_F(AccountOperations, TheShortSurveyIsReadAndAnsweredOnce) {
    model.surveys.insert("w1", {{"showSurvey", true},
                                {"primaryGoalOptions", QJsonArray{option("goal.billing", "Billing")}},
                                {"teamSizeOptions", QJsonArray{option("size.small", "1-5")}},
                                {"billingModelOptions", QJsonArray()}});
    const auto survey = hv::test::await(client.getShortSurvey("w1"));
    EXPECT_TRUE(survey.show);
    EXPECT_EQ(survey.primaryGoal[0].localizationKey, "goal.billing");
    EXPECT_TRUE(failure(client.getShortSurvey("w2")).isServerError(Server::notFound));

    hv::test::await(client.sendShortSurvey("w1", "goal.billing", "size.small", "model.hourly"));
    EXPECT_EQ(last().path, "/write/v1/workspaces/w1/short-survey");
    EXPECT_EQ(model.surveyAnswers.value("w1"), (QJsonObject{{"primaryGoalLocalizationKey", "goal.billing"},
                                                            {"teamSizeLocalizationKey", "size.small"},
                                                            {"billingModelLocalizationKey", "model.hourly"}}));
    EXPECT_TRUE(failure(client.sendShortSurvey("w1", "a", "b", "c")).isServerError(Server::surveyAlreadyCompleted));
}

TEST_F(AccountOperations, PendingApprovalRequestsAreListedAndWithdrawnAtOnce) {
    model.approvalRequests = {approvalRequest("a1", "user-1"), approvalRequest("a2", "user-1"),
                              approvalRequest("a3", "someone-else")};
    const auto pending = hv::test::await(client.getPendingApprovalRequests("w1", "user-1"));
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1/users/user-1/approval-requests/all-pending");
    EXPECT_EQ(last().query, "sensitiveWorkspacesOnly=true");
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[1].id, "a2");

    hv::test::await(client.withdrawAllApprovalRequests("w1", "user-1"));
    EXPECT_EQ(last().method, "PATCH");
    EXPECT_EQ(last().path, "/write/v1/workspaces/w1/users/user-1/approval-requests/withdraw-all");
    EXPECT_EQ(last().query, "sensitiveWorkspacesOnly=true");
    EXPECT_TRUE(last().body.isEmpty());
    EXPECT_TRUE(hv::test::await(client.getPendingApprovalRequests("w1", "user-1")).isEmpty());
    EXPECT_EQ(model.approvalRequests[2]["status"], "PENDING");
}

TEST_F(AccountOperations, MembershipsListEveryOrganisationWithItsInvitationsFirst) {
    model.addWorkspace("w2", "Acme Labs", "org-1").region = "EU";
    const auto invitation = model.addInvitation("w2", hv::test::StandInService::userEmail);
    model.addOrganization("org-2", "Empty").memberIds.append("user-1");

    const auto result = hv::test::await(client.getUserMemberships(Token::access(sessionToken())));
    EXPECT_EQ(last().path, "/api/v1/users/memberships");
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().query, "showOtherRegionWorkspaces=true");
    EXPECT_EQ(last().header("X-Auth-Token"), std::nullopt);
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"hourvaneAccessToken", sessionToken()}}));

    EXPECT_EQ(result.info.email, hv::test::StandInService::userEmail);
    EXPECT_EQ(result.info.name, hv::test::StandInService::userName);
    ASSERT_EQ(result.organizations.size(), 2);
    const Organization &acme = result.organizations[0];
    EXPECT_TRUE(acme.isAdmin);
    EXPECT_EQ(workspaceIds(acme), (QStringList{"w2", "w1"}));
    ASSERT_TRUE(acme.workspaces[0].invitation);
    EXPECT_EQ(acme.workspaces[0].invitation->id, invitation.id);
    EXPECT_EQ(acme.workspaces[0].invitation->code, invitation.code);
    EXPECT_EQ(acme.workspaces[0].region, "EU");
    EXPECT_FALSE(acme.workspaces[1].invitation);
    EXPECT_EQ(acme.workspaces[1].status, Organization::Workspace::Status::active);
    EXPECT_EQ(result.organizations[1], (Organization{"org-2", "Empty", {}, false}));
}

TEST_F(AccountOperations, TheMembershipMappingDropsIncompleteEntriesAndFillsDefaults) {
    const auto entry = [](QJsonObject detail, std::optional<QString> organization) {
        QJsonObject object{{"workspaceDetail", detail}};
        if (organization) {
            object.insert("vuroOrganizationId", *organization);
        }
        return object;
    };
    service.on(
        "POST", "/api/v1/users/memberships",
        Answer::json(QJsonObject{
            {"userInfo", QJsonObject{{"email", "x@example.com"}, {"isTermsAccepted", false}}},
            {"vuroOrganizations", QJsonArray{QJsonObject{{"vuroOrganizationId", "o1"},
                                                         {"vuroOrganizationName", "One"},
                                                         {"vuroOrganizationPermissions", QJsonArray()}}}},
            {"pendingInvitations", QJsonArray{entry({{"workspaceId", "i1"}, {"workspaceName", "Invited"}}, "o1"),
                                              entry({{"workspaceId", "i2"}}, "o1")}},
            {"workspaceDetails",
             QJsonArray{entry({{"workspaceId", "m1"}, {"workspaceName", "Member"}, {"workspaceStatus", "NEW"}}, "o1"),
                        entry({{"workspaceId", "m2"}, {"workspaceName", "No organisation"}}, std::nullopt),
                        entry({{"workspaceId", "m3"}, {"workspaceName", "Unlisted"}}, "o9")}},
        }),
        false);
    const auto result = hv::test::await(client.getUserMemberships(Token::exchange("exchange-token")));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"exchangeToken", "exchange-token"}}));
    EXPECT_EQ(result.info.name, std::nullopt);
    EXPECT_FALSE(result.info.hasAcceptedTerms);
    ASSERT_EQ(result.organizations.size(), 1);
    EXPECT_FALSE(result.organizations[0].isAdmin);
    ASSERT_EQ(workspaceIds(result.organizations[0]), (QStringList{"i1", "m1"}));
    // An invitation's absent texts are empty ones; a workspace's absent details take their defaults.
    const Organization::Workspace invited = result.organizations[0].workspaces[0];
    EXPECT_EQ(invited.invitation, (Organization::Workspace::Invitation{"", "", "", "", ""}));
    EXPECT_EQ(invited.url, "");
    EXPECT_EQ(invited.imageUrl, "");
    EXPECT_EQ(invited.region, "");
    EXPECT_FALSE(invited.requireSSO);
    EXPECT_FALSE(invited.isOnSubdomain);
    EXPECT_EQ(invited.status, Organization::Workspace::Status::unknown);
    EXPECT_EQ(result.organizations[0].workspaces[1].status, Organization::Workspace::Status::unknown);

    service.on(
        "POST", "/api/v1/users/memberships",
        Answer::json(QJsonObject{{"userInfo", QJsonObject{{"email", "x@example.com"}, {"isTermsAccepted", false}}},
                                 {"vuroOrganizations", QJsonArray()},
                                 {"workspaceDetails", QJsonArray()}}),
        false);
    EXPECT_EQ(failure(client.getUserMemberships(Token::exchange("t"))).kind(),
              HourvaneError::Kind::cantCreateObjectFromJSON);
}

TEST_F(AccountOperations, TheInSessionMembershipReadChecksTheTokenFirst) {
    credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-5));
    const auto result = hv::test::await(client.getUserMemberships());
    EXPECT_EQ(service.refreshCount(), 1);
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"hourvaneAccessToken", service.lastIssuedAccessToken}}));
    EXPECT_EQ(result.organizations.size(), 1);

    credentials.accessToken.reset();
    service.clearRequests();
    EXPECT_EQ(failure(client.getUserMemberships()).kind(), HourvaneError::Kind::noTokenSaved);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(AccountOperations, AnInvitationFromALinkIsReadAndAcceptedWithItsIdEncodedOnce) {
    model.addWorkspace("w2", "Acme Labs", "org-1");
    auto &invitation = model.addInvitation("w2", hv::test::StandInService::userEmail);
    invitation.id = "inv:A-1_b";

    const auto invited = hv::test::await(client.getInvitation("inv:A-1_b"));
    EXPECT_EQ(last().header("X-Auth-Token"), std::nullopt);
    EXPECT_EQ(last().query, "includeForExisting=true");
    EXPECT_EQ(invited.id, "inv:A-1_b");
    EXPECT_EQ(invited.info.email, hv::test::StandInService::userEmail);
    EXPECT_EQ(invited.workspace.id, "w2");
    ASSERT_TRUE(invited.workspace.invitation);
    EXPECT_EQ(invited.workspace.invitation->id, "inv:A-1_b");

    const auto accepted = hv::test::await(client.acceptInvitation("inv:A-1_b"));
    EXPECT_EQ(last().method, "PUT");
    ASSERT_TRUE(accepted.accessPayload());
    EXPECT_TRUE(service.isValidAccessToken(accepted.accessPayload()->token.toLatin1()));
    EXPECT_TRUE(model.workspaces["w2"].memberIds.contains("user-1"));
    EXPECT_TRUE(failure(client.getInvitation("inv:A-1_b")).isServerError(Server::invitationLinkExpired));

    service.clearRequests();
    for (const QString &id : {QString(""), QString("a/b"), QString("a b"), QString("../w1"), QString("a%2Fb"),
                              QString("a?b=c"), QString("caf\u00e9"), QString("a#b")}) {
        EXPECT_EQ(failure(client.getInvitation(id)).kind(), HourvaneError::Kind::somethingWentWrong)
            << id.toStdString();
        EXPECT_EQ(failure(client.acceptInvitation(id)).kind(), HourvaneError::Kind::somethingWentWrong);
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(AccountOperations, AnInvitationWithoutAWorkspaceNameCannotBeRead) {
    service.on(
        "GET", "/api/v1/invitations/i1",
        Answer::json(QJsonObject{{"id", "i1"},
                                 {"userInfo", QJsonObject{{"email", "x@example.com"}, {"isTermsAccepted", true}}},
                                 {"invitation", QJsonObject{{"workspaceDetail", QJsonObject{{"workspaceId", "w9"}}}}}}),
        false);
    EXPECT_EQ(failure(client.getInvitation("i1")).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
}

TEST_F(AccountOperations, RegionalInvitationsAreAcceptedOrDeclinedWithTheirOwnBodies) {
    model.addWorkspace("w2", "Acme EU", "org-1").region = "EU";
    model.addWorkspace("w3", "Acme US", "org-1").region = "US";
    model.addInvitation("w2", hv::test::StandInService::userEmail);
    model.addInvitation("w3", hv::test::StandInService::userEmail);
    const QJsonObject limbo{{"hourvaneAccessToken", sessionToken()}};

    const auto access =
        hv::test::await(client.acceptRegionalInvitation("w2", Token::access(sessionToken()), std::nullopt, false));
    EXPECT_EQ(last().path, "/write/v1/invitations/regions");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"workspaceId", "w2"}, {"status", "1"}, {"limboTokenRequest", limbo}}));
    EXPECT_EQ(access.user.id, "user-1");
    EXPECT_TRUE(model.workspaces["w2"].memberIds.contains("user-1"));

    model.addInvitation("w2", hv::test::StandInService::userEmail);
    hv::test::await(client.acceptRegionalInvitation("w2", Token::access(sessionToken()), "New Name", true));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"workspaceId", "w2"},
                                              {"status", "1"},
                                              {"name", "New Name"},
                                              {"terms", QJsonArray{QJsonObject{{"term", "Vuro"}}}},
                                              {"limboTokenRequest", limbo}}));
    EXPECT_EQ(model.users["user-1"].name, "New Name");

    hv::test::await(client.declineRegionalInvitation("w3", Token::access(sessionToken())));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"workspaceId", "w3"}, {"status", "2"}, {"limboTokenRequest", limbo}}));
    EXPECT_TRUE(model.invitations.isEmpty());
    EXPECT_FALSE(model.workspaces["w3"].memberIds.contains("user-1"));
    EXPECT_TRUE(
        failure(client.declineRegionalInvitation("w3", Token::access("forged"))).isServerError(Server::invalidToken));
}

TEST_F(AccountOperations, TheUserIsReadWithTheSessionsTokenOrWithTheGivenOneAlone) {
    auto &user = model.users["user-1"];
    user.settings.insert("timeZone", "America/New_York");
    const auto fromSession = hv::test::await(client.getUser("user-1"));
    EXPECT_EQ(last().path, "/api/v1/users/user-1");
    EXPECT_EQ(last().header("X-Auth-Token"), sessionToken().toLatin1());
    EXPECT_EQ(fromSession.email, hv::test::StandInService::userEmail);
    EXPECT_EQ(fromSession.settings.timeZone, "America/New_York");

    // A fresh sign-in's token, while the session's has expired: no refresh, and that token alone is sent.
    credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-5));
    const QString fresh = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(600));
    hv::test::await(client.getUser("user-1", fresh));
    EXPECT_EQ(service.refreshCount(), 0);
    int tokenHeaders = 0;
    for (const auto &[name, value] : last().headers) {
        tokenHeaders += name.compare("X-Auth-Token", Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    EXPECT_EQ(tokenHeaders, 1);
    EXPECT_EQ(last().header("X-Auth-Token"), fresh.toLatin1());
    EXPECT_EQ(last().header("socket-connection-id"), std::nullopt);
    EXPECT_TRUE(failure(client.getUser("user-1", "refused")).isServerError(Server::invalidToken));

    const auto full = hv::test::await(client.getFullUser("user-1"));
    EXPECT_EQ(full.id, "user-1");
    EXPECT_EQ(full.settings->timeZone, "America/New_York");
}

TEST_F(AccountOperations, WorkingDaysAndWorkCapacityAreReadPerWorkspace) {
    model.users["user-1"].workingDays.insert("w1", {"MONDAY", "TUESDAY", "NOT_A_DAY"});
    model.users["user-1"].workCapacity.insert("w1", 21600);
    EXPECT_EQ(hv::test::await(client.getWorkingDays("user-1", "w1")),
              (QList<DayOfTheWeek>{DayOfTheWeek::monday, DayOfTheWeek::tuesday, DayOfTheWeek::sunday}));
    EXPECT_EQ(last().path, "/api/v1/users/user-1/workspaces/w1/working-days");
    EXPECT_TRUE(hv::test::await(client.getWorkingDays("user-1", "w2")).isEmpty());

    const auto capacity = hv::test::await(client.getWorkCapacity("user-1", "w1"));
    EXPECT_EQ(last().path, "/api/v1/users/user-1/workspaces/w1/work-capacity");
    EXPECT_EQ(capacity.userId, "user-1");
    EXPECT_EQ(capacity.capacity, 21600);
}

TEST_F(AccountOperations, TheProfilePictureGoesAsAMultipartFormWithAFreshBoundary) {
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 picture \r\n bytes", 22);
    EXPECT_EQ(hv::test::await(client.uploadProfilePicture(jpeg)), "https://img.example/1.jpeg");
    const hv::test::RecordedRequest first = last();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/api/v1/file/image");
    EXPECT_EQ(model.uploadedPictures, QList<QByteArray>{jpeg});

    const QByteArray contentType = first.header("Content-Type").value_or("");
    const QRegularExpression form("^multipart/form-data; boundary=(Boundary\\+[0-9A-F]{16})$");
    const auto found = form.match(QString::fromLatin1(contentType));
    ASSERT_TRUE(found.hasMatch()) << contentType.toStdString();
    const QString boundary = found.captured(1);
    EXPECT_EQ(boundary.size(), 25);
    const QByteArray b = boundary.toLatin1();
    EXPECT_EQ(first.body.toStdString(),
              ("\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"content-type\"\r\n\r\nimage/jpeg\r\n--" + b +
               "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"profilePicture.jpeg\"\r\n"
               "Content-Type: image/jpeg\r\n\r\n" +
               jpeg + "\r\n--" + b + "--\r\n")
                  .toStdString());

    hv::test::await(client.uploadProfilePicture(jpeg));
    EXPECT_NE(last().header("Content-Type"), contentType);

    service.on("POST", "/api/v1/file/image", Answer::json(QJsonObject()));
    EXPECT_EQ(failure(client.uploadProfilePicture(jpeg)).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
}

TEST_F(AccountOperations, SettingsWeekStartAndTimeZoneAreWritten) {
    auto full = hv::test::await(client.getFullUser("user-1"));
    full.settings->dateFormat = "DD/MM/YYYY";
    full.settings->myStartOfDay = "08:30";
    const auto updated = hv::test::await(client.updateUserSettings(full));
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().path, "/write/v1/users/user-1/settings");
    EXPECT_EQ(last().jsonBody(), full.toJson());
    EXPECT_FALSE(last().jsonBody().contains("sourceType"));
    EXPECT_EQ(last().jsonBody()["settings"].toObject()["timeZone"], "Europe/Berlin");
    EXPECT_EQ(updated.settings.myStartOfDay, "08:30");

    struct Case {
        bool editMemberProfile;
        QString path;
    };
    for (const Case &c : {Case{false, "/write/v1/workspaces/w1/member-profile/user-1/settings"},
                          Case{true, "/write/v1/workspaces/w1/member-profile/user-1/full"}}) {
        model.workspaces["w1"].json["features"] =
            c.editMemberProfile ? QJsonArray{"EDIT_MEMBER_PROFILE"} : QJsonArray();
        hv::test::await(
            client.updateMemberProfileWeekStart(DayOfTheWeek::wednesday, "w1", "user-1", c.editMemberProfile));
        EXPECT_EQ(last().method, "PATCH");
        EXPECT_EQ(last().path, c.path);
        EXPECT_EQ(last().jsonBody(), (QJsonObject{{"weekStart", "WEDNESDAY"}}));
    }
    EXPECT_EQ(model.users["user-1"].settings["weekStart"], "WEDNESDAY");

    const auto moved = hv::test::await(client.updateTimeZone("Europe/Paris", "user-1"));
    EXPECT_EQ(last().path, "/write/v1/users/user-1/timezone");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"timezone", "Europe/Paris"}}));
    EXPECT_EQ(moved.settings.timeZone, "Europe/Paris");
    model.approvalRequests = {approvalRequest("a1", "user-1")};
    EXPECT_TRUE(failure(client.updateTimeZone("Europe/Rome", "user-1"))
                    .isServerError(Server::timeZoneErrorDueToPendingApprovalRequests));
}

TEST_F(AccountOperations, GroupsAndNotificationsAreReadAndANoticeMarkedAsRead) {
    model.userGroups = {
        QJsonObject{{"id", "g1"}, {"name", "Design"}, {"userIds", QJsonArray{"user-1"}}, {"workspaceId", "w1"}},
        QJsonObject{{"id", "g2"}, {"name", "Elsewhere"}, {"userIds", QJsonArray()}, {"workspaceId", "w2"}}};
    const auto groups = hv::test::await(client.getUserGroups("w1"));
    EXPECT_EQ(last().path, "/api/v1/v1/workspaces/w1/user-groups");
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].userIds, QStringList{"user-1"});

    model.notifications["user-1"] = {
        QJsonObject{{"id", "n1"},
                    {"data", QJsonObject{{"type", "SCREENSHOTS"}, {"title", "Consent"}, {"workspaceId", "w1"}}}},
        QJsonObject{{"id", "n2"}, {"data", QJsonObject{{"type", "SOMETHING_NEW"}}}}};
    const auto notices = hv::test::await(client.getNotifications("user-1"));
    EXPECT_EQ(last().path, "/api/v1/users/user-1/notifications");
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].type, hv::UserNotification::screenshots);
    EXPECT_EQ(notices[1].type, hv::UserNotification::unknown);

    hv::test::await(client.markNotificationAsRead("user-1", "n1"));
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().path, "/write/v1/users/user-1/markAsRead");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"notificationId", "n1"}}));
    EXPECT_EQ(hv::test::await(client.getNotifications("user-1")).size(), 1);
    EXPECT_TRUE(failure(client.markNotificationAsRead("user-1", "n9")).isServerError(Server::notFound));
}

TEST_F(AccountOperations, RolesAreFlattenedToOneItemPerEntity) {
    model.roles = {{"w1", "user-1", "PROJECT_MANAGER", {{"p1", "Website"}, {"p2", "Audit"}}},
                   {"w1", "user-1", "WORKSPACE_ADMIN", {}},
                   {"w1", "user-1", "SOMETHING_NEW", {{"w1", "Acme Studio"}}},
                   {"w2", "user-1", "WORKSPACE_OWN", {{"w2", "Other"}}}};
    const auto roles = hv::test::await(client.getUserRoles("w1", "user-1"));
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1/users/user-1/roles");
    ASSERT_EQ(roles.size(), 3);
    EXPECT_EQ(roles[0].role, UserRole::projectManager);
    EXPECT_EQ(roles[0].entityId, "p1");
    EXPECT_EQ(roles[1].role, UserRole::projectManager);
    EXPECT_EQ(roles[1].entityId, "p2");
    EXPECT_EQ(roles[2].role, UserRole::unknown);
    EXPECT_NE(roles[0].id, roles[1].id);
    EXPECT_TRUE(roles[0].id.contains(':'));

    struct Case {
        const char *name;
        QJsonObject body;
        std::optional<qsizetype> items; // nothing: the read fails
    };
    const QJsonObject nameless{{"role", "TEAM_MANAGER"}, {"entities", QJsonArray{QJsonObject{{"id", "t1"}}}}};
    const Case cases[] = {
        {"no roles", {{"userRoles", QJsonArray()}}, 0},
        {"an entity without name", {{"userRoles", QJsonArray{nameless}}}, 1},
        {"an entity without id",
         {{"userRoles",
           QJsonArray{QJsonObject{{"role", "TEAM_MANAGER"}, {"entities", QJsonArray{QJsonObject{{"name", "x"}}}}}}}},
         std::nullopt},
        {"a role without entities", {{"userRoles", QJsonArray{QJsonObject{{"role", "TEAM_MANAGER"}}}}}, std::nullopt},
        {"no list", QJsonObject(), std::nullopt},
    };
    for (const Case &c : cases) {
        service.on("GET", "/api/v1/workspaces/w1/users/user-1/roles", Answer::json(c.body));
        try {
            const auto items = hv::test::await(client.getUserRoles("w1", "user-1"));
            EXPECT_EQ(c.items, items.size()) << c.name;
        } catch (const HourvaneError &error) {
            EXPECT_EQ(c.items, std::nullopt) << c.name;
            EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON) << c.name;
        }
    }
}

TEST_F(AccountOperations, WorkspacesAreReadWithTheSessionsTokenOrTheGivenOne) {
    model.addWorkspace("w2", "Not mine", "org-9");
    model.workspaces["w1"].wasRegionalEverAllowed = true;
    const auto mine = hv::test::await(client.getWorkspaces());
    EXPECT_EQ(last().path, "/api/v1/workspaces/");
    EXPECT_EQ(last().header("X-Auth-Token"), sessionToken().toLatin1());
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].organizationId, "org-1");

    credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-5));
    const QString fresh = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(600));
    EXPECT_EQ(hv::test::await(client.getWorkspaces(fresh)).size(), 1);
    EXPECT_EQ(hv::test::await(client.getWorkspace("w1", fresh)).name, "Acme Studio");
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1");
    EXPECT_EQ(last().header("X-Auth-Token"), fresh.toLatin1());
    EXPECT_EQ(service.refreshCount(), 0);

    EXPECT_TRUE(failure(client.getWorkspace("w2")).isServerError(Server::forbidden));
    EXPECT_EQ(service.refreshCount(), 1);
    for (const bool allowed : {true, false}) {
        model.workspaces["w1"].wasRegionalEverAllowed = allowed;
        EXPECT_EQ(hv::test::await(client.wasRegionalEverAllowed("w1")), allowed);
        EXPECT_EQ(last().path, "/api/v1/workspaces/w1/payments/was-regional-ever-allowed");
        EXPECT_EQ(last().query, "");
    }
}
