#include "Models/AuthUserInfo.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

AuthUserInfo AuthUserInfo::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    AuthUserInfo info;
    info.email = reader.string(QStringLiteral("email"));
    info.name = reader.optionalString(QStringLiteral("name"));
    info.hasAcceptedTerms = reader.boolean(QStringLiteral("hasAcceptedTerms"));
    return info;
}

QJsonObject AuthUserInfo::toJson() const {
    QJsonObject object{{QStringLiteral("email"), email}, {QStringLiteral("hasAcceptedTerms"), hasAcceptedTerms}};
    if (name) {
        object.insert(QStringLiteral("name"), *name);
    }
    return object;
}

} // namespace hv
