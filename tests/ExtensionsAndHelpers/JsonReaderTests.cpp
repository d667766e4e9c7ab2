/*
 * Checks how JsonReader turns a JSON object into typed values and how it refuses a value it cannot
 * use. The tests build a reader from literal text and ask it for keys that are present, absent,
 * null or of another kind; a refusal is a thrown HourvaneError whose detail gives the path to the
 * value. Colour and Inner are a small enum and record through which the generic lookups are
 * exercised.
 */
#include "ExtensionsAndHelpers/JsonReader.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

using hv::HourvaneError;
using hv::JsonReader;

namespace {
enum class Colour { red, green, other };
struct Inner {
    QString name;
    // Nested records are built through this function. An error thrown by string knows just "name";
    // the readers further out put their part of the path in front.
    static Inner fromJson(const QJsonObject &object) { return {JsonReader(object).string("name")}; }
};
} // namespace

// Pairs each value with its JSON text: "GREEN" gives green, while "PURPLE", found in no pair,
// gives defaultCase. It stands outside the unnamed namespace because a specialisation must be
// declared in a scope that encloses the template's own.
template <> struct hv::RawValues<Colour> {
    static constexpr std::array cases{std::pair{Colour::red, "RED"}, std::pair{Colour::green, "GREEN"}};
    static constexpr Colour defaultCase = Colour::other;
};

namespace {
// Text that does not parse becomes an empty object here, so a typo in a test's literal shows up as
// missing keys, not as a parse error.
JsonReader reader(const char *json) {
    return JsonReader(QJsonDocument::fromJson(json).object());
}

// Runs f and returns the detail of the error it throws. If f returns normally, the test is marked
// as failed and the text is empty; an exception of another type passes through.
std::string detailOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const HourvaneError &e) {
        EXPECT_EQ(e.kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
        return e.detail().toStdString();
    }
    ADD_FAILURE() << "no error thrown";
    return {};
}
} // namespace

TEST(JsonReader, AbsentNullAndWrongKindAreThreeCases) {
    const auto r = reader(R"({"text": "a", "null": null, "number": 3})");
    EXPECT_EQ(r.string("text"), "a");
    EXPECT_EQ(r.optionalString("missing"), std::nullopt);
    EXPECT_EQ(r.optionalString("null"), std::nullopt);
    EXPECT_THROW(r.optionalString("number"), HourvaneError);
    EXPECT_THROW(r.string("missing"), HourvaneError);
    EXPECT_THROW(r.string("null"), HourvaneError);
    // A null tells the two apart: contains asks for the key, has for a value other than null.
    EXPECT_FALSE(r.has("null"));
    EXPECT_TRUE(r.contains("null"));
}

TEST(JsonReader, IntegersMustBeWholeNumbers) {
    const auto r = reader(R"({"whole": 42, "float": 4.5, "text": "42", "big": 1e300, "bool": true})");
    EXPECT_EQ(r.integer("whole"), 42);
    EXPECT_DOUBLE_EQ(r.number("float"), 4.5);
    // Each key is refused for a reason of its own: a fraction, digits held in a text, a number far
    // beyond 64 bits, and a bool, which is not read as 1.
    for (const char *key : {"float", "text", "big", "bool"}) {
        EXPECT_THROW(r.integer(key), HourvaneError) << key;
    }
    EXPECT_THROW(r.boolean("whole"), HourvaneError);
}

// Integers are read exactly across the whole 64-bit range, not through a double.
TEST(JsonReader, IntegersAreExactUpToSixtyFourBits) {
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992. The value of
    // past64 is one above the largest qint64 and must throw, not wrap or saturate, while 3.0 has
    // no fraction and counts as whole.
    const auto r = reader(R"({"past53": 9007199254740993, "max": 9223372036854775807, "min": -9223372036854775808,
                              "zero": 0, "wholeDouble": 3.0, "past64": 9223372036854775808})");
    EXPECT_EQ(r.integer("past53"), 9007199254740993);
    EXPECT_EQ(r.integer("max"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(r.integer("min"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.integer("zero"), 0);
    EXPECT_EQ(r.integer("wholeDouble"), 3);
    EXPECT_THROW(r.integer("past64"), HourvaneError);
}

TEST(JsonReader, EnumsFallBackButWrongKindsThrow) {
    const auto r = reader(R"({"a": "GREEN", "b": "PURPLE", "c": 1})");
    EXPECT_EQ(r.enumValue<Colour>("a"), Colour::green);
    EXPECT_EQ(r.enumValue<Colour>("b"), Colour::other);
    EXPECT_THROW(r.enumValue<Colour>("c"), HourvaneError);
    EXPECT_EQ(r.optionalEnum<Colour>("missing"), std::nullopt);
}

TEST(JsonReader, NestedFailuresNameTheirPath) {
    const auto r = reader(R"({"items": [{"name": "x"}, {"name": 1}], "one": {"name": "y"}, "list": ["a", 2]})");
    EXPECT_EQ(r.record<Inner>("one").name, "y");
    // Indices count from 0: items[0] converts, then the number 1 as the name in items[1] stops the
    // list.
    EXPECT_EQ(detailOf([&] { r.records<Inner>("items"); }), "items[1].name is not a text");
    EXPECT_EQ(detailOf([&] { r.stringList("list"); }), "list[1] is not a text");
    // The reader that nested returns remembers the key it was reached by, so the message starts
    // with "one".
    EXPECT_EQ(detailOf([&] { r.nested("one").integer("name"); }), "one.name is not an integer");
}

TEST(JsonReader, ParsingTextThatIsNotAnObjectThrows) {
    EXPECT_EQ(hv::parseJsonObject(R"({"a":1})").value("a").toInt(), 1);
    // Valid JSON of the wrong shape is refused just as broken text is.
    EXPECT_THROW(hv::parseJsonObject("[1]"), HourvaneError);
    EXPECT_THROW(hv::parseJsonObject("{"), HourvaneError);
    EXPECT_THROW(hv::parseJsonArray(R"({"a":1})"), HourvaneError);
}
