#pragma once

#include "ExtensionsAndHelpers/Extensions/String.h"

#include <QString>
#include <gtest/gtest.h>

namespace hv::test {

// Ten megabytes of one letter: far more than a view may lay out.
inline QString megabytesOf(QChar letter) {
    return QString(10'000'000, letter);
}

// Whether the text is such a text as a view shows it: the first shownTextLimit letters, then "…". A failure
// gives the text's length rather than megabytes of it.
inline ::testing::AssertionResult isShownCut(const QString &text, QChar letter) {
    const QString expected = QString(shownTextLimit, letter) + QChar(0x2026);
    if (text == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "a text of " << text.size() << " characters, not the " << expected.size()
                                         << " that are shown";
}

} // namespace hv::test
