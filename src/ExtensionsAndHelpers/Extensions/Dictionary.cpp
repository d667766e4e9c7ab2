/*
 * Turns maps into JSON objects and JSON objects into compact bytes, refusing an object that holds
 * a number JSON cannot express.
 */
#include "ExtensionsAndHelpers/Extensions/Dictionary.h"

#include "ExtensionsAndHelpers/Extensions/JsonWriting.h"

#include <QJsonDocument>

namespace hv {

QJsonObject removingNilValues(const QMap<QString, std::optional<QJsonValue>> &map) {
    QJsonObject result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // A present value that is itself JSON null passes this test and stays as null; an empty
        // optional drops its key.
        if (it.value()) {
            result.insert(it.key(), *it.value());
        }
    }
    return result;
}

QJsonObject jsonObject(const QMap<QString, QString> &map) {
    QJsonObject result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        result.insert(it.key(), it.value());
    }
    return result;
}

std::optional<QByteArray> jsonData(const QJsonObject &object) {
    if (!isWritableAsJson(object)) {
        return std::nullopt;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace hv
