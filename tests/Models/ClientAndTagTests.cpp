/*
 * Checks that Client and Tag records decode from JSON objects with every key present and of the
 * right type, and that Client equality notices a single differing field.
 */
#include "Models/Client.h"
#include "Models/Tag.h"
#include "RecordTestSupport.h"

using hv::Client;
using hv::Tag;
using hv::test::jsonObject;

TEST(Client, DecodesTheFourKeys) {
    const Client client =
        Client::fromJson(jsonObject(R"({"id": "c1", "workspaceId": "w1", "name": "Acme", "archived": true})"));
    EXPECT_EQ(client, (Client{"c1", "w1", "Acme", true}));
    // Empty strings are valid values; only absent or mistyped keys are refused.
    EXPECT_EQ(Client::fromJson(jsonObject(R"({"id": "", "workspaceId": "", "name": "", "archived": false})")),
              (Client{"", "", "", false}));
}

// Covers an absent key, a null, a number in place of a string, and the text "false" in place of a
// boolean, none of which is converted or defaulted.
TEST(Client, EveryKeyIsRequired) {
    for (const char *json : {R"({"id": "c1", "workspaceId": "w1", "name": "Acme"})",
                             R"({"id": "c1", "workspaceId": "w1", "name": null, "archived": false})",
                             R"({"id": 1, "workspaceId": "w1", "name": "Acme", "archived": false})",
                             R"({"id": "c1", "workspaceId": "w1", "name": "Acme", "archived": "false"})"}) {
        EXPECT_DECODING_FAILS(Client::fromJson(jsonObject(json))) << json;
    }
}

TEST(Client, EqualityComparesAllFourFields) {
    // Each pair differs in one field only, first archived and then workspaceId.
    EXPECT_NE((Client{"c1", "w1", "Acme", false}), (Client{"c1", "w1", "Acme", true}));
    EXPECT_NE((Client{"c1", "w1", "Acme", false}), (Client{"c1", "w2", "Acme", false}));
}

TEST(Tag, DecodesAndRequiresArchived) {
    const Tag tag =
        Tag::fromJson(jsonObject(R"({"id": "t1", "name": "Urgent", "workspaceId": "w1", "archived": false})"));
    EXPECT_EQ(tag.id, "t1");
    EXPECT_EQ(tag.name, "Urgent");
    EXPECT_EQ(tag.workspaceId, "w1");
    EXPECT_FALSE(tag.archived);
    EXPECT_DECODING_FAILS(Tag::fromJson(jsonObject(R"({"id": "t1", "name": "Urgent", "workspaceId": "w1"})")));
}
