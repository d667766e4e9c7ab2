#pragma once

#include <functional>

class QWidget;

namespace hv {

// Runs the work once, at the turn of the main loop after the widget's next paint; never once the widget is gone.
// What the user does not see in the first moment (the tray's icon, the window icon) waits for what the user does.
void afterNextPaint(QWidget *widget, std::function<void()> work);

} // namespace hv
