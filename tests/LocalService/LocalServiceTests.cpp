/*
 * Tests the local service from outside, over HTTP and its web socket, and from inside, through the
 * account and time entry model it holds. The first tests look at the seeded demo data, the next at
 * writing records, reading them back and restarting, and the later ones at errors, sign-in, the
 * change feed, feedback, suggestions and paged history. Many send a request with a fresh token and
 * then compare the answer with the model, so the model serves as the expected value. Where a test
 * changes the model directly, the following request must already show the change.
 */
#include "LocalService/LocalServiceFixture.h"

#include "CompanySignIn.h"
#include "DemoAccount.h"
#include "LoopbackPeer.h"
#include "ModelRecords.h"
#include "Models/FeedbackOptions.h"
#include "Models/TimeEntryAutocomplete.h"
#include "Networking/LoginSettings.h"

#include "stand-in/StandInModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>
#include <QWebSocket>

#include <unistd.h>

namespace hv::test {
namespace {

// Keeps the order of the records and gives an empty list for a workspace without any, which the
// callers use as their test for presence.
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
    // Each test has a fresh folder, so the data must come from seeding and not from a file.
    EXPECT_FALSE(service->wasRestored());
    const auto *user = account.userWithEmail(QString::fromLatin1(local::demoEmail));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->id, QString::fromLatin1(StandInService::userId));
    ASSERT_EQ(account.workspaces.size(), 5);

    const auto &consulting = account.workspaces.value(QStringLiteral("ws-consulting"));
    const QJsonArray features = consulting.json.value(QStringLiteral("features")).toArray();
    // A feature in the list and the matching switch in the settings are separate values, so both
    // are checked: the list here, the switches below.
    for (const char *feature : {"SCREENSHOTS", "APPROVAL", "CUSTOM_FIELDS", "REQUIRED_FIELDS"}) {
        EXPECT_TRUE(features.contains(QString::fromLatin1(feature))) << feature;
    }
    const QJsonObject settings = consulting.json.value(QStringLiteral("workspaceSettings")).toObject();
    for (const char *setting : {"screenshotsEnabled", "timeApprovalEnabled", "forceProjects", "forceDescription"}) {
        EXPECT_TRUE(settings.value(QLatin1String(setting)).toBool()) << setting;
    }

    EXPECT_GE(account.projects.size(), 24);
    // The anchors make the pattern cover the whole text, and the digits must be upper case:
    // #1A2B3C matches, while #1a2b3c, #FFF and a colour followed by a line break do not.
    const QRegularExpression colour(QStringLiteral("\\A#[0-9A-F]{6}\\z"));
    // A set, so a colour shared by several projects counts once and the check below is about
    // distinct colours.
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
    // Collected into a map by id, so the comparison below does not depend on the order of the
    // workspaces and also fails on a missing or an additional partner workspace.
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
    const StoredTimeEntries &entries = service->service().model().timeEntries.entries;
    ASSERT_GE(entries.size(), 100);
    // Whether a day is a working day depends on the zone. An entry that starts on Sunday at 23:30
    // UTC already belongs to Monday in Berlin, so days are taken in this zone and not in UTC.
    const QTimeZone zone("Europe/Berlin");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Begins at today and can only move back in the loop; with no older entry the distance checked
    // at the end would be 0.
    QDate first = now.date();
    QSet<QString> ids;
    for (const StoredTimeEntry &entry : entries) {
        ids.insert(entry.id);
        const QDate day = entry.start.toTimeZone(zone).date();
        first = std::min(first, day);
        // Qt counts from Monday as 1 to Sunday as 7, so up to 5 means Monday to Friday.
        EXPECT_LE(day.dayOfWeek(), 5) << entry.id.toStdString();
        // Stops the test here, because the next lines read the value of the optional end.
        ASSERT_TRUE(entry.end);
        EXPECT_LT(entry.start, *entry.end);
        EXPECT_LT(*entry.end, now);
        EXPECT_TRUE(entry.projectId);
        EXPECT_TRUE(entry.description);
        if (entry.workspaceId == QStringLiteral("ws-consulting")) {
            EXPECT_EQ(entry.customFields.size(), 1) << "the required field is filled in";
        }
    }
    // A repeated id would be stored once in the set and make it smaller than the list.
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
        // Two missing ids would compare as equal, since both lookups give an undefined value; the
        // check of the name that follows still catches an entry without its project.
        EXPECT_EQ(project.value(QStringLiteral("id")), entry.value(QStringLiteral("projectId")));
        EXPECT_FALSE(project.value(QStringLiteral("name")).toString().isEmpty());
        // The entry names its tags by id and carries them in full as well. An id without a
        // matching tag would make the second list longer than the first.
        EXPECT_EQ(entry.value(QStringLiteral("tags")).toArray().size(),
                  entry.value(QStringLiteral("tagIds")).toArray().size());
    }
}

