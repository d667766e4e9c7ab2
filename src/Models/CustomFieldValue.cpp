/*
 * Builds, converts and compares custom field values, each a kind paired with a payload that may be
 * absent. The factories and conformed() keep the two in step, so a payload that is present has the
 * type of its kind. JSON comes in through fromJson(), which tries the tagged form for objects and
 * the bare JSON type for the rest, and leaves through toJson() in the tagged form only. Accessors
 * go by the payload's type and give nothing when another type, or none, is held.
 */
#include "Models/CustomFieldValue.h"

#include <QJsonArray>

namespace hv {

namespace {
// Shared by fromJson() and toJson(); changing it makes values already stored in the tagged form
// unreadable.
const QString payloadKey = QStringLiteral("_0");

// All or nothing: one element that is not a string rejects the whole list. An empty array is still
// a list, distinct from no list.
std::optional<QStringList> textList(const QJsonValue &value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList list;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        list.append(element.toString());
    }
    return list;
}

// The payload of one kind's tagged object, when it has the kind's JSON type; null stands for no payload.
std::optional<CustomFieldValue> taggedPayload(CustomFieldValue::Kind kind, const QJsonValue &payload) {
    using Kind = CustomFieldValue::Kind;
    // Null is settled before the type checks below, which would reject it, so a stored value
    // without a payload keeps its kind.
    if (payload.isNull()) {
        switch (kind) {
        case Kind::string:
            return CustomFieldValue::string();
        case Kind::double_:
            return CustomFieldValue::double_();
        case Kind::bool_:
            return CustomFieldValue::bool_();
        case Kind::array:
            return CustomFieldValue::array();
        }
    }
    // No coercion: a payload of another JSON type, such as the text "1" under the number kind,
    // leaves the switch and gives nothing.
    switch (kind) {
    case Kind::array:
        if (const auto list = textList(payload)) {
            return CustomFieldValue::array(*list);
        }
        break;
    case Kind::bool_:
        if (payload.isBool()) {
            return CustomFieldValue::bool_(payload.toBool());
        }
        break;
    case Kind::double_:
        if (payload.isDouble()) {
            return CustomFieldValue::double_(payload.toDouble());
        }
        break;
    case Kind::string:
        if (payload.isString()) {
            return CustomFieldValue::string(payload.toString());
        }
        break;
    }
    return std::nullopt;
}
} // namespace

CustomFieldValue CustomFieldValue::string(std::optional<QString> payload) {
    // The empty braces make a std::monostate payload, so an absent text stays distinct from an
    // empty one.
    return payload ? CustomFieldValue(Kind::string, *payload) : CustomFieldValue(Kind::string, {});
}

CustomFieldValue CustomFieldValue::double_(std::optional<double> payload) {
    return payload ? CustomFieldValue(Kind::double_, *payload) : CustomFieldValue(Kind::double_, {});
}

CustomFieldValue CustomFieldValue::bool_(std::optional<bool> payload) {
    return payload ? CustomFieldValue(Kind::bool_, *payload) : CustomFieldValue(Kind::bool_, {});
}

CustomFieldValue CustomFieldValue::array(std::optional<QStringList> payload) {
    return payload ? CustomFieldValue(Kind::array, *payload) : CustomFieldValue(Kind::array, {});
}

// Chooses by the payload's type, not by the given value's kind; an absent value and one without a
// payload both give the empty value of the wanted kind.
CustomFieldValue CustomFieldValue::conformed(const std::optional<CustomFieldValue> &value, CustomFieldType type) {
    const Payload payload = value ? value->m_payload : Payload{};
    switch (type) {
    // Links and single selections are held as plain text, so their payloads are interchangeable
    // with those of text fields.
    case CustomFieldType::text:
    case CustomFieldType::link:
    case CustomFieldType::singleSelection:
        return std::holds_alternative<QString>(payload) ? CustomFieldValue(Kind::string, payload) : string();
    case CustomFieldType::number:
        return std::holds_alternative<double>(payload) ? CustomFieldValue(Kind::double_, payload) : double_();
    case CustomFieldType::switch_:
        return std::holds_alternative<bool>(payload) ? CustomFieldValue(Kind::bool_, payload) : bool_();
    case CustomFieldType::multipleSelection:
        return std::holds_alternative<QStringList>(payload) ? CustomFieldValue(Kind::array, payload) : array();
    }
    // Reached only when the type is none of the enumerators.
    return string();
}

