/*
 * Holds the fixed dark and light palettes, built afresh from hex texts at each call.
 */
#include "Scenes/TimeTracker/TimeTrackerViewColors.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"

namespace hv {

TimeTrackerViewColors TimeTrackerViewColors::of(bool dark) {
    const auto hex = [](const char *text) { return colorFromHex(QString::fromLatin1(text)); };
    if (dark) {
        // The nine values are matched to the struct's fields by position, so reordering either
        // side silently swaps colours.
        return {hex("#1B1F22"), hex("#1B1F22"), hex("#272C30"), hex("#30363B"), hex("#3A4146"),
                hex("#03A9F4"), hex("#ECEFF1"), hex("#B0BEC5"), hex("#78909C")};
    }
    return {hex("#F2F5F7"), hex("#0D3B5E"), hex("#FFFFFF"), hex("#F7FAFC"), hex("#E4EAEE"),
            hex("#03A9F4"), hex("#1E2B33"), hex("#5F7380"), hex("#8A9BA6")};
}

} // namespace hv
