#pragma once

namespace hv {

// A menu picker as a reader hears it: by the name the program gave it (its row's title), then the choice it
// shows, where the desktop's own interface would read only the choice. Installed once, before the first window is
// shown; installing again does nothing.
void installComboBoxAccessible();

} // namespace hv
