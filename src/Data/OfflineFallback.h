#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Networking/ReachabilityManager.h"

#include <QCoroTask>

#include <optional>

namespace hv {

// The service's answer to a write, or nothing when the request reached no service (refused, no route, no
// answer in time): the service then counts as unreachable and the caller keeps the change offline, as it does
// without a network. An answer of the service, an error too, is passed on unchanged, and so is every failure
// without a reachability to mark (the replay of offline changes, whose records keep their marks anyway).
template <typename T>
QCoro::Task<std::optional<T>> answerUnlessUnreachable(QCoro::Task<T> request, ReachabilityManager *reachability) {
    try {
        co_return co_await std::move(request);
    } catch (const HourvaneError &error) {
        if (reachability == nullptr || error.cause() != HourvaneError::Cause::transport) {
            throw;
        }
    }
    reachability->markServiceUnreachable();
    co_return std::nullopt;
}

// The failure of an offline write that the store did not take, in the words the user reads; the change is not
// done, and the caller keeps it where it was.
HourvaneError storeWriteFailure();

// What the store wrote; when it wrote nothing, the operation fails with storeWriteFailure().
template <typename T> T keptByStore(std::optional<T> written) {
    if (!written) {
        throw storeWriteFailure();
    }
    return std::move(*written);
}

} // namespace hv
