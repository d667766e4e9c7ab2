/*
 * Reads one workspace member from JSON, turning the membershipStatus text into a Status through
 * the RawValues table in the header.
 */
#include "Models/Membership.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

Membership Membership::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Membership membership;
    membership.userId = reader.string(QStringLiteral("userId"));
    membership.status = reader.enumValue<Status>(QStringLiteral("membershipStatus"));
    return membership;
}

} // namespace hv
