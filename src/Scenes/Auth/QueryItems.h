#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace hv {

// The percent-decoded value of the first query item of the address with exactly that name; nothing when there
// is none or it has no "=" (an item written "name=" has the empty value). A "+" stays a "+".
std::optional<QString> firstQueryItemValue(const QUrl &url, const QString &name);

} // namespace hv
