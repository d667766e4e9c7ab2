/*
 * Walks a JSON value down through its arrays and objects and stops at the first number that is not
 * finite.
 */
#include "ExtensionsAndHelpers/Extensions/JsonWriting.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace hv {

bool isWritableAsJson(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // An empty array or object passes, and one bad number at any depth fails the whole: {"a":
        // [1, NaN]} is refused.
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue &element) { return isWritableAsJson(element); });
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(),
                           [](const QJsonValue &element) { return isWritableAsJson(element); });
    }
    default:
        return true;
    }
}

} // namespace hv
