#pragma once

#include <QString>

#include <optional>

namespace hv {

// The characters a value keeps as they are in a request's query: the ASCII letters and digits and "-", ".",
// "_", "*". Every other character goes out as "%" and two upper-case hexadecimal digits per UTF-8 byte, so
// "@" becomes %40, "+" %2B and a space %20.
inline constexpr const char *urlQueryValueAllowedPunctuation = "-._*";

// A query name or value percent-encoded against that set: the one place where query text is escaped.
// Nothing for a text that is not valid Unicode (a lone surrogate).
std::optional<QString> addingPercentEncodingForUrlQueryValue(const QString &text);

} // namespace hv
