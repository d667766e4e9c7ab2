/*
 * Decides whether a proposed field text may stand: empty text passes, a text of the pasted code
 * length must be all digits, and anything else must be a short enough integer.
 */
#include "Scenes/_Components/TextFieldMaximumCharactersFormatter.h"

#include <algorithm>

namespace hv {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An optional sign and one or more ASCII digits, in the signed 64-bit range.
bool isInt64(const QString &text) {
    const bool signed_ = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(text).mid(signed_ ? 1 : 0);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isAsciiDigit)) {
        return false;
    }
    bool ok = false;
    // The digit check has to come first, because toLongLong() ignores surrounding whitespace. This
    // call then catches overflow, as with 9223372036854775808.
    text.toLongLong(&ok, 10);
    return ok;
}

} // namespace

TextFieldMaximumCharactersFormatter::TextFieldMaximumCharactersFormatter(qsizetype maxLength, QObject *parent)
    : InputFormatter(parent), m_maxLength(maxLength) {}

bool TextFieldMaximumCharactersFormatter::isPartialStringValid(const QString &proposed) const {
    if (proposed.isEmpty()) {
        return true;
    }
    // This length skips the maximum and allows no sign, so "-12345" is refused.
    if (proposed.size() == pastedCodeLength) {
        return std::all_of(proposed.begin(), proposed.end(), isAsciiDigit);
    }
    return proposed.size() <= m_maxLength && isInt64(proposed);
}

} // namespace hv
