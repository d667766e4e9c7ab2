#pragma once

#include <QCoroTask>

namespace hv {

// Awaits a load whose outcome nobody needs, for work started in the background: its result and any failure are
// dropped, so one failing load never reaches the loads beside it.
template <typename T> QCoro::Task<> ignoringFailure(QCoro::Task<T> load) {
    try {
        co_await std::move(load);
    } catch (...) {
    }
}

} // namespace hv
