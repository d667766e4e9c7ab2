#pragma once

#include "Platform/IdleTime.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

struct xcb_connection_t;

namespace hv {

// The idle time the X server keeps for its screen saver, read over Qt's own connection to the display: a
// second connection could block on a hung server, and a broken one would end the process outside Qt's
// shutdown. One short round trip to the server per call.
class X11IdleTime final : public IdleTime {
public:
    // The source over the connection of the application's Qt platform, or why there is none: Qt does not
    // run on X11, or the server lacks the screen saver extension.
    static std::variant<std::unique_ptr<X11IdleTime>, QString> open();

    std::optional<double> idleTime() override;
    bool isAvailable() const override { return true; }

private:
    X11IdleTime(xcb_connection_t *connection, std::uint32_t root);

    xcb_connection_t *const m_connection; // Qt's, which outlives the application's objects
    const std::uint32_t m_root;
};

} // namespace hv
