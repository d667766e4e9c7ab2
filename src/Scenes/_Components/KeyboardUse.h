#pragma once

class QWidget;

namespace hv {

// The keyboard's ring shows in a window once the keyboard was used in it (Qt marks the window when Tab moves the
// keyboard). A window that a key opened (a shortcut, a menu item chosen with the keys) counts as used from the
// start: the control the keyboard lands on shows its ring at once. One opened by the pointer, or by the program
// itself, shows none until a key is used.
//
// Installed once, before the first window is shown; installing again does nothing.
void installKeyboardUseWatch();

// Marks the window as opened by the keyboard when it opens in answer to a key press, as unused otherwise.
void markKeyboardUseAtOpen(QWidget *window);

} // namespace hv
