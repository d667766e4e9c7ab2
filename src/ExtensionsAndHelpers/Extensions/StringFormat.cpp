/*
 * Fills printf-style conversions in a single pass, copying the text between matches as it stands,
 * so a "%" inside an argument is not expanded again.
 */
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"

#include <QRegularExpression>

namespace hv {

QString stringWithFormat(const QString &format, const QStringList &arguments) {
    static const QRegularExpression conversion(QStringLiteral(R"(%(?:(\d+)\$)?(@|lld|ld|d|i|u|s|f|%))"));
    QString result;
    qsizetype last = 0;
    qsizetype next = 0;
    auto it = conversion.globalMatch(format);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(format).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        if (match.captured(2) == QLatin1String("%")) {
            result += '%';
            continue;
        }
        // Numbered conversions do not advance the running index: "%2$@ %@" with "a" and "b" gives
        // "b a". Position 0 becomes index -1, which fails the range check below and leaves the
        // conversion in the text.
        const qsizetype index = match.hasCaptured(1) ? match.captured(1).toLongLong() - 1 : next++;
        result += (index >= 0 && index < arguments.size()) ? arguments.at(index) : match.captured(0);
    }
    result += QStringView(format).mid(last);
    return result;
}

} // namespace hv
