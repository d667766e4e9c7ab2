/*
 * Writes JSON arrays as compact bytes once their values pass the check; a list of objects is
 * gathered into an array first, so both overloads share that check.
 */
#include "ExtensionsAndHelpers/Extensions/Collection.h"

#include "ExtensionsAndHelpers/Extensions/JsonWriting.h"

#include <QJsonDocument>

namespace hv {

std::optional<QByteArray> jsonData(const QJsonArray &array) {
    if (!isWritableAsJson(array)) {
        return std::nullopt;
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> jsonData(const QList<QJsonObject> &array) {
    QJsonArray values;
    for (const QJsonObject &object : array) {
        values.append(object);
    }
    return jsonData(values);
}

} // namespace hv
