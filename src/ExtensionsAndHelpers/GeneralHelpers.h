#pragma once

#include <QChar>
#include <QString>

#include <utility>

namespace hv {

// A text of `length` characters, each drawn uniformly from the 62 letters and digits.
QString randomString(int length);

// The number in front of a unit letter of a duration text, and the text after that letter: "1H30M" with 'H'
// gives 1 and "30M". A text without the letter gives 0 and the text itself, unless it is a number; a text of
// separators only gives 0 and nothing.
std::pair<double, QString> takeNumber(const QString &from, QChar separator);

} // namespace hv
