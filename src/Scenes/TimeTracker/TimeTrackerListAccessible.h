#pragma once

namespace hv {

// The main list as a reader sees it: a list of its rows, an entry or group named by its description, project,
// duration and time, a day or period heading by its title and total, each entry with its continue and more
// buttons; their actions do what a click does. Installed once, before the first window is shown.
void installTimeTrackerListAccessible();

} // namespace hv
