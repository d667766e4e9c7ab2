#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace hv {

// The one-shot resumption of a coroutine that waits for a window: wait() is awaited once, and the first
// resume() hands it its value; later resumes, and resumes with nothing waiting, do nothing.
//
// The waiting coroutine goes on at the next turn of the main loop, never inside resume(): resume() is called
// from window and web-view callbacks and from destructors, which must return before the caller runs on and
// perhaps drops the object that called. The state is shared with that turn, so the object that owns the
// resumption may be gone by then.
template <typename T> class OneShotResumption {
public:
    OneShotResumption() = default;
    OneShotResumption(const OneShotResumption &) = delete;
    OneShotResumption &operator=(const OneShotResumption &) = delete;

    bool isPending() const { return static_cast<bool>(m_state); }

    auto wait() {
        m_state = std::make_shared<State>();
        return Awaiter{m_state};
    }

    void resume(T value) {
        const std::shared_ptr<State> state = std::exchange(m_state, nullptr);
        if (!state) {
            return;
        }
        state->value = std::move(value);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                if (const std::coroutine_handle<> waiter = std::exchange(state->waiter, {})) {
                    waiter.resume();
                }
            },
            Qt::QueuedConnection);
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

    struct Awaiter {
        std::shared_ptr<State> state;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { state->waiter = waiter; }
        T await_resume() const { return std::move(*state->value); }
    };

    std::shared_ptr<State> m_state;
};

} // namespace hv
