/*
 * Checks how a custom field definition is decoded, how its default values are fitted to its type,
 * and how a project's default decides visibility. Most tests start from one valid definition and
 * add, replace or remove a member, so a failure can be traced to that change. Defaults pass
 * through two stages: the JSON is read as a CustomFieldValue, and the result is then conformed to
 * the field's type. A misfit default is therefore quietly emptied, while a bad type, status or
 * required key fails the whole decoding.
 */
#include "Models/CustomField.h"
#include "RecordTestSupport.h"

using hv::CustomField;
using hv::CustomFieldProjectDefaultValue;
using hv::CustomFieldStatus;
using hv::CustomFieldType;
using hv::CustomFieldValue;
using hv::test::jsonObject;

namespace {
// A definition as the service lists it, with the given type and extra members.
QJsonObject definition(const char *type, const char *extra = "") {
    // The extra text is spliced in just before the closing brace, so it has to be empty or start
    // with a comma. The type is given without quotes, which are added here.
    const QByteArray json =
        QByteArray(R"({"id": "cf1", "workspaceId": "w1", "name": "Ticket", "placeholder": "No.",)") + R"("type": ")" +
        type + R"(", "required": true, "onlyAdminCanEdit": false,)" + R"("status": "VISIBLE")" + extra + "}";
    return jsonObject(json.constData());
}
} // namespace

TEST(CustomField, DecodesAMinimalDefinitionWithTheEmptyDefaultOfItsType) {
    const CustomField field = CustomField::fromJson(definition("NUMBER"));
    EXPECT_EQ(field.id, "cf1");
    EXPECT_EQ(field.workspaceId, "w1");
    EXPECT_EQ(field.name, "Ticket");
    EXPECT_EQ(field.description, std::nullopt);
    EXPECT_EQ(field.placeholder, "No.");
    EXPECT_EQ(field.type, CustomFieldType::number);
    EXPECT_TRUE(field.isRequired);
    EXPECT_FALSE(field.onlyAdminCanEdit);
    EXPECT_EQ(field.status, CustomFieldStatus::visible);
    EXPECT_TRUE(field.allowedValues.isEmpty());
    // The default is absent from the JSON, yet it takes the kind that belongs to NUMBER. A missing
    // value read without a type would come out as an empty string value instead.
    EXPECT_EQ(field.workspaceDefaultValue, CustomFieldValue::double_());
    EXPECT_FALSE(field.workspaceDefaultValue.hasPayload());
    EXPECT_TRUE(field.projectDefaultValues.isEmpty());
}

