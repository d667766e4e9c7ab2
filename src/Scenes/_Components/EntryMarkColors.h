#pragma once

#include "ExtensionsAndHelpers/Extensions/Color.h"

// The tints of an entry's two marks, light and dark, wherever an entry shows them: the list's rows and the editor.
namespace hv::timeTrackerColors {

// "time-tracker-entry-approved" and "time-tracker-entry-unsynchronized".
inline DynamicColor entryApproved() {
    return {colorFromHex(QStringLiteral("#2E9E5B")), colorFromHex(QStringLiteral("#5CCB8A"))};
}

inline DynamicColor entryUnsynchronized() {
    return {colorFromHex(QStringLiteral("#E8830C")), colorFromHex(QStringLiteral("#FFA940"))};
}

} // namespace hv::timeTrackerColors
