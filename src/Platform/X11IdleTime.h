#pragma once

#include "Platform/IdleTime.h"

#include <memory>
#include <mutex>

namespace hv {

// The idle time the X server keeps for its screen saver, through a display connection of its own, so it
// works whatever Qt platform the application runs on. One short round trip to the local server per call.
class X11IdleTime final : public IdleTime {
public:
    // Connects to the display named by DISPLAY; nothing when there is no server or it lacks the extension.
    static std::unique_ptr<X11IdleTime> open();
    ~X11IdleTime() override;

    std::optional<double> idleTime() override;
    bool isAvailable() const override { return true; }

private:
    struct Connection;
    explicit X11IdleTime(std::unique_ptr<Connection> connection);

    std::mutex m_mutex; // Xlib is not thread-safe without XInitThreads; calls may come from any thread
    std::unique_ptr<Connection> m_connection;
};

} // namespace hv
