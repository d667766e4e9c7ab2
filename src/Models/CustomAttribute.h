#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonObject>
#include <QString>

namespace hv {

// The client's own custom attributes on the service's entities. The one in use marks a time entry with the
// identifier that this client gave it, so the entry can be found again after it was created offline.
enum class CustomAttribute { localId };

// The namespace under which the client's attributes live on the service (`namespace` is a C++ keyword, so
// the constant cannot be a member of the enumeration).
inline constexpr const char *customAttributeNamespace = "macos";

template <> struct RawValues<CustomAttribute> {
    static constexpr std::array cases{std::pair{CustomAttribute::localId, "localId"}};
};

// The service's answer about one attribute of one entity.
struct EntityCustomAttribute {
    QString entityId;
    QString name;
    QString value;

    static EntityCustomAttribute fromJson(const QJsonObject &object);
};

} // namespace hv
