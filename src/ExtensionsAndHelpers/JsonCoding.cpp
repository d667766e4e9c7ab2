#include "ExtensionsAndHelpers/JsonCoding.h"

#include <QJsonDocument>

namespace hv {

QByteArray jsonData(const QJsonValue &value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    // A document holds only objects and arrays: write the fragment as the one element of an array.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue parseJsonValue(const QByteArray &data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + data + ']', &error);
    if (error.error != QJsonParseError::NoError) {
        throw HourvaneError::decoding(error.errorString());
    }
    const QJsonArray values = document.array();
    if (values.size() != 1) {
        throw HourvaneError::decoding(QStringLiteral("the text is not one JSON value"));
    }
    return values.first();
}

} // namespace hv
