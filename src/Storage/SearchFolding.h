#pragma once

#include <QString>

namespace hv {

// The form in which stored names and descriptions are searched, case- and accent-insensitively: the text
// decomposed (NFD), its combining marks removed and its case folded. A search text is folded the same way and
// then found as a plain substring, so "%" and "_" are ordinary characters.
QString foldedForSearch(const QString &text);

} // namespace hv
