#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable values in failure messages.
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
[[maybe_unused]] static void PrintTo(const QByteArray &bytes, std::ostream *out) {
    *out << '"' << bytes.toStdString() << '"';
}

namespace hv {
[[maybe_unused]] static void PrintTo(const HourvaneError &error, std::ostream *out) {
    *out << "HourvaneError(" << int(error.kind());
    if (const auto code = error.serverCode()) {
        *out << ", " << int(*code);
    }
    *out << ", " << error.message().toStdString() << ")";
}
} // namespace hv
