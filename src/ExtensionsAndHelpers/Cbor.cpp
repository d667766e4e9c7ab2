/*
 * Reads a byte array as a single CBOR item, refusing both parse errors and bytes left over behind
 * it.
 */
#include "ExtensionsAndHelpers/Cbor.h"

namespace hv {

std::optional<QCborValue> parseCbor(const QByteArray &data) {
    QCborParserError error;
    QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || error.offset != data.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace hv
