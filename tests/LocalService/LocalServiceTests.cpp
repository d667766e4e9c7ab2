#include "LocalService/LocalServiceFixture.h"

#include "DemoAccount.h"
#include "ModelRecords.h"

#include "stand-in/StandInModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QWebSocket>

namespace hv::test {
namespace {

QList<QJsonObject> ofWorkspace(const QList<QJsonObject> &records, const QString &workspaceId) {
    QList<QJsonObject> result;
    for (const QJsonObject &record : records) {
        if (record.value(QStringLiteral("workspaceId")).toString() == workspaceId) {
            result.append(record);
        }
    }
    return result;
}

TEST_F(LocalServiceTest, TheFirstStartSeedsTheDemoAccountInTwoWorkspacesAndAPartnerOrganization) {
    const StandInAccountModel &account = service->service().account;
    EXPECT_FALSE(service->wasRestored());
    const auto *user = account.userWithEmail(QString::fromLatin1(local::demoEmail));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->id, QString::fromLatin1(StandInService::userId));
    ASSERT_EQ(account.workspaces.size(), 5);

    const auto &consulting = account.workspaces.value(QStringLiteral("ws-consulting"));
    const QJsonArray features = consulting.json.value(QStringLiteral("features")).toArray();
    for (const char *feature : {"SCREENSHOTS", "APPROVAL", "CUSTOM_FIELDS", "REQUIRED_FIELDS"}) {
        EXPECT_TRUE(features.contains(QString::fromLatin1(feature))) << feature;
    }
    const QJsonObject settings = consulting.json.value(QStringLiteral("workspaceSettings")).toObject();
    for (const char *setting : {"screenshotsEnabled", "timeApprovalEnabled", "forceProjects", "forceDescription"}) {
        EXPECT_TRUE(settings.value(QLatin1String(setting)).toBool()) << setting;
    }

    EXPECT_GE(account.projects.size(), 24);
    const QRegularExpression colour(QStringLiteral("\\A#[0-9A-F]{6}\\z"));
    QSet<QString> colours;
    for (const QJsonObject &project : account.projects) {
        EXPECT_TRUE(colour.match(project.value(QStringLiteral("color")).toString()).hasMatch());
        colours.insert(project.value(QStringLiteral("color")).toString());
    }
    EXPECT_GE(colours.size(), 10);
    for (const QString &workspace : {QStringLiteral("ws-studio"), QStringLiteral("ws-consulting")}) {
        EXPECT_GE(ofWorkspace(account.clients, workspace).size(), 3) << workspace.toStdString();
        EXPECT_GE(ofWorkspace(account.tags, workspace).size(), 4) << workspace.toStdString();
        EXPECT_FALSE(ofWorkspace(account.tasks, workspace).isEmpty()) << workspace.toStdString();
        EXPECT_TRUE(account.workspaces.value(workspace).memberIds.contains(user->id));
        // The client boots a workspace from this address, so it must be this service.
        EXPECT_EQ(account.workspaces.value(workspace).url, service->frontendURL());
    }
    // The partner organisation lives on the other front end: one workspace to switch to, with projects and a
    // survey, one locked and one behind single sign-on.
    QMap<QString, std::pair<QString, bool>> partner;
    for (const auto &workspace : account.workspaces) {
        if (workspace.organizationId() == QLatin1String(local::partnerOrganizationId)) {
            EXPECT_EQ(workspace.url, service->service().otherFrontendURL());
            EXPECT_TRUE(workspace.memberIds.contains(user->id));
            partner.insert(workspace.id(), {workspace.status, workspace.requireSSO});
        }
    }
    const QMap<QString, std::pair<QString, bool>> expected{
        {QStringLiteral("ws-partner-field"), {QStringLiteral("ACTIVE"), false}},
        {QStringLiteral("ws-partner-archive"), {QStringLiteral("LOCKED"), false}},
        {QStringLiteral("ws-partner-secure"), {QStringLiteral("ACTIVE"), true}}};
    EXPECT_EQ(partner, expected);
    EXPECT_FALSE(ofWorkspace(account.projects, QStringLiteral("ws-partner-field")).isEmpty());
    EXPECT_TRUE(account.surveys.value(QStringLiteral("ws-partner-field")).value(QStringLiteral("showSurvey")).toBool());

