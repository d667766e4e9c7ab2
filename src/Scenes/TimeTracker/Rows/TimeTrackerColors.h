#pragma once

#include "ExtensionsAndHelpers/Extensions/Color.h"

// The named colours of the time-entry list, light and dark; each follows the palette it is painted with.
namespace hv::timeTrackerColors {

// "time-tracker-background": behind the list, and behind the pinned period headers.
DynamicColor background();
// "time-tracker-cell-background" and its hover, "-secondary" and "-tertiary" shades (the stacked cards).
DynamicColor cellBackground();
DynamicColor cellBackgroundHover();
DynamicColor cellBackgroundSecondary();
DynamicColor cellBackgroundTertiary();
// "time-tracker-cell-border": the outline of a row and the line between rows.
DynamicColor cellBorder();
// "time-tracker-entry-approved" and "time-tracker-entry-unsynchronized": the tints of those two marks.
DynamicColor entryApproved();
DynamicColor entryUnsynchronized();

} // namespace hv::timeTrackerColors
