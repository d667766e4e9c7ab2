#pragma once

#include <QString>

#include <optional>

namespace hv {

// The completion of the background services' notices: a notice that could not be delivered is only written to
// standard output, never to the log, and nothing else happens.
void reportDeliveryError(const std::optional<QString> &error);

} // namespace hv