TEST(CustomField, ReadsDescriptionAllowedValuesAndConformsDefaults) {
    // The text comes from "customFieldDescription"; a plain "description" key has no effect. Both
    // project defaults end as an array without payload: "a" is a single string, not a list, and
    // null holds nothing.
    const CustomField field = CustomField::fromJson(
        definition("DROPDOWN_MULTIPLE", R"(, "customFieldDescription": "Pick", "description": "ignored",
        "allowedValues": ["a", "b"], "workspaceDefaultValue": ["a", "b"],
        "projectDefaultValues": [{"projectId": "p1", "status": "INVISIBLE", "value": "a"},
                                 {"projectId": "p2", "status": "VISIBLE", "value": null}])"));
    EXPECT_EQ(field.description, "Pick");
    EXPECT_EQ(field.allowedValues, QStringList({"a", "b"}));
    EXPECT_EQ(field.workspaceDefaultValue, CustomFieldValue::array(QStringList{"a", "b"}));
    // The size must be certain before the elements are indexed below.
    ASSERT_EQ(field.projectDefaultValues.size(), 2);
    EXPECT_EQ(field.projectDefaultValues[0].projectId, "p1");
    EXPECT_EQ(field.projectDefaultValues[0].status, CustomFieldStatus::invisible);
    EXPECT_EQ(field.projectDefaultValues[0].value, CustomFieldValue::array());
    EXPECT_EQ(field.projectDefaultValues[1].value, CustomFieldValue::array());
}

// The quoted "12" is not parsed as a number, and the list ["a"] is not unwrapped for a single
// selection; both leave a value of the right kind without payload. The LINK row shows that the
// tagged form is accepted for defaults as well as the plain one.
TEST(CustomField, DefaultsOfEachTypeKeepOnlyTheirOwnKind) {
    const struct {
        const char *type;
        const char *defaultValue;
        CustomFieldValue expected;
    } cases[] = {
        {"NUMBER", "12", CustomFieldValue::double_(12)},
        {"NUMBER", R"("12")", CustomFieldValue::double_()},
        {"CHECKBOX", "true", CustomFieldValue::bool_(true)},
        {"DROPDOWN_SINGLE", R"(["a"])", CustomFieldValue::string()},
        {"TXT", R"("note")", CustomFieldValue::string("note")},
        {"LINK", R"({"string": {"_0": "https://x"}})", CustomFieldValue::string("https://x")},
    };
    for (const auto &c : cases) {
        const QByteArray extra = QByteArray(R"(, "workspaceDefaultValue": )") + c.defaultValue;
        const CustomField field = CustomField::fromJson(definition(c.type, extra.constData()));
        EXPECT_EQ(field.workspaceDefaultValue, c.expected) << c.type << " " << c.defaultValue;
        EXPECT_EQ(field.workspaceDefaultValue.hasPayload(), c.expected.hasPayload()) << c.type << " " << c.defaultValue;
    }
}

TEST(CustomField, UnknownTypeOrStatusAndWrongKindsFail) {
    // An unknown type or status has no fallback here, unlike the settings enumerations, which
    // replace unknown text with a default case.
    EXPECT_DECODING_FAILS(CustomField::fromJson(definition("DATE")));
    QJsonObject hidden = definition("TXT");
    hidden["status"] = "HIDDEN";
    EXPECT_DECODING_FAILS(CustomField::fromJson(hidden));
    QJsonObject textFlag = definition("TXT");
    textFlag["required"] = "true";
    EXPECT_DECODING_FAILS(CustomField::fromJson(textFlag));
    QJsonObject noPlaceholder = definition("TXT");
    noPlaceholder.remove("placeholder");
    EXPECT_DECODING_FAILS(CustomField::fromJson(noPlaceholder));
    // One bad status inside a project default fails the whole field, not just that entry.
    EXPECT_DECODING_FAILS(CustomField::fromJson(
        definition("TXT", R"(, "projectDefaultValues": [{"projectId": "p1", "status": "GONE", "value": 1}])")));
    // The "value" key must be there even when it holds nothing: null is accepted, as the p2 entry
    // above shows, but an absent key is not.
    EXPECT_DECODING_FAILS(CustomField::fromJson(
        definition("TXT", R"(, "projectDefaultValues": [{"projectId": "p1", "status": "VISIBLE"}])")));
}

TEST(CustomField, VisibilityIsDecidedByTheFirstDefaultOfTheProject) {
    const auto field = [](QList<CustomFieldProjectDefaultValue> defaults) {
        CustomField f;
        f.status = CustomFieldStatus::inactive; // the field's own status takes no part
        f.projectDefaultValues = std::move(defaults);
        return f;
    };
    const auto projectDefault = [](const char *projectId, CustomFieldStatus status) {
        return CustomFieldProjectDefaultValue{projectId, status, CustomFieldValue::string()};
    };
    // Invisible and inactive both hide the field, but only for the project they name. A project
    // without a default of its own sees the field, and so does any project when the list is empty.
    EXPECT_FALSE(field({projectDefault("p1", CustomFieldStatus::invisible)}).isVisible("p1"));
    EXPECT_TRUE(field({projectDefault("p1", CustomFieldStatus::invisible)}).isVisible("p2"));
    EXPECT_FALSE(field({projectDefault("p1", CustomFieldStatus::inactive)}).isVisible("p1"));
    EXPECT_TRUE(field({}).isVisible("p1"));
    // With two entries for p1 the first decides, so the order of the list matters and the later
    // invisible entry is ignored.
    EXPECT_TRUE(
        field({projectDefault("p1", CustomFieldStatus::visible), projectDefault("p1", CustomFieldStatus::invisible)})
            .isVisible("p1"));
}

TEST(CustomFieldProjectDefaultValue, EncodesTheThreeKeysAndReadsThemBack) {
    const CustomFieldProjectDefaultValue value{"p1", CustomFieldStatus::inactive, CustomFieldValue::bool_(true)};
    const QJsonObject json = value.toJson();
    // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared as a
    // whole. The value is written in its tagged form, which lets it be read back with its kind
    // although no field type is at hand.
    EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact),
              R"({"projectId":"p1","status":"INACTIVE","value":{"bool":{"_0":true}}})");
    const auto back = CustomFieldProjectDefaultValue::fromJson(json);
    EXPECT_EQ(back.projectId, "p1");
    EXPECT_EQ(back.status, CustomFieldStatus::inactive);
    EXPECT_EQ(back.value, CustomFieldValue::bool_(true));
}
