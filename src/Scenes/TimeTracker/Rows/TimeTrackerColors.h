#pragma once

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/EntryMarkColors.h"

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
// The marks' tints, entryApproved() and entryUnsynchronized(), are the editor's too (EntryMarkColors.h).

} // namespace hv::timeTrackerColors
