#pragma once

namespace hv {

// The look a window takes: the light or the dark one.
enum class Appearance { light, dark };

// The appearance of the application's effective theme at this moment: the desktop's while the application
// follows it, else the user's choice. Windows set it again on each themeChanged.
Appearance forCurrentTheme();

} // namespace hv
