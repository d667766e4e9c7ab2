#pragma once

#include <QString>
#include <QStringList>

namespace hv {

// printf-style formatting of a looked-up text: each conversion (%@, %d, %ld, %lld, %i, %u, %s, %f) takes the
// next argument, already written as text; "%1$@" takes the first; "%%" is a percent sign. A text without
// conversions comes back unchanged, and a conversion without an argument stays as it stands.
QString stringWithFormat(const QString &format, const QStringList &arguments);

} // namespace hv
