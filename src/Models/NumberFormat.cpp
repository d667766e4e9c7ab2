/*
 * Formats numbers with a workspace's separators and reads typed amounts back. Both formatting
 * functions take a fresh ICU formatter from decimalFormatter, set its fraction digits and return
 * an empty text if it could not be made. Reading does not use the workspace's format: it checks
 * the characters, then decides from the text alone where the decimals begin.
 */
#include "Models/NumberFormat.h"

#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/TypedInput.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>

#include <memory>

namespace hv {

namespace {
// A new formatter for each call: the user's locale for digits and signs, the format's two separators, and
// groups of three.
std::unique_ptr<icu::DecimalFormat> decimalFormatter(NumberFormat format) {
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(Locale::current(), status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a failed status, so it is cleared before the root
        // locale is tried. If that fails too, the check below catches it.
        status = U_ZERO_ERROR;
        symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getRoot(), status);
    }
    symbols->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol,
                       icuSupport::toUnicode(decimalSeparator(format)));
    symbols->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol,
                       icuSupport::toUnicode(groupingSeparator(format)));
    // The formatter takes ownership of the released symbols.
    auto formatter = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#,##0.##"), symbols.release(), status);
    if (U_FAILURE(status)) {
        // Only a lack of memory fails a fixed pattern; the caller then shows nothing rather than a wrong amount.
        Logger::log(QStringLiteral("Number formatter: ") + QString::fromUtf8(u_errorName(status)),
                    Logger::Level::error);
        return nullptr;
    }
    formatter->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    // Groups four-digit numbers too, so 1234 shows as 1,234 even where the locale's habit is to
    // leave it ungrouped.
    formatter->setMinimumGroupingDigits(1);
    return formatter;
}
} // namespace

QString groupingSeparator(NumberFormat format) {
    switch (format) {
    case NumberFormat::commaPeriod:
        return QStringLiteral(",");
    case NumberFormat::periodComma:
        return QStringLiteral(".");
    case NumberFormat::quotationMarkPeriod:
        return QStringLiteral("'");
    case NumberFormat::spaceComma:
        return QStringLiteral(" ");
    }
    return QStringLiteral(",");
}

QString decimalSeparator(NumberFormat format) {
    switch (format) {
    case NumberFormat::commaPeriod:
    case NumberFormat::quotationMarkPeriod:
        return QStringLiteral(".");
    case NumberFormat::periodComma:
    case NumberFormat::spaceComma:
        return QStringLiteral(",");
    }
    return QStringLiteral(".");
}

QString formatInteger(NumberFormat format, qint64 value) {
    const auto formatter = decimalFormatter(format);
    if (!formatter) {
        return QString();
    }
    formatter->setMaximumFractionDigits(0);
    icu::UnicodeString text;
    formatter->format(int64_t(value), text);
    return icuSupport::fromUnicode(text);
}

QString format(NumberFormat format, double value, int minimumFractionDigits) {
    const auto formatter = decimalFormatter(format);
    if (!formatter) {
        return QString();
    }
    formatter->setMaximumFractionDigits(2);
    // Keeps the minimum within the maximum set above: a caller's 5 counts as 2. With periodComma
    // and a minimum of 2, 1234.5 gives 1.234,50.
    formatter->setMinimumFractionDigits(qBound(0, minimumFractionDigits, 2));
    icu::UnicodeString text;
    formatter->format(value, text);
    return icuSupport::fromUnicode(text);
}

bool isValidNumberText(const QString &text) {
    // No sign is accepted, so parseNumber gives 0 for a negative amount. An empty text matches.
    return typedInput::matchesWholeText(text, QStringLiteral("[0-9,' .]*"));
}

double parseNumber(const QString &text) {
    if (!isValidNumberText(text)) {
        return 0;
    }
    qsizetype separatorAt = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!text.at(i).isDigit()) {
            separatorAt = i;
            break;
        }
    }
    if (separatorAt < 0) {
        return typedInput::readDecimal(text).value_or(0);
    }
    // For "1,234.50" the last separator is the point: the pieces are "1,234" and "50", the comma
    // is then removed, and "1234.50" is read. In "1,234,567" the last comma counts as the point,
    // which gives 1234.567.
    QStringList pieces = text.split(text.at(separatorAt));
    const QString fraction = pieces.takeLast();
    QString integer = pieces.join(QString());
    integer.removeIf([](QChar c) { return c == u' ' || c == u'.' || c == u',' || c == u'\''; });
    return typedInput::readDecimal(integer + u'.' + fraction).value_or(0);
}

} // namespace hv
