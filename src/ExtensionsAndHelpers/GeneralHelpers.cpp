#include "ExtensionsAndHelpers/GeneralHelpers.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <cmath>
#include <optional>

namespace hv {

namespace {
constexpr char16_t alphabet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr quint32 alphabetSize = 62;
static_assert(sizeof(alphabet) / sizeof(alphabet[0]) == alphabetSize + 1);

// A number written the way the service writes one: no white space around it, a point as the decimal mark, and
// finite: "inf" and "nan" are words, not amounts.
std::optional<double> readNumber(const QString &text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) {
        return std::nullopt;
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}
} // namespace

QString randomString(int length) {
    QString result;
    result.reserve(qMax(length, 0));
    QRandomGenerator *generator = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) {
        result.append(QChar(alphabet[generator->bounded(alphabetSize)]));
    }
    return result;
}

std::pair<double, QString> takeNumber(const QString &from, QChar separator) {
    const QStringList pieces = from.split(separator, Qt::SkipEmptyParts);
    if (pieces.size() >= 2) {
        return {readNumber(pieces.at(0)).value_or(0), pieces.at(1)};
    }
    if (pieces.size() == 1) {
        if (const auto number = readNumber(pieces.at(0))) {
            return {*number, QString()};
        }
        return {0, pieces.at(0)};
    }
    return {0, QString()};
}

} // namespace hv