CustomFieldValue CustomFieldValue::fromJson(const QJsonValue &value) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The kinds are tried in a fixed order and the first tag with a fitting payload wins. A
        // tag whose payload has the wrong type does not end the search; the next kind gets its
        // turn.
        for (const Kind kind : {Kind::array, Kind::bool_, Kind::double_, Kind::string}) {
            const QJsonValue tagged = object.value(rawValue(kind));
            if (!tagged.isObject() || !tagged.toObject().contains(payloadKey)) {
                continue;
            }
            if (auto decoded = taggedPayload(kind, tagged.toObject().value(payloadKey))) {
                return *decoded;
            }
        }
        // An object is never read as a bare value, so one without a usable tag ends here.
        return string();
    }
    // An array with an element that is not a string fails this test and every later one, and so
    // ends as the string kind with no payload.
    if (const auto list = textList(value)) {
        return array(*list);
    }
    if (value.isBool()) {
        return bool_(value.toBool());
    }
    if (value.isDouble()) {
        return double_(value.toDouble());
    }
    if (value.isString()) {
        return string(value.toString());
    }
    return string();
}

QJsonObject CustomFieldValue::toJson() const {
    // Stays null when there is no payload; the kind is still written as the key, so fromJson()
    // restores it. A number field without a number gives {"double": {"_0": null}}, and one holding
    // 2.5 gives {"double": {"_0": 2.5}}.
    QJsonValue payload = QJsonValue::Null;
    if (const auto *text = std::get_if<QString>(&m_payload)) {
        payload = *text;
    } else if (const auto *number = std::get_if<double>(&m_payload)) {
        payload = *number;
    } else if (const auto *flag = std::get_if<bool>(&m_payload)) {
        payload = *flag;
    } else if (const auto *list = std::get_if<QStringList>(&m_payload)) {
        payload = QJsonArray::fromStringList(*list);
    }
    return QJsonObject{{rawValue(m_kind), QJsonObject{{payloadKey, payload}}}};
}

std::optional<QString> CustomFieldValue::stringPayload() const {
    const auto *text = std::get_if<QString>(&m_payload);
    return text ? std::optional(*text) : std::nullopt;
}

std::optional<double> CustomFieldValue::doublePayload() const {
    const auto *number = std::get_if<double>(&m_payload);
    return number ? std::optional(*number) : std::nullopt;
}

std::optional<bool> CustomFieldValue::boolPayload() const {
    const auto *flag = std::get_if<bool>(&m_payload);
    return flag ? std::optional(*flag) : std::nullopt;
}

std::optional<QStringList> CustomFieldValue::arrayPayload() const {
    const auto *list = std::get_if<QStringList>(&m_payload);
    return list ? std::optional(*list) : std::nullopt;
}

QVariant CustomFieldValue::anyValue() const {
    return std::visit(
        [](const auto &payload) -> QVariant {
            // Without this branch the empty state would be wrapped as a valid QVariant holding a
            // std::monostate.
            if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, std::monostate>) {
                return {};
            } else {
                return QVariant::fromValue(payload);
            }
        },
        m_payload);
}

bool CustomFieldValue::isEmpty() const {
    if (!hasPayload()) {
        return true;
    }
    if (const auto *text = std::get_if<QString>(&m_payload)) {
        return text->isEmpty();
    }
    if (const auto *list = std::get_if<QStringList>(&m_payload)) {
        return list->isEmpty();
    }
    // A number or a flag counts as filled in whatever it holds, so 0 and false satisfy a required
    // field.
    return false;
}

bool operator==(const CustomFieldValue &a, const CustomFieldValue &b) {
    // Values without payloads all hold the same std::monostate, so the kind alone tells an empty
    // number from an empty text.
    if (a.m_kind != b.m_kind) {
        return false;
    }
    const auto *left = std::get_if<QStringList>(&a.m_payload);
    const auto *right = std::get_if<QStringList>(&b.m_payload);
    if (left && right) {
        // Order does not matter, and repeated elements are not counted.
        return left->size() == right->size() &&
               std::all_of(left->begin(), left->end(), [right](const QString &e) { return right->contains(e); });
    }
    // Two values of one kind without payloads are equal here; a list and a missing list are not.
    return a.m_payload == b.m_payload;
}

} // namespace hv
