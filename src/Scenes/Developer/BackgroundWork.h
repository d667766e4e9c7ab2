#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace hv {

// Runs a function of values on the shared thread pool and resumes the awaiting coroutine on its own thread with
// the result. The function must touch no object of the main thread: it gets copies, and gives back a value.
template <typename Work> auto inBackground(Work work) -> QCoro::Task<decltype(work())> {
    using Result = decltype(work());
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    co_return co_await future;
}

} // namespace hv
