#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

namespace hv {

// The entries whose value is present; absent values drop out with their keys. Request bodies are built with
// optional fields this way, so a field the caller has nothing for is not sent at all.
template <typename Key, typename Value> QMap<Key, Value> removingNilValues(const QMap<Key, std::optional<Value>> &map) {
    QMap<Key, Value> result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value()) {
            result.insert(it.key(), *it.value());
        }
    }
    return result;
}

// The JSON object of the present values.
QJsonObject removingNilValues(const QMap<QString, std::optional<QJsonValue>> &map);

// The JSON object of a map of texts, such as the request dictionary of a token or a captcha answer.
QJsonObject jsonObject(const QMap<QString, QString> &map);

// The compact JSON of an object, the body of most requests; nothing when a value cannot be written as JSON
// (a number that is not finite).
std::optional<QByteArray> jsonData(const QJsonObject &object);

} // namespace hv
