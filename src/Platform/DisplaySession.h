#pragma once

namespace hv {

// The kind of graphical session the application runs in, as the session announces it in the environment.
enum class DisplaySession { x11, wayland, none };

// Read at each call: XDG_SESSION_TYPE when it names x11 or wayland, else WAYLAND_DISPLAY, else DISPLAY.
DisplaySession currentDisplaySession();

} // namespace hv
