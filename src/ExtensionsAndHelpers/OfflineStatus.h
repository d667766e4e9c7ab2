#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// The change of a stored record that the service has not received yet; a record without one is in step with
// the service. Read a raw value with enumFromRaw<OfflineStatus>, which knows no fourth case.
enum class OfflineStatus {
    create, // made while offline, not on the service yet
    update, // on the service, changed while offline
    delete_ // on the service, deleted while offline
};

template <> struct RawValues<OfflineStatus> {
    static constexpr std::array cases{
        std::pair{OfflineStatus::create, "CREATE"},
        std::pair{OfflineStatus::update, "UPDATE"},
        std::pair{OfflineStatus::delete_, "DELETE"},
    };
};

} // namespace hv