// Fills kinds of data that a seeded account may lack, turns the whole service into records,
// restores these into an empty one and compares the two.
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
    // The target comes first and is filled in place; it is a new service that has not been given
    // the demo data.
    local::restoreRecords(copy, local::recordsOf(original));

    // Comparing records cannot show a field that is left out of them, as it would be absent on
    // both sides. The lines below therefore look at the restored model itself.
    EXPECT_EQ(local::recordsOf(copy), local::recordsOf(original));
    // The length is given because the data contains a zero byte: built from the text alone, the
    // array would end after two of its four bytes.
    EXPECT_EQ(copy.model().timeEntries.screenshots.first().parts.first().data, QByteArray("\xff\xd8\x00\x01", 4));
    EXPECT_FALSE(copy.model().timeEntries.entries.last().end);
    // Both sides draw their next id. They agree only if the state behind the ids was restored too;
    // otherwise the copy could hand out an id that is already in use.
    EXPECT_EQ(copy.model().newId(), original.model().newId());
    // The token comes from the original service, so the copy must have taken over what it needs to
    // check it.
    EXPECT_TRUE(copy.isValidAccessToken(token()));
}

// Makes one addition and one removal through the routes, restarts over the same file and looks for
// both. A removal needs its own check, as a record left in the file would come back at the start.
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
    // Counted after the removal, so the number must be the same after the restart.
    const qsizetype clients = service->service().account.clients.size();

    // Reset first, so the old service is gone before the new one opens the file. Assigning the
    // result of start directly would build the new service while the old one still ran.
    service.reset();
    service = start();

    EXPECT_TRUE(service->wasRestored());
    const StandInAccountModel &account = service->service().account;
    EXPECT_EQ(account.clients.size(), clients);
    // The fixture asks for port 0, so the restarted service may have other addresses than the
    // stored ones. The restored workspaces must name the addresses of this run, each that of its
    // own front end.
    for (const auto &workspace : account.workspaces) {
        const bool partner = workspace.organizationId() == QLatin1String(local::partnerOrganizationId);
        EXPECT_EQ(workspace.url, partner ? service->service().otherFrontendURL() : service->frontendURL());
    }
    const auto tag = std::find_if(account.tags.cbegin(), account.tags.cend(), [&](const QJsonObject &record) {
        return record.value(QStringLiteral("id")).toString() == tagId;
    });
    // The iterator is read on the next line, so the test has to stop here if the tag is gone.
    ASSERT_NE(tag, account.tags.cend());
    EXPECT_EQ(tag->value(QStringLiteral("name")).toString(), QStringLiteral("kept across restarts"));
    // A token of the first run still opens the service.
    const RawAnswer again = send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"),
                                 R"({"name":"after the restart"})", {{"X-Auth-Token", auth}});
    ASSERT_EQ(again.status, 201) << again.body.toStdString();
    // If the numbering began anew at each start, the new tag could take the id of the stored one.
    EXPECT_NE(again.json().value(QStringLiteral("id")).toString(), tagId);
}

// The program keeps a second service away from its folder; should two still hold one file, each writes the records
// it changed and no more, so neither puts back from its memory what the other changed.
TEST_F(LocalServiceTest, AServiceWritesTheRecordsItChangedAndLeavesTheOthersAsTheFileHoldsThem) {
    // Started while the fixture's service already runs over the same file, so both hold the full
    // list of clients in memory before either removes one.
    std::unique_ptr<local::LocalService> stale = start();
    // A copy, so the two records stay readable after they are removed from the model.
    const QList<QJsonObject> clients = service->service().account.clients;
    ASSERT_GE(clients.size(), 2);
    const QByteArray auth = token();
    // Takes the service to go through as an argument, and the path from the record itself, since
    // the client may be of any workspace. The one token is used with both services.
    const auto removeClient = [&](local::LocalService &through, const QJsonObject &client) {
        return sendTo("DELETE",
                      QUrl(through.frontendURL() + QStringLiteral("/write/v1/workspaces/%1/clients/%2")
                                                       .arg(client.value(QStringLiteral("workspaceId")).toString(),
                                                            client.value(QStringLiteral("id")).toString())),
                      {}, {{"X-Auth-Token", auth}})
            .status;
    };
    ASSERT_EQ(removeClient(*service, clients.at(0)), 200);
    ASSERT_EQ(removeClient(*stale, clients.at(1)), 200);

    // Both are closed before the third start, so that what it reads is what they left in the file.
    // With clients A, B and C, the first service removes A and the second, which still remembers
    // A, removes B; only C may remain. Had either written its whole memory, A or B would be back.
    stale.reset();
    service.reset();
    service = start();
    QStringList ids;
    for (const QJsonObject &client : std::as_const(service->service().account.clients)) {
        ids.append(client.value(QStringLiteral("id")).toString());
    }
    EXPECT_FALSE(ids.contains(clients.at(0).value(QStringLiteral("id")).toString()));
    EXPECT_FALSE(ids.contains(clients.at(1).value(QStringLiteral("id")).toString()));
    EXPECT_EQ(ids.size(), clients.size() - 2);
}

