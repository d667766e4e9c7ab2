/*
 * Pairs four orders of day, month and year with four separators, and ties each combination to its
 * raw text. That text serves twice: it identifies the format, and dateFormat() derives the date
 * pattern from it by changing letter case. A new format therefore needs a text spelled with the
 * same D, M and Y letters.
 */
#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QString>

namespace hv {

// The user's order and separator of day, month and year.
enum class DateFormat {
    mm_dd_yyyy_slash,
    mm_dd_yyyy_hyphen,
    mm_dd_yyyy_space,
    mm_dd_yyyy_period,
    dd_mm_yyyy_slash,
    dd_mm_yyyy_hyphen,
    dd_mm_yyyy_space,
    dd_mm_yyyy_period,
    yyyy_mm_dd_slash,
    yyyy_mm_dd_hyphen,
    yyyy_mm_dd_space,
    yyyy_mm_dd_period,
    yyyy_dd_mm_slash,
    yyyy_dd_mm_hyphen,
    yyyy_dd_mm_space,
    yyyy_dd_mm_period,
};

template <> struct RawValues<DateFormat> {
    using F = DateFormat;
    // Each enumerator needs its own entry here, since dateFormat() looks up the text through
    // rawValue().
    static constexpr std::array cases{
        std::pair{F::mm_dd_yyyy_slash, "MM/DD/YYYY"}, std::pair{F::mm_dd_yyyy_hyphen, "MM-DD-YYYY"},
        std::pair{F::mm_dd_yyyy_space, "MM DD YYYY"}, std::pair{F::mm_dd_yyyy_period, "MM.DD.YYYY"},
        std::pair{F::dd_mm_yyyy_slash, "DD/MM/YYYY"}, std::pair{F::dd_mm_yyyy_hyphen, "DD-MM-YYYY"},
        std::pair{F::dd_mm_yyyy_space, "DD MM YYYY"}, std::pair{F::dd_mm_yyyy_period, "DD.MM.YYYY"},
        std::pair{F::yyyy_mm_dd_slash, "YYYY/MM/DD"}, std::pair{F::yyyy_mm_dd_hyphen, "YYYY-MM-DD"},
        std::pair{F::yyyy_mm_dd_space, "YYYY MM DD"}, std::pair{F::yyyy_mm_dd_period, "YYYY.MM.DD"},
        std::pair{F::yyyy_dd_mm_slash, "YYYY/DD/MM"}, std::pair{F::yyyy_dd_mm_hyphen, "YYYY-DD-MM"},
        std::pair{F::yyyy_dd_mm_space, "YYYY DD MM"}, std::pair{F::yyyy_dd_mm_period, "YYYY.DD.MM"},
    };
    // Stands in for a text that matches none of the cases.
    static constexpr DateFormat defaultCase = DateFormat::mm_dd_yyyy_slash;
};

// The date pattern of the format: "MM/DD/YYYY" becomes "MM/dd/yyyy" (the calendar year, never the week year).
inline QString dateFormat(DateFormat format) {
    // M keeps its upper case because a lower-case m means minutes in date patterns. The separators
    // pass through untouched: "DD.MM.YYYY" becomes "dd.MM.yyyy".
    QString pattern = rawValue(format);
    pattern.replace(u'D', u'd');
    pattern.replace(u'Y', u'y');
    return pattern;
}

} // namespace hv
