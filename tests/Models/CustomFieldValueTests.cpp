/*
 * Checks how a custom field value is read from plain and tagged JSON, written back, compared,
 * tested for emptiness and fitted to a field type. A value has a kind and, separately, an optional
 * payload, so "a number, not set" differs from "a text, not set" and from an empty text. Reading
 * is lenient: whatever fits no form becomes a string value without payload instead of an error.
 * Writing always uses the tagged form, {"kind": {"_0": payload}}, which keeps both parts.
 */
#include "Models/CustomFieldValue.h"
#include "RecordTestSupport.h"

#include <QJsonArray>

using hv::CustomFieldValue;
using hv::test::jsonValue;
using Kind = CustomFieldValue::Kind;

namespace {
// Gives text without spaces or line breaks, both for exact comparison and for failure messages.
QByteArray compactBytes(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

TEST(CustomFieldValue, ReadsThePlainFormsTheServiceSends) {
    // Whole numbers are read as doubles too. An empty list is still an array with a payload, but
    // one element that is not a string, as in ["a", 1], makes the whole list unreadable; the good
    // elements are not kept.
    const struct {
        const char *json;
        CustomFieldValue expected;
    } cases[] = {
        {R"("abc")", CustomFieldValue::string("abc")},
        {"2.5", CustomFieldValue::double_(2.5)},
        {"3", CustomFieldValue::double_(3)},
        {"true", CustomFieldValue::bool_(true)},
        {"false", CustomFieldValue::bool_(false)},
        {R"(["a", "b"])", CustomFieldValue::array(QStringList{"a", "b"})},
        {"[]", CustomFieldValue::array(QStringList{})},
        {"null", CustomFieldValue::string()},
        {"[1]", CustomFieldValue::string()},
        {R"(["a", 1])", CustomFieldValue::string()},
    };
    for (const auto &c : cases) {
        const CustomFieldValue value = CustomFieldValue::fromJson(jsonValue(c.json));
        // Kind and payload are compared separately instead of with ==, which accepts arrays whose
        // elements are in another order.
        EXPECT_EQ(value.kind(), c.expected.kind()) << c.json;
        EXPECT_EQ(value.anyValue(), c.expected.anyValue()) << c.json;
    }
    // A missing value reads like null.
    EXPECT_EQ(CustomFieldValue::fromJson(QJsonValue(QJsonValue::Undefined)), CustomFieldValue::string());
}

TEST(CustomFieldValue, ReadsTheTaggedFormsByKeyOrder) {
    // When several tags are present, a fixed order of kinds decides, not the order in the text,
    // which QJsonObject does not keep. A tag whose payload does not fit is passed over: in
    // {"bool": {"_0": 1}, "double": {"_0": 1}} the 1 is no boolean, so the result is the double 1.
    // A null payload does fit and gives that kind without payload.
    const struct {
        const char *json;
        CustomFieldValue expected;
    } cases[] = {
        {R"({"string": {"_0": "abc"}})", CustomFieldValue::string("abc")},
        {R"({"double": {"_0": null}})", CustomFieldValue::double_()},
        {R"({"string": {"_0": "x"}, "bool": {"_0": true}})", CustomFieldValue::bool_(true)},
        {R"({"array": {"x": 1}, "double": {"_0": 4}})", CustomFieldValue::double_(4)},
        {R"({"array": {"_0": [1]}, "string": {"_0": "s"}})", CustomFieldValue::string("s")},
        {R"({"bool": {"_0": 1}, "double": {"_0": 1}})", CustomFieldValue::double_(1)},
        {R"({"array": "a"})", CustomFieldValue::string()},
        {R"({})", CustomFieldValue::string()},
        {R"({"other": {"_0": "x"}})", CustomFieldValue::string()},
    };
    for (const auto &c : cases) {
        const CustomFieldValue value = CustomFieldValue::fromJson(jsonValue(c.json));
        EXPECT_EQ(value.kind(), c.expected.kind()) << c.json;
        EXPECT_EQ(value.anyValue(), c.expected.anyValue()) << c.json;
    }
}

TEST(CustomFieldValue, TaggedFormRoundTripsEveryKindWithAndWithoutPayload) {
    // Zero, false, the empty text and the empty list each stand next to the payload-free value of
    // the same kind, because these are the pairs a careless encoding would merge.
    const CustomFieldValue values[] = {
        CustomFieldValue::string("abc"),
        CustomFieldValue::string(""),
        CustomFieldValue::string(),
        CustomFieldValue::double_(0),
        CustomFieldValue::double_(),
        CustomFieldValue::bool_(false),
        CustomFieldValue::bool_(),
        CustomFieldValue::array(QStringList{"a", "b"}),
        CustomFieldValue::array(QStringList{}),
        CustomFieldValue::array(),
    };
    for (const CustomFieldValue &value : values) {
        const QJsonObject tagged = value.toJson();
        // Exactly one tag is written, so reading back never depends on which kind is tried first.
        ASSERT_EQ(tagged.size(), 1);
        const CustomFieldValue back = CustomFieldValue::fromJson(tagged);
        EXPECT_EQ(back.kind(), value.kind()) << compactBytes(tagged).constData();
        EXPECT_EQ(back.hasPayload(), value.hasPayload()) << compactBytes(tagged).constData();
        EXPECT_EQ(back.anyValue(), value.anyValue()) << compactBytes(tagged).constData();
    }
    EXPECT_EQ(compactBytes(CustomFieldValue::string("abc").toJson()), R"({"string":{"_0":"abc"}})");
    EXPECT_EQ(compactBytes(CustomFieldValue::double_().toJson()), R"({"double":{"_0":null}})");
    EXPECT_EQ(compactBytes(CustomFieldValue::array(QStringList{"a"}).toJson()), R"({"array":{"_0":["a"]}})");
}

// Emptiness concerns content, not only a missing payload: an empty text or list counts as empty
// too. Zero and false are real answers and do not, a single space is not trimmed away, and a list
// holding one empty string has an element.
TEST(CustomFieldValue, Emptiness) {
    EXPECT_TRUE(CustomFieldValue::string().isEmpty());
    EXPECT_TRUE(CustomFieldValue::string("").isEmpty());
    EXPECT_FALSE(CustomFieldValue::string(" ").isEmpty());
    EXPECT_FALSE(CustomFieldValue::double_(0).isEmpty());
    EXPECT_TRUE(CustomFieldValue::double_().isEmpty());
    EXPECT_FALSE(CustomFieldValue::bool_(false).isEmpty());
    EXPECT_TRUE(CustomFieldValue::array(QStringList{}).isEmpty());
    EXPECT_TRUE(CustomFieldValue::array().isEmpty());
    EXPECT_FALSE(CustomFieldValue::array(QStringList{""}).isEmpty());
}

TEST(CustomFieldValue, Equality) {
    using L = QStringList;
    // These rows treat arrays as equal when the length and the set of distinct elements agree.
    // {"a", "a", "b"} equals {"a", "b", "b"}, as both have three elements drawn from a and b,
    // while {"a"} and {"a", "a"} differ in length.
    EXPECT_EQ(CustomFieldValue::array(L{"a", "b"}), CustomFieldValue::array(L{"b", "a"}));
    EXPECT_EQ(CustomFieldValue::array(L{"a", "a", "b"}), CustomFieldValue::array(L{"a", "b", "b"}));
    EXPECT_NE(CustomFieldValue::array(L{"a"}), CustomFieldValue::array(L{"a", "a"}));
    // Both sides are empty by isEmpty(), yet they are not equal, since one has a payload and the
    // other has none. Emptiness cannot stand in for equality.
    EXPECT_NE(CustomFieldValue::array(), CustomFieldValue::array(L{}));
    EXPECT_EQ(CustomFieldValue::array(), CustomFieldValue::array());
    EXPECT_EQ(CustomFieldValue::string(), CustomFieldValue::string());
    EXPECT_NE(CustomFieldValue::string(), CustomFieldValue::double_());
    EXPECT_NE(CustomFieldValue::string(), CustomFieldValue::string(""));
    EXPECT_EQ(CustomFieldValue::double_(3), CustomFieldValue::double_(3.0));
    EXPECT_NE(CustomFieldValue::bool_(true), CustomFieldValue::bool_(false));
}

TEST(CustomFieldValue, ConformingNeverConvertsBetweenKinds) {
    using T = hv::CustomFieldType;
    // The result always has the kind of the type. A value of that kind passes unchanged, and
    // anything else, nullopt included, is replaced by that kind without payload: the text "12"
    // does not become the number 12, nor does 12 become text.
    const struct {
        std::optional<CustomFieldValue> value;
        T type;
        CustomFieldValue expected;
    } cases[] = {
        {CustomFieldValue::string("12"), T::number, CustomFieldValue::double_()},
        {CustomFieldValue::double_(12), T::number, CustomFieldValue::double_(12)},
        {CustomFieldValue::double_(12), T::text, CustomFieldValue::string()},
        {CustomFieldValue::string("x"), T::link, CustomFieldValue::string("x")},
        {CustomFieldValue::array(QStringList{"a"}), T::singleSelection, CustomFieldValue::string()},
        {CustomFieldValue::array(QStringList{"a"}), T::multipleSelection, CustomFieldValue::array(QStringList{"a"})},
        {CustomFieldValue::bool_(true), T::switch_, CustomFieldValue::bool_(true)},
        {std::nullopt, T::switch_, CustomFieldValue::bool_()},
        {CustomFieldValue::string(), T::multipleSelection, CustomFieldValue::array()},
    };
    for (const auto &c : cases) {
        const CustomFieldValue conformed = CustomFieldValue::conformed(c.value, c.type);
        EXPECT_EQ(conformed, c.expected) << hv::rawValue(c.type).toStdString();
        EXPECT_EQ(conformed.hasPayload(), c.expected.hasPayload()) << hv::rawValue(c.type).toStdString();
    }
}
