#pragma once

#include "support/ScopedEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <ostream>

// Readable failures: texts and instants printed as such (internal, so that no other test file's printer clashes).
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
[[maybe_unused]] static void PrintTo(const QDateTime &date, std::ostream *out) {
    *out << date.toUTC().toString(Qt::ISODateWithMs).toStdString();
}
