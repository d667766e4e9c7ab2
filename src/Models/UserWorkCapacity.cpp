#include "Models/UserWorkCapacity.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

UserWorkCapacity UserWorkCapacity::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    return {reader.string(QStringLiteral("userId")), reader.integer(QStringLiteral("capacity"))};
}

} // namespace hv