    // Last week waits for approval in Demo Consulting: a change of time zone is refused until it is withdrawn.
    ASSERT_EQ(account.approvalRequests.size(), 1);
    const QJsonObject approval = account.approvalRequests.first();
    EXPECT_EQ(approval.value(QStringLiteral("workspaceName")).toString(), QStringLiteral("Demo Consulting"));
    EXPECT_EQ(approval.value(QStringLiteral("status")).toString(), QStringLiteral("PENDING"));
    EXPECT_EQ(approval.value(QStringLiteral("userId")).toString(), user->id);
    const QJsonObject period = approval.value(QStringLiteral("dateRange")).toObject();
    EXPECT_LT(QDateTime::fromString(period.value(QStringLiteral("start")).toString(), Qt::ISODate),
              QDateTime::fromString(period.value(QStringLiteral("end")).toString(), Qt::ISODate));

    const auto fields = ofWorkspace(account.customFields, QStringLiteral("ws-consulting"));
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_TRUE(std::any_of(fields.cbegin(), fields.cend(),
                            [](const QJsonObject &field) { return field.value(QStringLiteral("required")).toBool(); }));
}

TEST_F(LocalServiceTest, TheSeededEntriesCoverSeveralWeeksOfWorkingDaysAndAllEnded) {
    const QList<StoredTimeEntry> &entries = service->service().model().timeEntries.entries;
    ASSERT_GE(entries.size(), 100);
    const QTimeZone zone("Europe/Berlin");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDate first = now.date();
    QSet<QString> ids;
    for (const StoredTimeEntry &entry : entries) {
        ids.insert(entry.id);
        const QDate day = entry.start.toTimeZone(zone).date();
        first = std::min(first, day);
        EXPECT_LE(day.dayOfWeek(), 5) << entry.id.toStdString();
        ASSERT_TRUE(entry.end);
        EXPECT_LT(entry.start, *entry.end);
        EXPECT_LT(*entry.end, now);
        EXPECT_TRUE(entry.projectId);
        EXPECT_TRUE(entry.description);
        if (entry.workspaceId == QStringLiteral("ws-consulting")) {
            EXPECT_EQ(entry.customFields.size(), 1) << "the required field is filled in";
        }
    }
    EXPECT_EQ(ids.size(), entries.size());
    EXPECT_GE(first.daysTo(now.date()), 28);
    EXPECT_EQ(service->service()
                  .model()
                  .timeEntries.entriesOf(QStringLiteral("ws-studio"), QString::fromLatin1(StandInService::userId))
                  .isEmpty(),
              false);
}

TEST_F(LocalServiceTest, AnEntryPageCarriesTheProjectTaskAndTagsEachEntryNames) {
    const RawAnswer page = send("GET",
                                QStringLiteral("/api/v1/workspaces/ws-studio/timeEntries/user/") +
                                    QString::fromLatin1(StandInService::userId) + QStringLiteral("/full?page=0"),
                                {}, {{"X-Auth-Token", token()}});
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    const QJsonArray entries =
        QJsonDocument::fromJson(page.body).object().value(QStringLiteral("timeEntriesList")).toArray();
    ASSERT_FALSE(entries.isEmpty());
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QJsonObject project = entry.value(QStringLiteral("project")).toObject();
        EXPECT_EQ(project.value(QStringLiteral("id")), entry.value(QStringLiteral("projectId")));
        EXPECT_FALSE(project.value(QStringLiteral("name")).toString().isEmpty());
        EXPECT_EQ(entry.value(QStringLiteral("tags")).toArray().size(),
                  entry.value(QStringLiteral("tagIds")).toArray().size());
    }
}

