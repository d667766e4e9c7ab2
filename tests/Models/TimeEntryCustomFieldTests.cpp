#include "Models/TimeEntryCustomField.h"
#include "Models/TimeEntryType.h"
#include "RecordTestSupport.h"

using hv::CustomFieldSource;
using hv::CustomFieldValue;
using hv::TimeEntryCustomField;
using hv::test::jsonObject;

TEST(TimeEntryCustomField, ServiceFormConformsTheValueToItsType) {
    const struct {
        const char *json;
        CustomFieldValue expected;
    } cases[] = {
        {R"({"customFieldId": "f", "type": "NUMBER", "value": 5, "sourceType": "PROJECT"})",
         CustomFieldValue::double_(5)},
        {R"({"customFieldId": "f", "type": "NUMBER", "value": "5", "sourceType": "PROJECT"})",
         CustomFieldValue::double_()},
        {R"({"customFieldId": "f", "type": "NUMBER", "sourceType": "PROJECT"})", CustomFieldValue::double_()},
        {R"({"customFieldId": "f", "type": "TXT", "value": null, "sourceType": "PROJECT"})",
         CustomFieldValue::string()},
    };
    for (const auto &c : cases) {
        const TimeEntryCustomField field = TimeEntryCustomField::fromJson(jsonObject(c.json));
        EXPECT_EQ(field.id, "f") << c.json;
        EXPECT_EQ(field.source, CustomFieldSource::project) << c.json;
        EXPECT_EQ(field.value, c.expected) << c.json;
        EXPECT_EQ(field.value.hasPayload(), c.expected.hasPayload()) << c.json;
    }
    const auto unknownSource = TimeEntryCustomField::fromJson(
        jsonObject(R"({"customFieldId": "f", "type": "TXT", "value": "x", "sourceType": "USER"})"));
    EXPECT_EQ(unknownSource.source, CustomFieldSource::entry);
}

TEST(TimeEntryCustomField, ServiceFormFailures) {
    for (const char *json : {
             R"({"customFieldId": "f", "type": "DATE", "value": "x", "sourceType": "PROJECT"})",
             R"({"type": "TXT", "value": "x", "sourceType": "PROJECT"})",
             R"({"id": 7, "type": "TXT", "value": "x", "sourceType": "PROJECT"})",
             R"({"customFieldId": "f", "type": "TXT", "value": "x"})",
             R"({"customFieldId": "f", "type": "TXT", "value": "x", "sourceType": 1})",
         }) {
        EXPECT_DECODING_FAILS(TimeEntryCustomField::fromJson(jsonObject(json))) << json;
    }
}

TEST(TimeEntryCustomField, StoredFormWinsWhenIdIsText) {
    const auto field = TimeEntryCustomField::fromJson(jsonObject(
        R"({"id": "a", "customFieldId": "b", "source": "WORKSPACE", "value": {"double": {"_0": 2}}, "type": "TXT"})"));
    EXPECT_EQ(field.id, "a");
    EXPECT_EQ(field.source, CustomFieldSource::workspace);
    EXPECT_EQ(field.value, CustomFieldValue::double_(2)); // taken as stored, not conformed to "type"
    EXPECT_DECODING_FAILS(TimeEntryCustomField::fromJson(jsonObject(R"({"id": "a", "source": "WORKSPACE"})")));
    EXPECT_DECODING_FAILS(TimeEntryCustomField::fromJson(jsonObject(R"({"id": "a", "source": null, "value": 1})")));
}

TEST(TimeEntryCustomField, EncodingRoundTrips) {
    for (const TimeEntryCustomField &field : {
             TimeEntryCustomField{"f1", CustomFieldSource::entry, CustomFieldValue::array(QStringList{"a", "b"})},
             TimeEntryCustomField{"f2", CustomFieldSource::project, CustomFieldValue::double_()},
             TimeEntryCustomField{"f3", CustomFieldSource::workspace, CustomFieldValue::string("")},
         }) {
        const QJsonObject json = field.toJson();
        EXPECT_EQ(json.keys(), QStringList({"id", "source", "value"}));
        const auto back = TimeEntryCustomField::fromJson(json);
        EXPECT_EQ(back.id, field.id);
        EXPECT_EQ(back.source, field.source);
        EXPECT_EQ(back.value, field.value);
        EXPECT_EQ(back.value.hasPayload(), field.value.hasPayload());
    }
    EXPECT_EQ(QJsonDocument(TimeEntryCustomField{"f", CustomFieldSource::entry, CustomFieldValue::bool_(true)}.toJson())
                  .toJson(QJsonDocument::Compact),
              R"({"id":"f","source":"TIMEENTRY","value":{"bool":{"_0":true}}})");
}

TEST(TimeEntryCustomField, EqualityIgnoresTheSource) {
    using L = QStringList;
    EXPECT_EQ((TimeEntryCustomField{"f", CustomFieldSource::workspace, CustomFieldValue::array(L{"a", "b"})}),
              (TimeEntryCustomField{"f", CustomFieldSource::entry, CustomFieldValue::array(L{"b", "a"})}));
    EXPECT_NE((TimeEntryCustomField{"f", CustomFieldSource::entry, CustomFieldValue::string("a")}),
              (TimeEntryCustomField{"g", CustomFieldSource::entry, CustomFieldValue::string("a")}));
}

TEST(TimeEntryCustomField, RequestDictionary) {
    const auto request = [](CustomFieldValue value) {
        return TimeEntryCustomField{"f", CustomFieldSource::project, std::move(value)}.requestDictionary();
    };
    EXPECT_EQ(request(CustomFieldValue::string("  abc  ")).value("value"), QJsonValue("abc"));
    EXPECT_EQ(request(CustomFieldValue::string("\tabc ")).value("value"), QJsonValue("\tabc"));
    EXPECT_EQ(request(CustomFieldValue::string("")).value("value"), QJsonValue(""));
    EXPECT_EQ(request(CustomFieldValue::string()).value("value"), QJsonValue(QJsonValue::Null));
    EXPECT_TRUE(request(CustomFieldValue::string()).contains("value"));
    EXPECT_EQ(request(CustomFieldValue::double_(1.5)).value("value"), QJsonValue(1.5));
    EXPECT_EQ(request(CustomFieldValue::bool_(false)).value("value"), QJsonValue(false));
    EXPECT_EQ(request(CustomFieldValue::array(QStringList{" a "})).value("value"), QJsonArray({" a "}));
    const QJsonObject dictionary = request(CustomFieldValue::string("x"));
    EXPECT_EQ(dictionary.value("customFieldId"), QJsonValue("f"));
    EXPECT_EQ(dictionary.value("sourceType"), QJsonValue("PROJECT"));
    EXPECT_EQ(dictionary.size(), 3);
}
