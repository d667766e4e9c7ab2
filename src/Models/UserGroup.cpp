#include "Models/UserGroup.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

UserGroup UserGroup::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    UserGroup group;
    group.id = reader.string(QStringLiteral("id"));
    group.name = reader.string(QStringLiteral("name"));
    group.userIds = reader.stringList(QStringLiteral("userIds"));
    return group;
}

} // namespace hv