TEST_F(LocalServiceTest, EveryKindOfRecordComesBackAsItWasWritten) {
    StandInService &original = service->service();
    StoredTimeEntry &entry = original.model().timeEntries.entries.first();
    entry.customAttributes[QStringLiteral("hourvane")].insert(QStringLiteral("localId"), QStringLiteral("L-1"));
    entry.deleted = true;
    original.model().timeEntries.entries.append(StoredTimeEntry{.id = QStringLiteral("running"),
                                                                .workspaceId = QStringLiteral("ws-studio"),
                                                                .userId = QStringLiteral("user-1"),
                                                                .start = QDateTime::currentDateTimeUtc()});
    original.model().timeEntries.screenshots.append(
        {QStringLiteral("shot-1"),
         QStringLiteral("ws-consulting"),
         entry.id,
         {{"file", QByteArray("shot.jpg"), QByteArray("image/jpeg"), QByteArray("\xff\xd8\x00\x01", 4)}}});
    original.model().timeEntries.lockedBefore.insert(QStringLiteral("ws-consulting"),
                                                     QDateTime(QDate(2026, 1, 5), QTime(0, 0), QTimeZone::utc()));
    original.account.revokedTokens.insert(QStringLiteral("revoked"));
    original.account.notifications[QStringLiteral("user-1")].append({{QStringLiteral("id"), QStringLiteral("n-1")}});
    original.account.favoriteProjectIds.append(QStringLiteral("project-9"));

    StandInService copy;
    local::restoreRecords(copy, local::recordsOf(original));

    EXPECT_EQ(local::recordsOf(copy), local::recordsOf(original));
    EXPECT_EQ(copy.model().timeEntries.screenshots.first().parts.first().data, QByteArray("\xff\xd8\x00\x01", 4));
    EXPECT_FALSE(copy.model().timeEntries.entries.last().end);
    EXPECT_EQ(copy.model().newId(), original.model().newId());
    EXPECT_TRUE(copy.isValidAccessToken(token()));
}

TEST_F(LocalServiceTest, ChangesThroughTheServiceSurviveARestartAndNewIdsDoNotRepeat) {
    const QByteArray auth = token();
    const RawAnswer created = send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"),
                                   R"({"name":"kept across restarts"})", {{"X-Auth-Token", auth}});
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const QString tagId = created.json().value(QStringLiteral("id")).toString();
    const QString clientId = service->service().account.clients.first().value(QStringLiteral("id")).toString();
    ASSERT_EQ(send("DELETE", QStringLiteral("/write/v1/workspaces/ws-studio/clients/") + clientId, {},
                   {{"X-Auth-Token", auth}})
                  .status,
              200);
    const qsizetype clients = service->service().account.clients.size();

    service.reset();
    service = start();

    EXPECT_TRUE(service->wasRestored());
    const StandInAccountModel &account = service->service().account;
    EXPECT_EQ(account.clients.size(), clients);
    for (const auto &workspace : account.workspaces) {
        const bool partner = workspace.organizationId() == QLatin1String(local::partnerOrganizationId);
        EXPECT_EQ(workspace.url, partner ? service->service().otherFrontendURL() : service->frontendURL());
    }
    const auto tag = std::find_if(account.tags.cbegin(), account.tags.cend(), [&](const QJsonObject &record) {
        return record.value(QStringLiteral("id")).toString() == tagId;
    });
    ASSERT_NE(tag, account.tags.cend());
    EXPECT_EQ(tag->value(QStringLiteral("name")).toString(), QStringLiteral("kept across restarts"));
    // A token of the first run still opens the service.
    const RawAnswer again = send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"),
                                 R"({"name":"after the restart"})", {{"X-Auth-Token", auth}});
    ASSERT_EQ(again.status, 201) << again.body.toStdString();
    EXPECT_NE(again.json().value(QStringLiteral("id")).toString(), tagId);
}

