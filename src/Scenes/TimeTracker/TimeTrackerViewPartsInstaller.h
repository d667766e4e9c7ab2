#pragma once

namespace hv {

// Gives the main screen its real parts: the timer bar and its store, the list header, the banner, the entry
// editor, the split sheet, the rows' delegate and the session's sleep and wake handling. Called once at start-up,
// before the first main screen is made.
void installTimeTrackerViewParts();

} // namespace hv
