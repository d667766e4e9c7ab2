/*
 * Each function builds its pair of colours anew from two hex strings, the light shade first and
 * the dark one second, and leaves the choice between them to the caller.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"

namespace hv::timeTrackerColors {

DynamicColor background() {
    return {colorFromHex(QStringLiteral("#F2F5F7")), colorFromHex(QStringLiteral("#1C1D1F"))};
}

DynamicColor cellBackground() {
    return {colorFromHex(QStringLiteral("#FFFFFF")), colorFromHex(QStringLiteral("#2A2B2E"))};
}

// Hovering darkens the light shade (#FFFFFF to #F7FAFC) but lightens the dark one (#2A2B2E to
// #323338).
DynamicColor cellBackgroundHover() {
    return {colorFromHex(QStringLiteral("#F7FAFC")), colorFromHex(QStringLiteral("#323338"))};
}

DynamicColor cellBackgroundSecondary() {
    return {colorFromHex(QStringLiteral("#FAFBFC")), colorFromHex(QStringLiteral("#2F3033"))};
}

DynamicColor cellBackgroundTertiary() {
    return {colorFromHex(QStringLiteral("#E9EDF0")), colorFromHex(QStringLiteral("#242528"))};
}

DynamicColor cellBorder() {
    return {colorFromHex(QStringLiteral("#E1E5E8")), colorFromHex(QStringLiteral("#3A3B3F"))};
}

} // namespace hv::timeTrackerColors