TEST_F(LocalServiceTest, BadRequestsGetTheServicesErrorBodiesAndTheServiceGoesOn) {
    const QByteArray auth = token();
    struct Case {
        const char *method;
        const char *path;
        QByteArray body;
        bool authorised;
    };
    const Case cases[] = {
        {"POST", "/write/v1/workspaces/ws-studio/tags", "{not json", true},
        {"POST", "/write/v1/workspaces/ws-studio/tags", R"({"name":42})", true},
        {"POST", "/write/v1/workspaces/ws-studio/tags", R"({"name":"no token"})", false},
        {"POST", "/write/v1/workspaces/ws-studio/timeEntries/full", R"({"start":"yesterday"})", true},
        {"POST", "/write/v1/workspaces/ws-studio/timeEntries/full", "[1,2,3]", true},
        {"POST", "/write/v1/workspaces/ws-studio/timeEntries/full", "\xff\xfe not text", true},
        {"PUT", "/write/v1/workspaces/ws-studio/timeEntries/nonexistent/full", "{}", true},
        {"POST", "/write/v1/workspaces/ws-studio/timeEntries/nonexistent/split", R"({"splitTime":null})", true},
        {"POST", "/write/v1/workspaces/ws-studio/timeEntries/restore", R"({"ids":"not a list"})", true},
        {"POST", "/screenshots/v1/workspaces/ws-consulting/time-entries/none/screenshots", "no form", true},
        {"DELETE", "/write/v1/workspaces/nowhere/clients/nothing", {}, true},
        {"GET", "/api/v1/workspaces/nowhere", {}, true},
        {"GET", "/api/v1/no/such/route", {}, true},
        {"POST", "/write/v1/auth/verification/code/not-an-address", R"({"terms":[]})", false},
        {"POST", "/write/v1/auth/verification/code/validate?email=demo%40hourvane.localhost&code=000000", {}, false},
        {"POST", "/analytics/v1/events/apps", R"({"not":"a list"})", true},
        {"POST", "/write/v1/auth/token/refresh", R"({"refreshToken":"forged"})", false},
    };
    for (const Case &c : cases) {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (c.authorised) {
            headers.append({"X-Auth-Token", auth});
        }
        const RawAnswer answer = send(c.method, QString::fromLatin1(c.path), c.body, headers);
        EXPECT_GE(answer.status, 400) << c.method << ' ' << c.path;
        EXPECT_TRUE(answer.json().value(QStringLiteral("message")).isString())
            << c.method << ' ' << c.path << ": " << answer.body.toStdString();
    }
    EXPECT_EQ(send("GET", QStringLiteral("/web/boot")).status, 200);
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(LocalServiceTest, ASignInCodeGoesToTheOutputAloneAndOpensTheDemoAccount) {
    const RawAnswer sent =
        send("POST", QStringLiteral("/write/v1/auth/verification/code/demo%40hourvane.localhost"), R"({"terms":[]})");
    ASSERT_EQ(sent.status, 200);
    ASSERT_EQ(codes.size(), 1);
    const auto [email, code] = codes.first();
    EXPECT_EQ(email, QString::fromLatin1(local::demoEmail));
    EXPECT_FALSE(sent.body.contains(code.toLatin1()));

    const RawAnswer signedIn =
        send("POST",
             QStringLiteral("/write/v1/auth/verification/code/validate?email=demo%40hourvane.localhost&code=") + code);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    EXPECT_EQ(signedIn.json().value(QStringLiteral("email")).toString(), QString::fromLatin1(local::demoEmail));
    EXPECT_TRUE(
        service->service().isValidAccessToken(signedIn.json().value(QStringLiteral("token")).toString().toLatin1()));
    EXPECT_EQ(codes.size(), 1) << "a used code is not reported again";
}

TEST_F(LocalServiceTest, TheFeedTellsOtherClientsOfAChangeWithTheConnectionThatMadeIt) {
    const QByteArray auth = token();
    QWebSocket socket;
    QStringList received;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &text) { received.append(text); });
    socket.open(QUrl(service->service().websocketURL() + QStringLiteral("/hourvane/demo/abc/mac")));
    ASSERT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.sendTextMessage(QString::fromLatin1(auth));
    ASSERT_TRUE(spinUntil([&] { return !service->service().openFeedConnections().isEmpty(); }));

    const RawAnswer created = send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"), R"({"name":"live"})",
                                   {{"X-Auth-Token", auth}, {"socket-connection-id", "/hourvane/other/xyz/mac"}});
    ASSERT_EQ(created.status, 201);
    ASSERT_TRUE(spinUntil([&] { return !received.isEmpty(); }));
    const QJsonObject message = QJsonDocument::fromJson(received.first().toUtf8()).object();
    EXPECT_EQ(message.value(QStringLiteral("message")).toString(), QStringLiteral("TAG_CREATED"));
    EXPECT_EQ(message.value(QStringLiteral("connectionId")).toString(), QStringLiteral("/hourvane/other/xyz/mac"));
    const QJsonArray entities = message.value(QStringLiteral("entityIdentifiers")).toArray();
    ASSERT_EQ(entities.size(), 2);
    EXPECT_EQ(entities.at(0).toObject(),
              (QJsonObject{{"id", created.json().value(QStringLiteral("id"))}, {"type", "TagId"}}));
    EXPECT_EQ(entities.at(1).toObject(), (QJsonObject{{"id", "ws-studio"}, {"type", "WorkspaceId"}}));

    // A request that changes nothing sends nothing.
    send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"), R"({"name":""})", {{"X-Auth-Token", auth}});
    spinFor(200);
    EXPECT_EQ(received.size(), 1);
}

