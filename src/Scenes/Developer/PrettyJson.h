#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace hv {

// A JSON document of an object or an array written again for reading: one member or element per line, two spaces
// per level, " : " between a key and its value, every "/" written as "\/". Nothing for bytes that are not such a
// document (a bare string, number, boolean or null at the top is none).
std::optional<QString> prettyJson(const QByteArray &bytes);

// What the developer console shows of a body: the pretty JSON where it is one, else the UTF-8 text, else
// nothing (bytes that are not text).
QString displayedBody(const QByteArray &bytes);

} // namespace hv
