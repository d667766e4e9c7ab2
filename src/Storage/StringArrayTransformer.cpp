#include "Storage/StringArrayTransformer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <atomic>

namespace hv {

namespace {

std::atomic<bool> registered = false;

} // namespace

QByteArray StringArrayTransformer::transformedValue(const QStringList &value) const {
    return QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
}

std::optional<QStringList> StringArrayTransformer::reverseTransformedValue(const QByteArray &data) const {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    QStringList result;
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isString()) {
            return std::nullopt;
        }
        result.append(element.toString());
    }
    return result;
}

void StringArrayTransformer::registerTransformer() {
    registered = true;
}

const StringArrayTransformer *StringArrayTransformer::forName(const QString &name) {
    if (!registered || name != QLatin1String(StringArrayTransformer::name)) {
        return nullptr;
    }
    return &shared();
}

const StringArrayTransformer &StringArrayTransformer::shared() {
    static const StringArrayTransformer instance;
    return instance;
}

} // namespace hv
