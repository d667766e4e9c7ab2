#pragma once

#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/CustomFieldTypes.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <variant>

namespace hv {

// The value of one custom field: one of four kinds, each with an optional payload, so that a number field
// with no number yet differs from a text field with no text yet. The service sends plain JSON values; the
// store keeps the tagged form that toJson() writes. fromJson() reads both.
class CustomFieldValue {
public:
    // `double_` and `bool_` carry a trailing mark to keep clear of the keywords.
    enum class Kind { string, double_, bool_, array };

    static CustomFieldValue string(std::optional<QString> payload = std::nullopt);
    static CustomFieldValue double_(std::optional<double> payload = std::nullopt);
    static CustomFieldValue bool_(std::optional<bool> payload = std::nullopt);
    static CustomFieldValue array(std::optional<QStringList> payload = std::nullopt);

    // The value of the kind that the type holds, with the given value's payload only when it already has that
    // kind: no conversion between kinds ever happens.
    static CustomFieldValue conformed(const std::optional<CustomFieldValue> &value, CustomFieldType type);

    // Any JSON value gives a value; at worst the string kind with no payload.
    static CustomFieldValue fromJson(const QJsonValue &value);
    // The tagged form: {"<kind>": {"_0": payload or null}}.
    QJsonObject toJson() const;

    Kind kind() const { return m_kind; }
    bool hasPayload() const { return !std::holds_alternative<std::monostate>(m_payload); }
    std::optional<QString> stringPayload() const;
    std::optional<double> doublePayload() const;
    std::optional<bool> boolPayload() const;
    std::optional<QStringList> arrayPayload() const;

    // The payload as an untyped value (QString, double, bool or QStringList); invalid when there is none.
    QVariant anyValue() const;
    // Whether a required field holding this value counts as not filled in.
    bool isEmpty() const;

    friend bool operator==(const CustomFieldValue &a, const CustomFieldValue &b);

private:
    using Payload = std::variant<std::monostate, QString, double, bool, QStringList>;
    CustomFieldValue(Kind kind, Payload payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind;
    Payload m_payload;
};

template <> struct RawValues<CustomFieldValue::Kind> {
    using K = CustomFieldValue::Kind;
    static constexpr std::array cases{std::pair{K::string, "string"}, std::pair{K::double_, "double"},
                                      std::pair{K::bool_, "bool"}, std::pair{K::array, "array"}};
};

} // namespace hv