// Sends malformed, unauthorised and misdirected requests in one run against one service, so a
// request that stopped it would also fail the ones after it.
TEST_F(LocalServiceTest, BadRequestsGetTheServicesErrorBodiesAndTheServiceGoesOn) {
    const QByteArray auth = token();
    struct Case {
        const char *method;
        const char *path;
        QByteArray body;
        bool authorised;
    };
    // Method, path, body and whether a token goes along. The three without one are a write that
    // needs it, and sign-in and refresh requests, which a client makes before it has a token, with
    // a bad address, a wrong code or a false refresh token.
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
        // Any error status will do, but there must be an answer: a dropped connection gives status
        // 0 and fails here.
        EXPECT_GE(answer.status, 400) << c.method << ' ' << c.path;
        EXPECT_TRUE(answer.json().value(QStringLiteral("message")).isString())
            << c.method << ' ' << c.path << ": " << answer.body.toStdString();
    }
    // An ordinary request after all the bad ones shows that the service still answers.
    EXPECT_EQ(send("GET", QStringLiteral("/web/boot")).status, 200);
    // Neither the invalid address nor the wrong code may lead to a code being issued.
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(LocalServiceTest, ASignInCodeGoesToTheOutputAloneAndOpensTheDemoAccount) {
    const RawAnswer sent =
        send("POST", QStringLiteral("/write/v1/auth/verification/code/demo%40hourvane.localhost"), R"({"terms":[]})");
    ASSERT_EQ(sent.status, 200);
    ASSERT_EQ(codes.size(), 1);
    // Copies the pair, so the two values do not depend on the list, to which the service may still
    // append.
    const auto [email, code] = codes.first();
    EXPECT_EQ(email, QString::fromLatin1(local::demoEmail));
    // Whoever asks for a code must not learn it from the answer; it reaches the test through the
    // callback alone.
    EXPECT_FALSE(sent.body.contains(code.toLatin1()));

    const RawAnswer signedIn =
        send("POST",
             QStringLiteral("/write/v1/auth/verification/code/validate?email=demo%40hourvane.localhost&code=") + code);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    EXPECT_EQ(signedIn.json().value(QStringLiteral("email")).toString(), QString::fromLatin1(local::demoEmail));
    // The token is taken from the answer as a client would take it, and then checked by the
    // service itself.
    EXPECT_TRUE(
        service->service().isValidAccessToken(signedIn.json().value(QStringLiteral("token")).toString().toLatin1()));
    EXPECT_EQ(codes.size(), 1) << "a used code is not reported again";
}

TEST_F(LocalServiceTest, TheFeedTellsOtherClientsOfAChangeWithTheConnectionThatMadeIt) {
    const QByteArray auth = token();
    QWebSocket socket;
    QStringList received;
    // Connected before the socket opens, so no message can arrive unnoticed.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &text) { received.append(text); });
    socket.open(QUrl(service->service().websocketURL() + QStringLiteral("/hourvane/demo/abc/mac")));
    ASSERT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    // The token goes as the first text message once the socket is open; the connection itself
    // carries none.
    socket.sendTextMessage(QString::fromLatin1(auth));
    // An open socket is not yet a feed connection. Without this wait the tag could be created
    // before the service counts the client, and its message would be missed.
    ASSERT_TRUE(spinUntil([&] { return !service->service().openFeedConnections().isEmpty(); }));

    // The header names a connection other than the one this socket opened. The message must carry
    // that name, by which a client can tell its own changes from those of others.
    const RawAnswer created = send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"), R"({"name":"live"})",
                                   {{"X-Auth-Token", auth}, {"socket-connection-id", "/hourvane/other/xyz/mac"}});
    ASSERT_EQ(created.status, 201);
    ASSERT_TRUE(spinUntil([&] { return !received.isEmpty(); }));
    const QJsonObject message = QJsonDocument::fromJson(received.first().toUtf8()).object();
    EXPECT_EQ(message.value(QStringLiteral("message")).toString(), QStringLiteral("TAG_CREATED"));
    EXPECT_EQ(message.value(QStringLiteral("connectionId")).toString(), QStringLiteral("/hourvane/other/xyz/mac"));
    const QJsonArray entities = message.value(QStringLiteral("entityIdentifiers")).toArray();
    ASSERT_EQ(entities.size(), 2);
    // The order matters: the changed record comes first and its workspace second, each with the
    // type of its id.
    EXPECT_EQ(entities.at(0).toObject(),
              (QJsonObject{{"id", created.json().value(QStringLiteral("id"))}, {"type", "TagId"}}));
    EXPECT_EQ(entities.at(1).toObject(), (QJsonObject{{"id", "ws-studio"}, {"type", "WorkspaceId"}}));

    // A request that changes nothing sends nothing.
    send("POST", QStringLiteral("/write/v1/workspaces/ws-studio/tags"), R"({"name":""})", {{"X-Auth-Token", auth}});
    // There is no event to wait for when nothing should come, so the loop runs for a fixed time
    // before the count is read.
    spinFor(200);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(LocalServiceTest, TheFeedbackFormGetsItsOptionsAndWhatItSendsGoesToTheOutputWithItsLabels) {
    const QByteArray auth = token();
    const RawAnswer options = send("GET", QStringLiteral("/api/v1/feedback"), {}, {{"X-Auth-Token", auth}});
    ASSERT_EQ(options.status, 200) << options.body.toStdString();
    // Read with the client's own type, so the test also shows that the client can parse the
    // answer.
    const FeedbackOptions offered = FeedbackOptions::fromJson(options.json());
    // The form chooses the desktop platform by this key by itself.
    EXPECT_TRUE(std::any_of(offered.platformOptions.cbegin(), offered.platformOptions.cend(), [](const auto &option) {
        return option.localizationKey == QStringLiteral("feedback.platform.desktop.mac.app");
    }));
    // Must hold before the last option is used below.
    ASSERT_FALSE(offered.categoryOptions.isEmpty());
    EXPECT_TRUE(feedback.isEmpty());

    // The form sends keys, not labels. The category is picked from the offered options, so the
    // test does not depend on a particular one.
    const QJsonObject sent{{"platformLocalizationKey", "feedback.platform.desktop.mac.app"},
                           {"categoryLocalizationKey", offered.categoryOptions.last().localizationKey},
                           {"feedback", "The timer stops\nwhen the lid closes"},
                           {"productResearch", true}};
    const RawAnswer answer = send("POST", QStringLiteral("/write/v1/feedback"), QJsonDocument(sent).toJson(),
                                  {{"X-Auth-Token", auth}, {"Accept-Language", "de"}});
    // Whole-number division accepts any success status: 200 and 204 both give 2.
    ASSERT_EQ(answer.status / 100, 2) << answer.body.toStdString();
    ASSERT_EQ(feedback.size(), 1);
    // The callback gets the labels that belong to the keys, while the sent fields are passed on as
    // they were, with the line break in the text kept. The language is added from the
    // Accept-Language header.
    EXPECT_EQ(feedback.first().platform, QStringLiteral("Desktop app"));
    EXPECT_EQ(feedback.first().category, offered.categoryOptions.last().label);
    EXPECT_EQ(feedback.first().sent.value(QStringLiteral("feedback")), sent.value(QStringLiteral("feedback")));
    EXPECT_EQ(feedback.first().sent.value(QStringLiteral("language")).toString(), QStringLiteral("de"));

    // Reading the options uses a similar path, but it must not count as feedback.
    send("GET", QStringLiteral("/api/v1/feedback"), {}, {{"X-Auth-Token", auth}});
    EXPECT_EQ(feedback.size(), 1) << "each feedback is reported once";
}

