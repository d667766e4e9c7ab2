#include "ExtensionsAndHelpers/Extensions/DateFormats.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/GeneralHelpers.h"

#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace hv {

using namespace icuSupport;

namespace {

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const QString &format, const icu::Locale &locale,
                                                     std::unique_ptr<icu::TimeZone> zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(toUnicode(format), locale, status);
    if (U_FAILURE(status)) {
        // Only a pattern ICU cannot take at all gets here; the fixed patterns never do.
        status = U_ZERO_ERROR;
        formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
    }
    formatter->adoptTimeZone(zone.release());
    // Strict reading: a text that does not follow the pattern does not read.
    formatter->setLenient(false);
    return formatter;
}

// Making a formatter costs far more than writing with it, and lists write their dates by the hundred: the
// formatters of each pattern and locale are kept, per thread, and given the zone of each call, so a change of
// the zone or the locale is followed at the next call. Only a few patterns and locales are ever in use; a
// caller that wrote with many would start the set afresh.
const icu::SimpleDateFormat &keptFormatter(const QString &pattern, const icu::Locale &locale,
                                           std::unique_ptr<icu::TimeZone> zone) {
    constexpr size_t maximumKept = 64;
    thread_local std::map<std::pair<QString, std::string>, std::unique_ptr<icu::SimpleDateFormat>> kept;
    std::pair<QString, std::string> key{pattern, std::string(locale.getName())};
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (kept.size() >= maximumKept) {
            kept.clear();
        }
        found = kept.emplace(std::move(key), makeFormatter(pattern, locale, std::move(zone))).first;
    } else {
        found->second->adoptTimeZone(zone.release());
    }
    return *found->second;
}

QString write(const QDateTime &date, const QString &pattern, const icu::Locale &locale,
              std::unique_ptr<icu::TimeZone> zone) {
    icu::UnicodeString text;
    keptFormatter(pattern, locale, std::move(zone)).format(toUDate(date), text);
    return fromUnicode(text);
}

// ICU's reading of a second's fraction scales the digits by a power of ten that overflows from some thirty
// digits on (the process dies of SIGFPE), and ICU takes the digits of every script, those outside the basic plane
// too, so a text from outside reaches it only within the bounds of a real date: no longer than any pattern writes,
// no run of more digits than nanoseconds take, counted by code point, no control characters.
bool withinDateBounds(const QString &string) {
    constexpr qsizetype maximumLength = 64;
    constexpr qsizetype maximumDigits = 9;
    if (string.size() > maximumLength) {
        return false;
    }
    qsizetype digits = 0;
    for (const char32_t c : string.toUcs4()) {
        digits = u_isdigit(UChar32(c)) ? digits + 1 : 0;
        if (digits > maximumDigits || u_charType(UChar32(c)) == U_CONTROL_CHAR) {
            return false;
        }
    }
    return true;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The shapes of the service's dates, in ASCII only: "2024-03-05", or "2024-03-05T12:07:09" with a fraction of one
// to nine digits and "Z" or an offset ("+01", "+0100", "-05:00"). Whether the text also follows the caller's
// pattern is ICU's to say; anything else never reaches it.
bool hasServiceDateShape(QStringView text) {
    qsizetype at = 0;
    const auto digits = [&](qsizetype count) {
        for (const qsizetype end = at + count; at < end; ++at) {
            if (at >= text.size() || !isAsciiDigit(text[at])) {
                return false;
            }
        }
        return true;
    };
    const auto literal = [&](char16_t c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    };
    const auto ended = [&] { return at == text.size(); };
    if (!(digits(4) && literal(u'-') && digits(2) && literal(u'-') && digits(2))) {
        return false;
    }
    if (ended()) {
        return true;
    }
    if (!(literal(u'T') && digits(2) && literal(u':') && digits(2) && literal(u':') && digits(2))) {
        return false;
    }
    if (literal(u'.')) {
        constexpr qsizetype maximumFraction = 9;
        const qsizetype start = at;
        while (at < text.size() && isAsciiDigit(text[at])) {
            ++at;
        }
        if (at == start || at - start > maximumFraction) {
            return false;
        }
    }
    if (ended() || (literal(u'Z') && ended())) {
        return true;
    }
    if (!(literal(u'+') || literal(u'-')) || !digits(2)) {
        return false;
    }
    if (ended()) {
        return true;
    }
    literal(u':');
    return digits(2) && ended();
}

// The whole text must follow the pattern; a date followed by anything else is not read.
std::optional<QDateTime> parse(const icu::SimpleDateFormat &formatter, const QString &string) {
    if (!withinDateBounds(string)) {
        return std::nullopt;
    }
    const icu::UnicodeString text = toUnicode(string);
    icu::ParsePosition position(0);
    const UDate date = formatter.parse(text, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length() || text.isEmpty()) {
        return std::nullopt;
    }
    return fromUDate(date);
}

std::unique_ptr<icu::TimeZone> utcZone() {
    return toIcuTimeZone(QTimeZone::utc());
}

} // namespace

DateFormatter::DateFormatter(const QString &format, const icu::Locale &locale, std::unique_ptr<icu::TimeZone> timeZone)
    : m_formatter(makeFormatter(format, locale, std::move(timeZone))) {}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter &&) noexcept = default;
DateFormatter &DateFormatter::operator=(DateFormatter &&) noexcept = default;

QString DateFormatter::string(const QDateTime &date) const {
    icu::UnicodeString text;
    m_formatter->format(toUDate(date), text);
    return fromUnicode(text);
}

QString iso8601String(const QDateTime &date) {
    return write(date, dateFormatISO8601UTC, Locale::posix(), utcZone());
}

QString string(const QDateTime &date, const QString &format, const QTimeZone &timeZone) {
    return write(date, format, Locale::posix(), toIcuTimeZone(timeZone));
}

QString string(const QDateTime &date, const QString &format) {
    return write(date, format, Locale::posix(), currentIcuTimeZone());
}

QString string(const QDateTime &date, const QString &format, const icu::Locale &locale, const QTimeZone &timeZone) {
    return write(date, format, locale, toIcuTimeZone(timeZone));
}

QString localizedString(const QDateTime &date, const QString &format) {
    return write(date, format, displayLocale(Locale::appLocale(), Locale::current()), currentIcuTimeZone());
}

QString localizedUTCString(const QDateTime &date, const QString &format) {
    return write(date, format, displayLocale(Locale::appLocale(), Locale::current()), utcZone());
}

QDateTime dateFromString(const QString &string, const QString &format) {
    if (!hasServiceDateShape(string)) {
        return Clock::now();
    }
    for (const QString &pattern : {format, dateFormatISO8601Seconds}) {
        if (const auto date = parse(keptFormatter(pattern, Locale::posix(), utcZone()), string)) {
            return *date;
        }
    }
    return Clock::now();
}

QString localizedDate(const QString &string, const QString &fromFormat, const QString &toFormat) {
    const auto date = parse(keptFormatter(fromFormat, Locale::appLocale(), utcZone()), string);
    return date ? localizedUTCString(*date, toFormat) : QString();
}

double iso8601DurationInSeconds(const QString &duration) {
    const auto [hours, afterHours] = takeNumber(duration.mid(2), u'H');
    const auto [minutes, afterMinutes] = takeNumber(afterHours, u'M');
    const auto seconds = takeNumber(afterMinutes, u'S').first;
    // Finite parts can still add up beyond any double: no amount, as for a text that does not read.
    const double total = hours * 3600 + minutes * 60 + seconds;
    return std::isfinite(total) ? total : 0;
}

} // namespace hv
