#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace hv {

// A named queue that runs its work items one at a time, in the order they were submitted, on a thread of
// its own. Work still queued when the queue is destroyed runs before the thread ends.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    const std::string &label() const { return m_label; }

    // Submits the item and returns at once.
    void async(std::function<void()> work);
    // Submits the item and waits until it, and everything submitted before it, has run. Never call it from
    // an item running on the same queue.
    void sync(const std::function<void()> &work);

private:
    void run(const std::stop_token &stop);

    std::string m_label;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<std::function<void()>> m_items;
    bool m_stopping = false;
    std::jthread m_thread;
};

} // namespace hv
