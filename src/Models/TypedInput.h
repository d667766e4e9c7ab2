#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace hv::typedInput {

// The pieces shared by the readers of what users type: durations, times of day and amounts.

// Cuts the Unicode space separators and the horizontal tab from both ends; line breaks stay.
QString trimmingBlanks(const QString &text);
// Whether the ICU regular expression matches the whole text, from its first character to its last.
bool matchesWholeText(const QString &text, const QString &pattern);
// The pieces between the occurrences of the separator, empty pieces dropped.
QStringList splitDroppingEmpty(const QString &text, QChar separator);
// A signed 64-bit decimal integer: ASCII digits after an optional sign; nothing for any other text or one
// that does not fit.
std::optional<qint64> readInteger(const QString &text);
// A decimal number with "." as the decimal point ("1.5", ".5", "2"); nothing for any other text.
std::optional<double> readDecimal(const QString &text);

} // namespace hv::typedInput
