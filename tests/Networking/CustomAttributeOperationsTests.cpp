#include "Networking/Printers.h"
#include "Networking/TimeEntryServiceTest.h"

#include <QJsonArray>

using hv::HourvaneError;
using hv::test::Answer;
using hv::test::utc;

namespace {
using CustomAttributeOperations = hv::test::TimeEntryServiceTest;
}

TEST_F(CustomAttributeOperations, TheLocalIdOfACreatedEntryIsFoundAndRemovedThroughTheReadAddress) {
    hv::TimeEntry offline;
    offline.id = "09:30:00_abcde";
    offline.start = utc("2024-03-01T09:30:00.000Z");
    offline.timeZone = QTimeZone("UTC");
    const hv::TimeEntry created = hv::test::await(client.createTimeEntry(workspaceId, offline));
    seed({.start = utc("2024-03-01T08:00:00.000Z"),
          .customAttributes = {{"macos", {{"localId", "other"}}}, {"web", {{"localId", "09:30:00_abcde"}}}}});

    const auto found = hv::test::await(client.getCustomAttributes(workspaceId, offline.id));
    EXPECT_EQ(lastRequest().method, "POST");
    EXPECT_EQ(lastRequest().path, "/api/v1/workspaces/ws-1/attributes/fetch");
    EXPECT_EQ(lastRequest().query, "");
    EXPECT_EQ(lastRequest().jsonBody(), (QJsonObject{{"namespace", "macos"},
                                                     {"customAttributes", QJsonObject{{"localId", "09:30:00_abcde"}}},
                                                     {"entityType", "TIME_ENTRY"}}));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].entityId, created.id);
    EXPECT_EQ(found[0].name, "localId");
    EXPECT_EQ(found[0].value, offline.id);

    struct Case {
        QMap<QString, QString> attributes;
        QJsonObject sent;
        qsizetype found;
    };
    const Case cases[] = {
        {{}, QJsonObject{}, 0},
        {{{"localId", "unknown"}}, QJsonObject{{"localId", "unknown"}}, 0},
        {{{"localId", "other"}}, QJsonObject{{"localId", "other"}}, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hv::test::await(client.getCustomAttributes(c.attributes, workspaceId)).size(), c.found);
        EXPECT_EQ(lastRequest().path, "/api/v1/workspaces/ws-1/attributes/fetch");
        EXPECT_EQ(lastRequest().jsonBody().value("customAttributes"), c.sent);
    }

    const hv::EntityCustomAttribute removed = hv::test::await(client.deleteCustomAttribute(workspaceId, created.id));
    EXPECT_EQ(lastRequest().method, "POST");
    EXPECT_EQ(lastRequest().path, "/api/v1/workspaces/ws-1/timeEntries/" + created.id + "/attributes/delete");
    EXPECT_EQ(lastRequest().jsonBody(), (QJsonObject{{"namespace", "macos"}, {"name", "localId"}}));
    EXPECT_EQ(removed.entityId, created.id);
    EXPECT_EQ(removed.value, offline.id);
    EXPECT_TRUE(hv::test::await(client.getCustomAttributes(workspaceId, offline.id)).isEmpty());

    // The service has nothing more to remove and says so.
    try {
        hv::test::await(client.deleteCustomAttribute(workspaceId, created.id));
        FAIL() << "a removed attribute was removed again";
    } catch (const HourvaneError &error) {
        EXPECT_TRUE(error.isServerError(HourvaneError::Server::notFound)) << error.what();
    }
}

TEST_F(CustomAttributeOperations, AnAnswerThatIsNoListOfAttributesFailsTheRead) {
    const Answer answers[] = {
        Answer::json(QJsonArray{QJsonObject{{"entityId", "e"}, {"name", "localId"}}}),
        Answer::json(QJsonObject{{"entityId", "e"}, {"name", "localId"}, {"value", "v"}}),
        Answer::json(QJsonArray{"e"}),
    };
    for (const Answer &answer : answers) {
        service.on("POST", "/api/v1/workspaces/ws-1/attributes/fetch", answer);
        try {
            hv::test::await(client.getCustomAttributes(workspaceId, "1:0_a"));
            ADD_FAILURE() << answer.body.toStdString();
        } catch (const HourvaneError &error) {
            EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON) << answer.body.toStdString();
        }
    }
}
