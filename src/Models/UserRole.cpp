#include "Models/UserRole.h"

#include "ExtensionsAndHelpers/OfflineId.h"

namespace hv {

UserRoleItem::UserRoleItem(UserRole role, QString entityId)
    : id(generateOfflineId()), role(role), entityId(std::move(entityId)) {}

} // namespace hv