TEST(LocalServiceFeed, EachChangeOfAnEntryHasItsMessage) {
    const QJsonObject running{{QStringLiteral("id"), QStringLiteral("e")}, {QStringLiteral("deleted"), false}};
    QJsonObject ended = running;
    ended.insert(QStringLiteral("end"), QStringLiteral("2026-01-01T10:00:00.000Z"));
    QJsonObject renamed = ended;
    renamed.insert(QStringLiteral("description"), QStringLiteral("renamed"));
    QJsonObject deleted = ended;
    deleted.insert(QStringLiteral("deleted"), true);
    const QString entry = QStringLiteral("timeEntry");
    const std::pair<local::RecordChange, const char *> cases[] = {
        {{entry, "e", {}, running, true, false}, "TIME_ENTRY_STARTED"},
        {{entry, "e", {}, ended, true, false}, "TIME_ENTRY_CREATED"},
        {{entry, "e", running, ended, false, false}, "TIME_ENTRY_STOPPED"},
        {{entry, "e", ended, renamed, false, false}, "TIME_ENTRY_UPDATED"},
        {{entry, "e", ended, deleted, false, false}, "TIME_ENTRY_DELETED"},
        {{entry, "e", ended, {}, false, true}, "TIME_ENTRY_DELETED"},
        {{QStringLiteral("project"), "p", ended, renamed, false, false}, "PROJECT_UPDATED"},
        {{QStringLiteral("client"), "c", ended, {}, false, true}, "CLIENT_DELETED"},
        {{QStringLiteral("customField"), "f", ended, renamed, false, false}, "CUSTOM_FIELD_UPDATED"},
        {{QStringLiteral("user"), "user-1", ended, renamed, false, false}, "USER_SETTINGS_UPDATED"},
    };
    for (const auto &[change, expected] : cases) {
        const auto message = local::LocalService::feedMessage(change, {});
        ASSERT_TRUE(message) << expected;
        EXPECT_EQ(message->value(QStringLiteral("message")).toString(), QString::fromLatin1(expected));
        EXPECT_FALSE(message->contains(QStringLiteral("connectionId")));
    }
    EXPECT_FALSE(local::LocalService::feedMessage({QStringLiteral("setting"), "serials", {}, {}, true, false}, {}));
}

} // namespace
} // namespace hv::test