// Names and values are encoded before they are joined, so a separator inside a value cannot split
// it: a value of b&c for the name a becomes a=b%26c. This also keeps the plus signs of Base64,
// which a form would otherwise read as spaces. No fields give an empty body.
QByteArray formOf(const QList<std::pair<QString, QString>> &fields) {
    QByteArrayList pairs;
    for (const auto &[name, value] : fields) {
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    return pairs.join('&');
}

// Replaces the JSON content type that the fixture sets by default.
const QList<std::pair<QByteArray, QByteArray>> formHeaders{{"Content-Type", "application/x-www-form-urlencoded"}};

// Follows the whole sign-in: read the login settings, post the request to the page they name,
// press its button, take the token from the redirect and refresh it. Each step uses what the one
// before returned, so a mismatch between two of them shows here.
TEST_F(LocalServiceTest, SecureOperationsSignsInThroughTheCompanyPageThatItsFrontEndNames) {
    const QString other = service->service().otherFrontendURL();
    const RawAnswer own = send("GET", QStringLiteral("/api/v1/system-settings/login-settings"));
    ASSERT_EQ(own.status, 200);
    // The two front ends answer the same path differently, so a client learns how to sign in from
    // the front end it asks.
    EXPECT_TRUE(LoginSettings::fromJson(own.json()).preferences.isEmpty()) << "the demo organisation signs in by code";

    const RawAnswer answered = sendTo("GET", QUrl(other + QStringLiteral("/api/v1/system-settings/login-settings")));
    ASSERT_EQ(answered.status, 200);
    const LoginSettings settings = LoginSettings::fromJson(answered.json());
    ASSERT_EQ(settings.preferences, QList{LoginConfiguration::Identifier::saml2});
    // All three are optional and are read below without further checks.
    ASSERT_TRUE(settings.saml2 && settings.saml2->loginUrl && settings.saml2->samlRequest);
    const QUrl loginUrl(*settings.saml2->loginUrl);
    EXPECT_EQ(loginUrl.host(), QStringLiteral("127.0.0.1"));

    // The web sign-in window posts the request, as the client's SAML sign-in does, and the user presses the button.
    const RawAnswer page = sendTo("POST", loginUrl,
                                  formOf({{"SAMLRequest", *settings.saml2->samlRequest},
                                          {"RelayState", R"({"location":"com.norvo.hourvane://oauth"})"}}),
                                  formHeaders);
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    EXPECT_TRUE(page.body.contains("Demo User")) << page.body.toStdString();
    // The first group is the address the form posts to, the second the hexadecimal number of this
    // attempt. The dot does not match a line break, so both must stand on one line of the page.
    const auto button =
        QRegularExpression(QStringLiteral(R"re(action="([^"]+)".*name="attempt" value="([0-9a-f]+)")re"))
            .match(QString::fromUtf8(page.body));
    ASSERT_TRUE(button.hasMatch()) << page.body.toStdString();
    // Turns a relative form address into a full one, as a browser would: a path alone keeps the
    // host and port of the login page.
    const QUrl approve = loginUrl.resolved(QUrl(button.captured(1)));
    const QByteArray attempt = "attempt=" + button.captured(2).toLatin1();
    const RawAnswer approved = sendTo("POST", approve, attempt, formHeaders);
    // The redirect itself is the result; it leads to the application's own scheme, which the
    // network manager could not open.
    ASSERT_EQ(approved.status, 302) << approved.body.toStdString();
    const QUrl redirect(QString::fromLatin1(approved.location));
    // Compares scheme and host and leaves out the query, since the token in it is different at
    // each sign-in.
    EXPECT_EQ(redirect.scheme() + QStringLiteral("://") + redirect.host(),
              QString::fromLatin1(local::CompanySignIn::applicationAddress));

    // The client refreshes the token it received at the workspace's front end.
    const QString refreshToken = QUrlQuery(redirect).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    const RawAnswer refreshed = sendTo("POST", QUrl(other + QStringLiteral("/write/v1/auth/token/refresh")),
                                       QJsonDocument(QJsonObject{{"refreshToken", refreshToken}}).toJson());
    ASSERT_EQ(refreshed.status, 200) << refreshed.body.toStdString();
    EXPECT_EQ(refreshed.json().value(QStringLiteral("email")).toString(), QString::fromLatin1(local::demoEmail));

    // What did not come from a page the service showed signs nobody in.
    const struct {
        const char *what;
        QUrl url;
        QByteArray form;
    } refused[] = {
        {"the same attempt again", approve, attempt},
        {"an attempt never shown", approve, "attempt=00112233445566778899aabbccddeeff"},
        {"no attempt", approve, {}},
        {"a request of another service", loginUrl, formOf({{"SAMLRequest", QByteArray("<other/>").toBase64()}})},
    };
    for (const auto &each : refused) {
        const RawAnswer answer = sendTo("POST", each.url, each.form, formHeaders);
        EXPECT_EQ(answer.status, 400) << each.what;
        // A redirect would carry a token, so a refusal must not have one.
        EXPECT_TRUE(answer.location.isEmpty()) << each.what;
    }
}

// Any user of the machine reaches 127.0.0.1 and reads the public sign-in settings: the provider's pages answer
// only connections of the user who runs the service.
TEST_F(LocalServiceTest, AnotherUserOfTheMachineGetsNoCompanySignIn) {
    // Stands for the owner of the connecting socket. The lookup below refers to this variable, so
    // an assignment changes who seems to connect without a restart.
    std::optional<uint> peer = ::geteuid() + 1;
    // The lookup is given at construction, so the fixture's service is replaced; it goes first, as
    // both use the same file.
    service.reset();
    service = start([&peer](const local::LoopbackConnection &) { return peer; });
    const QString other = service->service().otherFrontendURL();
    const QUrl loginUrl(other + QString::fromLatin1(local::CompanySignIn::loginPath));
    const QByteArray request = formOf({{"SAMLRequest", service->companySignIn().samlRequest()}});
    const QUrl approve(other + QString::fromLatin1(local::CompanySignIn::approvePath));
    // Two kinds of stranger: a user with another id, and a connection whose owner could not be
    // found. The second must be refused like the first.
    for (const std::optional<uint> stranger : {std::optional<uint>(::geteuid() + 1), std::optional<uint>()}) {
        peer = stranger;
        const RawAnswer page = sendTo("POST", loginUrl, request, formHeaders);
        EXPECT_EQ(page.status, 403);
        // A refused page must not contain an attempt either, as that number is what approval asks
        // for.
        EXPECT_FALSE(page.body.contains("name=\"attempt\"")) << page.body.toStdString();
    }

    // An attempt shown to the service's user cannot be answered by another.
    peer = ::geteuid();
    const RawAnswer page = sendTo("POST", loginUrl, request, formHeaders);
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    const auto attempt = QRegularExpression(QStringLiteral(R"re(name="attempt" value="([0-9a-f]+)")re"))
                             .match(QString::fromUtf8(page.body));
    ASSERT_TRUE(attempt.hasMatch());
    const QByteArray form = "attempt=" + attempt.captured(1).toLatin1();
    // The form stays the same and only the user changes, so the refusal can have no other cause.
    peer = ::geteuid() + 1;
    const RawAnswer stolen = sendTo("POST", approve, form, formHeaders);
    EXPECT_EQ(stolen.status, 403);
    EXPECT_TRUE(stolen.location.isEmpty());
    peer = ::geteuid();
    // The stranger's try did not use up the attempt: its rightful user can still complete the
    // sign-in.
    EXPECT_EQ(sendTo("POST", approve, form, formHeaders).status, 302);
}

// The client's socket names its own end first; the service's accepted socket, owned by the service's user,
// names the same two ends the other way round, and a closed socket lingers ownerless.
TEST(LoopbackPeer, TheOwnerIsTheOneOfTheSocketWhoseOwnEndIsTheClients) {
    // The client's end and then the service's. The ports are 41394 and 8080, written in
    // hexadecimal as the table shows them.
    const local::LoopbackConnection connection{QHostAddress(QStringLiteral("127.0.0.1")), 0xA1B2,
                                               QHostAddress(QStringLiteral("127.0.0.1")), 0x1F90};
    // The tables below have the form of Linux's /proc/net/tcp. An address there is a hexadecimal
    // number with its bytes reversed, so 0100007F is 127.0.0.1. The state column holds 0A for a
    // listening socket, 01 for a connected one and 06 for a closed one that still waits.
    const QByteArray heading = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                               "timeout inode\n";
    const QByteArray listening =
        "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1091 1\n";
    // Has both ends of the connection, but the service's comes first. A search that ignored the
    // order would report user 0, the service's, as the client.
    const QByteArray accepted =
        "   1: 0100007F:1F90 0100007F:A1B2 01 00000000:00000000 00:00000000 00000000     0        0 2001 1\n";
    // Has the client's ends in the right order, yet its user column is 0 because no process owns
    // it any more. It stands before the live socket in the first case, so a search must go on past
    // it.
    const QByteArray lingering =
        "   2: 0100007F:A1B2 0100007F:1F90 06 00000000:00000000 03:00000F0A 00000000     0        0 0 3\n";
    const QByteArray client =
        "   3: 0100007F:A1B2 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1001        0 2002 1\n";
    const QByteArray elsewhere =
        "   4: 0200007F:A1B2 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1002        0 2003 1\n";
    const struct {
        const char *name;
        QByteArray table;
        std::optional<uint> owner;
    } cases[] = {
        {"the client's socket among the service's", heading + listening + accepted + lingering + client, 1001},
        {"only the service's sockets", heading + listening + accepted, std::nullopt},
        {"only a closed socket of the client", heading + lingering, std::nullopt},
        {"the same port on another address", heading + elsewhere, std::nullopt},
        {"an empty table", heading, std::nullopt},
    };
    for (const auto &each : cases) {
        // Not found must be an empty value and not 0, which is the id of the root user.
        EXPECT_EQ(local::loopbackPeerOwnerIn(each.table, connection), each.owner) << each.name;
    }
}

// Asks for suggestions in both ways, the recent ones and those matching a search, and checks each
// against the project in the model.
TEST_F(LocalServiceTest, DescriptionSuggestionsNameTheProjectTaskAndClientTheyWereTrackedOn) {
    const QByteArray auth = token();
    const StandInAccountModel &account = service->service().account;
    for (const QString &path : {QStringLiteral("/api/v1/workspaces/ws-studio/timeEntries/recent?limit=8"),
                                QStringLiteral("/api/v1/workspaces/ws-studio/timeEntries?searchValue=review")}) {
        const RawAnswer answer = send("GET", path, {}, {{"X-Auth-Token", auth}});
        ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
        // The answer is a list at the top level, so the fixture's json helper, which reads an
        // object, would give nothing here.
        const QJsonArray suggestions = QJsonDocument::fromJson(answer.body).array();
        ASSERT_FALSE(suggestions.isEmpty()) << path.toStdString();
        // Set once a suggestion with a client was seen. Without it the test would pass even if
        // none of the projects had one and the client's name were never checked.
        bool someHaveAClient = false;
        for (const QJsonValue &value : suggestions) {
            const TimeEntry::Autocomplete suggestion = TimeEntry::Autocomplete::fromJson(value.toObject());
            const auto project = std::find_if(account.projects.cbegin(), account.projects.cend(), [&](const auto &p) {
                return p.value(QStringLiteral("id")).toString() == suggestion.projectId;
            });
            // Has to stop the test when the project is unknown, because the iterator is read right
            // after.
            ASSERT_NE(project, account.projects.cend()) << path.toStdString();
            EXPECT_EQ(suggestion.projectName, project->value(QStringLiteral("name")).toString());
            EXPECT_EQ(suggestion.projectColor, project->value(QStringLiteral("color")).toString());
            EXPECT_TRUE(suggestion.taskName && !suggestion.taskName->isEmpty());
            EXPECT_FALSE(suggestion.tags.isEmpty());
            // A project without a client may have a null id or none at all; both fail the check
            // for a string and lead to the other branch.
            if (const QJsonValue clientId = project->value(QStringLiteral("clientId")); clientId.isString()) {
                someHaveAClient = true;
                EXPECT_EQ(suggestion.clientId, clientId.toString());
                EXPECT_TRUE(suggestion.clientName && !suggestion.clientName->isEmpty());
            } else {
                EXPECT_FALSE(suggestion.clientName);
            }
        }
        EXPECT_TRUE(someHaveAClient) << path.toStdString();
    }
}

// The pages of a history, read from the service's ordered view of it: each entry once, newest first, and the
// totals of each page's days and reporting periods those of all their entries, whatever zone each was tracked in
// and however the pages cut the days.
class LocalServiceHistory : public LocalServiceTest {
protected:
    // Pages count from 0. The view mode decides how the service orders the entries: by instant, or
    // by the local time of each entry.
    QString pagePath(int page, bool aggregated) const {
        return QStringLiteral("/api/v1/workspaces/ws-studio/timeEntries/user/") +
               QString::fromLatin1(StandInService::userId) +
               QStringLiteral("/full?page=%1&timeViewMode=%2")
                   .arg(page)
                   .arg(aggregated ? QStringLiteral("AGGREGATED_TIME_VIEW") : QStringLiteral("TIME_SENSITIVE_VIEW"));
    }

    // Every page until an empty one.
    QList<QJsonObject> pages(bool aggregated) {
        QList<QJsonObject> result;
        const QByteArray auth = token();
        // The limit ends the loop even if the service never sent an empty page. An error answer
        // has no list either and ends it as well, after the status check has reported it.
        for (int page = 0; page < 1000; ++page) {
            const RawAnswer answer = send("GET", pagePath(page, aggregated), {}, {{"X-Auth-Token", auth}});
            EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
            if (answer.json().value(QStringLiteral("timeEntriesList")).toArray().isEmpty()) {
                break;
            }
            result.append(answer.json());
        }
        return result;
    }

    // A reference into the running service, so what a test changes here is what the next request
    // reads.
    StoredTimeEntries &entries() { return service->service().model().timeEntries.entries; }
};

// Works out the totals from the model in a simple way and compares them with those on the pages,
// for three kinds of period and both view modes.
TEST_F(LocalServiceHistory, PagesComeNewestFirstWithTheTotalsOfAllTheirDaysAndPeriods) {
    TimeEntryData &data = service->service().model().timeEntries;
    // A small page, so that days and periods are spread over several pages.
    data.pageSize = 7;
    // Entries around midnight in zones far from UTC, whose days differ from their UTC days.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-3);
    int serial = 0;
    for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Kathmandu", "UTC"}) {
        for (int hour = 0; hour < 30; hour += 5) {
            StoredTimeEntry entry;
            entry.id = QStringLiteral("zone-%1").arg(++serial);
            entry.workspaceId = QStringLiteral("ws-studio");
            entry.userId = QString::fromLatin1(StandInService::userId);
            // Offsets of 0 to 25 hours from 10:00 UTC, plus one minute per entry, give 24
            // different starts. The first is at 10:01 UTC, which is 00:01 of the next day in
            // Kiritimati, 14 hours ahead; the seventh, at 10:07 UTC, is 23:07 of the day before in
            // Pago Pago, 11 hours behind.
            entry.start = QDateTime(base.date(), QTime(10, 0), QTimeZone::utc()).addSecs(hour * 3600 + serial * 60);
            // Each lasts a different time, 601 to 624 seconds, so a total with the wrong entry in
            // it does not match by chance.
            entry.end = entry.start.addSecs(600 + serial);
            entry.timeZone = QString::fromLatin1(zone);
            entries().append(entry);
        }
    }
    for (const QString &period :
         {QStringLiteral("WEEKLY"), QStringLiteral("SEMI_MONTHLY"), QStringLiteral("MONTHLY")}) {
        data.approvalPeriods.insert(QStringLiteral("ws-studio"), period);
        for (const bool aggregated : {false, true}) {
            SCOPED_TRACE((period + (aggregated ? QStringLiteral(" aggregated") : QString())).toStdString());
            const QList<StoredTimeEntry> all =
                data.entriesOf(QStringLiteral("ws-studio"), QString::fromLatin1(StandInService::userId));
            QMap<QString, qint64> dayTotals;
            QMap<QString, qint64> periodTotals;
            for (const StoredTimeEntry &entry : all) {
                // The day is that of the entry's own zone, so two entries that start close
                // together can count towards different days.
                const QDate day = entry.start.toTimeZone(QTimeZone(entry.timeZone.toUtf8())).date();
                // Gives the first day of the period. A date of the 15th belongs to the half month
                // from the 1st, one of the 16th to that from the 16th. Weeks begin on Monday: a
                // Thursday is day 4 and goes back 3 days.
                const QDate periodStart = period == QStringLiteral("MONTHLY") ? QDate(day.year(), day.month(), 1)
                                          : period == QStringLiteral("SEMI_MONTHLY")
                                              ? QDate(day.year(), day.month(), day.day() < 16 ? 1 : 16)
                                              : day.addDays(1 - day.dayOfWeek());
                dayTotals[day.toString(Qt::ISODate)] += entry.start.secsTo(*entry.end);
                periodTotals[periodStart.toString(Qt::ISODate)] += entry.start.secsTo(*entry.end);
            }
            const auto duration = [](qint64 seconds) {
                // Hours, minutes and seconds are written even when they are 0: 3661 seconds give
                // PT1H1M1S and 600 give PT0H10M0S. The comparison is of text, so the form has to
                // match exactly.
                return QStringLiteral("PT%1H%2M%3S").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
            };
            QStringList ids;
            // The largest value, so the first entry passes; it is kept across pages, as the order
            // must hold from one page to the next.
            qint64 previous = std::numeric_limits<qint64>::max();
            for (const QJsonObject &page : pages(aggregated)) {
                for (const QJsonValue &value : page.value(QStringLiteral("timeEntriesList")).toArray()) {
                    const QJsonObject entry = value.toObject();
                    ids.append(entry.value(QStringLiteral("id")).toString());
                    const QJsonObject interval = entry.value(QStringLiteral("timeInterval")).toObject();
                    QDateTime start =
                        QDateTime::fromString(interval.value(QStringLiteral("start")).toString(), Qt::ISODate);
                    // In this view the order follows the clock on the wall. The local date and
                    // time are taken as if they were UTC, so an entry at 00:01 in Kiritimati comes
                    // before one at 23:07 in Pago Pago on an earlier local day, though the
                    // instants lie close together.
                    if (aggregated) {
                        const QDateTime local =
                            start.toTimeZone(QTimeZone(interval.value(QStringLiteral("timeZone")).toString().toUtf8()));
                        start = QDateTime(local.date(), local.time(), QTimeZone::utc());
                    }
                    // Equal starts are allowed, as entries may begin at the same moment.
                    EXPECT_LE(start.toMSecsSinceEpoch(), previous) << ids.last().toStdString();
                    previous = start.toMSecsSinceEpoch();
                }
                const QJsonObject days = page.value(QStringLiteral("durationMap")).toObject();
                for (auto it = days.begin(); it != days.end(); ++it) {
                    // The expected total covers the whole day, even if part of its entries is on
                    // another page. A day without entries in the model would be expected as
                    // PT0H0M0S.
                    EXPECT_EQ(it.value().toString(), duration(dayTotals.value(it.key()))) << it.key().toStdString();
                }
                const QJsonObject periods = page.value(QStringLiteral("periodStatusMap")).toObject();
                for (auto it = periods.begin(); it != periods.end(); ++it) {
                    EXPECT_EQ(it.value()[QStringLiteral("total")].toString(), duration(periodTotals.value(it.key())))
                        << it.key().toStdString();
                }
            }
            // The first count shows that no entry is lost, the second that none comes twice; one
            // lost and one repeated would pass the first alone.
            EXPECT_EQ(ids.size(), all.size());
            EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), all.size());
        }
    }
}

// The order is kept between requests: whatever changes the entries, through a route or in the model, shows at the
// next page.
TEST_F(LocalServiceHistory, ThePagesFollowEveryChangeOfTheEntries) {
    // Reads the pages anew at each call, so it shows what the service answers now; an empty
    // history gives an empty id.
    const auto firstId = [this] {
        const QList<QJsonObject> read = pages(false);
        return read.isEmpty() ? QString()
                              : read.first()[QStringLiteral("timeEntriesList")][0][QStringLiteral("id")].toString();
    };
    const QString newest = firstId();
    ASSERT_FALSE(newest.isEmpty());

    // A copy of an existing entry, so its other fields are filled in; the id, workspace and times
    // are then replaced.
    StoredTimeEntry added = entries().constLast();
    added.id = QStringLiteral("added-now");
    added.workspaceId = QStringLiteral("ws-studio");
    added.start = QDateTime::currentDateTimeUtc().addSecs(-60);
    added.end = QDateTime::currentDateTimeUtc();
    entries().append(added);
    EXPECT_EQ(firstId(), QStringLiteral("added-now"));

    // Changed through a pointer into the model, with no route involved, so the service has to
    // notice the change by itself. The entry stays in the list and is merely marked, yet it must
    // vanish from the pages.
    service->service().model().timeEntries.find(QStringLiteral("ws-studio"), QStringLiteral("added-now"))->deleted =
        true;
    EXPECT_EQ(firstId(), newest);

    // Brings the entry back and moves it 30 years into the past in one go, so it must reappear at
    // the other end of the order.
    for (qsizetype i = 0; i < entries().size(); ++i) {
        if (entries().at(i).id == QStringLiteral("added-now")) {
            entries()[i].deleted = false;
            entries()[i].start = entries()[i].start.addYears(-30);
        }
    }
    EXPECT_EQ(firstId(), newest);
    const QList<QJsonObject> read = pages(false);
    ASSERT_FALSE(read.isEmpty());
    const QJsonArray lastPage = read.last()[QStringLiteral("timeEntriesList")].toArray();
    // The oldest entry has to be the last one of the last page that has entries.
    EXPECT_EQ(lastPage.last()[QStringLiteral("id")].toString(), QStringLiteral("added-now"));
}

// Passes single record changes to the function that words the feed's messages, without a running
// service or a socket.
TEST(LocalServiceFeed, EachChangeOfAnEntryHasItsMessage) {
    // An entry without an end is still running. The other records are built from this one, each
    // with one difference, so a case shows which difference leads to which message.
    const QJsonObject running{{QStringLiteral("id"), QStringLiteral("e")}, {QStringLiteral("deleted"), false}};
    QJsonObject ended = running;
    ended.insert(QStringLiteral("end"), QStringLiteral("2026-01-01T10:00:00.000Z"));
    QJsonObject renamed = ended;
    renamed.insert(QStringLiteral("description"), QStringLiteral("renamed"));
    QJsonObject deleted = ended;
    deleted.insert(QStringLiteral("deleted"), true);
    const QString entry = QStringLiteral("timeEntry");
    // Each change has the kind of record, its id, the record before and after, and two flags: the
    // first is true where a record is new, the second where one is removed. An entry marked as
    // deleted and one removed altogether give the same message, since a client has to drop it in
    // both cases.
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
        // No connection was given with the change, so the message must leave the field out instead
        // of sending an empty one.
        EXPECT_FALSE(message->contains(QStringLiteral("connectionId")));
    }
    // A setting is stored like other records but has no message, so the result is empty although
    // the record is new.
    EXPECT_FALSE(local::LocalService::feedMessage({QStringLiteral("setting"), "serials", {}, {}, true, false}, {}));
}

} // namespace
} // namespace hv::test
