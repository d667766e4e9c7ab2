#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace hv {

// Runs a function of values on the shared thread pool; a coroutine awaits the future (QCoroFuture) and resumes on
// its own thread with the result. The function must touch no object of the main thread: it gets copies, and gives
// back a value. Keep the future in a local before awaiting it: the compiler mishandles a capturing lambda that is
// a temporary inside a co_await expression.
template <typename Work> auto inBackground(Work work) -> QFuture<decltype(work())> {
    using Result = decltype(work());
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace hv
