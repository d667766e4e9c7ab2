#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QString>

namespace hv {

// A workspace's separators for the numbers the client shows: grouping first, then decimal.
enum class NumberFormat { commaPeriod, periodComma, quotationMarkPeriod, spaceComma };

template <> struct RawValues<NumberFormat> {
    static constexpr std::array cases{
        std::pair{NumberFormat::commaPeriod, "COMMA_PERIOD"},
        std::pair{NumberFormat::periodComma, "PERIOD_COMMA"},
        std::pair{NumberFormat::quotationMarkPeriod, "QUOTATION_MARK_PERIOD"},
        std::pair{NumberFormat::spaceComma, "SPACE_COMMA"},
    };
    static constexpr NumberFormat defaultCase = NumberFormat::commaPeriod;
};

QString groupingSeparator(NumberFormat format);
QString decimalSeparator(NumberFormat format);

// Whole numbers with grouping: 1,234,567.
QString formatInteger(NumberFormat format, qint64 value);
// Grouped, at most two fraction digits and at least the minimum; ties round to the even digit (0.125 -> 0.12).
QString format(NumberFormat format, double value, int minimumFractionDigits = 2);

// Whether a typed amount holds only digits and the separators of any number format.
bool isValidNumberText(const QString &text);
// Reads a typed amount, whatever the workspace's format: the last separator is the decimal point. Invalid or
// unreadable texts give 0.
double parseNumber(const QString &text);

} // namespace hv
