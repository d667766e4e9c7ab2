/*
 * Builds the answer about one attribute of one entity from a JSON object, reading its three
 * strings through a single JsonReader.
 */
#include "Models/CustomAttribute.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

EntityCustomAttribute EntityCustomAttribute::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    EntityCustomAttribute attribute;
    attribute.entityId = reader.string(QStringLiteral("entityId"));
    attribute.name = reader.string(QStringLiteral("name"));
    attribute.value = reader.string(QStringLiteral("value"));
    return attribute;
}

} // namespace hv
