/*
 * Runs submitted work one item at a time, in order of submission, on the queue's own thread. The
 * lock is released while an item runs, so work may itself submit more with async.
 */
#include "ExtensionsAndHelpers/SerialQueue.h"

#include <future>

namespace hv {

SerialQueue::SerialQueue(std::string label)
    : m_label(std::move(label)), m_thread([this](const std::stop_token &stop) { run(stop); }) {}

SerialQueue::~SerialQueue() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeUp.notify_one();
}

void SerialQueue::async(std::function<void()> work) {
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(work));
    }
    m_wakeUp.notify_one();
}

void SerialQueue::sync(const std::function<void()> &work) {
    std::promise<void> done;
    // Capturing by reference holds because sync blocks until this item has run; called from work
    // on the same queue, it would wait for itself forever.
    async([&] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    done.get_future().get();
}

void SerialQueue::run(const std::stop_token &) {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wakeUp.wait(lock, [this] { return m_stopping || !m_items.empty(); });
            if (m_items.empty()) {
                return; // stopping, and everything submitted has run
            }
            work = std::move(m_items.front());
            m_items.pop_front();
        }
        // Work given to async directly must not throw: the exception would leave the thread's
        // function and terminate the process.
        work();
    }
}

} // namespace hv
