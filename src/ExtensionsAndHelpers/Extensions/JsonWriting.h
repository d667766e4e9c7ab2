#pragma once

#include <QJsonValue>

namespace hv {

// Whether the value can be written as JSON. Qt would write a NaN or an infinity as null; such a body is a
// programming fault, not a value to send.
bool isWritableAsJson(const QJsonValue &value);

} // namespace hv
