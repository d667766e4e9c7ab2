#include "Models/Tag.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

Tag Tag::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    Tag tag;
    tag.id = json.string(QStringLiteral("id"));
    tag.name = json.string(QStringLiteral("name"));
    tag.workspaceId = json.string(QStringLiteral("workspaceId"));
    tag.archived = json.boolean(QStringLiteral("archived"));
    return tag;
}

} // namespace hv
