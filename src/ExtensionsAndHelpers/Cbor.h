#pragma once

#include <QByteArray>
#include <QCborValue>

#include <optional>

namespace hv {

// One CBOR item that fills the whole of the data, or nothing. Data that does not parse must not be used at all:
// what the parser made of its readable start can hold a map whose last key has no value.
std::optional<QCborValue> parseCbor(const QByteArray &data);

} // namespace hv
