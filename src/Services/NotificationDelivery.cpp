/*
 * Prints a delivery error and flushes it at once; without an error it does nothing.
 */
#include "Services/NotificationDelivery.h"

#include <cstdio>

namespace hv {

void reportDeliveryError(const std::optional<QString> &error) {
    if (error) {
        std::printf("Error found while delivering notification: %s\n", error->toLocal8Bit().constData());
        std::fflush(stdout);
    }
}

} // namespace hv
