#pragma once

#include <QColor>

namespace hv {

// The main screen's colours for one appearance: the screen's background ("time-tracker-background"), the band
// behind its header in the light appearance ("time-tracker-background-header"), and the rows' own.
struct TimeTrackerViewColors {
    QColor background;
    QColor headerBackground;
    QColor card;
    QColor cardHover;
    QColor badge;
    QColor accent;
    QColor primaryText;
    QColor secondaryText;
    QColor tertiaryText;

    static TimeTrackerViewColors of(bool dark);
};

} // namespace hv
