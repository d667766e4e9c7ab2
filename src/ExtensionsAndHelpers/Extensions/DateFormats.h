#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class Locale;
class SimpleDateFormat;
class TimeZone;
U_NAMESPACE_END

// Dates to text and text to dates by fixed patterns. Patterns are Unicode (LDML) date patterns, written by ICU,
// never Qt's format letters. The functions read the current zone and locale at each call and keep their
// formatters, one per pattern and locale on each thread; dates are instants (UTC QDateTime).
namespace hv {

// Dates sent to the service.
inline const QString dateFormatISO8601UTC = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'");
// Date texts of the service: first try, then the second try without milliseconds.
inline const QString dateFormatISO8601Milliseconds = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
inline const QString dateFormatISO8601Seconds = QStringLiteral("yyyy-MM-dd'T'HH:mm:ssZ");
// Day keys.
inline const QString dateFormatYearMonthDay = QStringLiteral("yyyy-MM-dd");
inline const QString dateFormatWeekdayDayMonth = QStringLiteral("EEE, dd MMM");
inline const QString dateFormatDayMonth = QStringLiteral("MMM dd");
inline const QString dateFormatYear = QStringLiteral("yyyy");
inline const QString dateFormatMonthName = QStringLiteral("MMMM");
inline const QString dateFormatMonthNameYear = QStringLiteral("MMMM yyyy");
inline const QString dateFormatHourMinute24 = QStringLiteral("HH:mm");
inline const QString dateFormatHourMinute12 = QStringLiteral("h:mm a");

// One pattern in one locale and zone, for writing many dates: making a formatter costs far more than writing
// with it. Used on one thread at a time.
class DateFormatter {
public:
    DateFormatter(const QString &format, const icu::Locale &locale, std::unique_ptr<icu::TimeZone> timeZone);
    ~DateFormatter();
    DateFormatter(DateFormatter &&) noexcept;
    DateFormatter &operator=(DateFormatter &&) noexcept;

    QString string(const QDateTime &date) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> m_formatter;
};

// The date as the service reads it: dateFormatISO8601UTC in UTC, "en_US_POSIX".
QString iso8601String(const QDateTime &date);
// The pattern in "en_US_POSIX", in the given zone or in the current one.
QString string(const QDateTime &date, const QString &format, const QTimeZone &timeZone);
QString string(const QDateTime &date, const QString &format);
// The pattern in the given locale and zone.
QString string(const QDateTime &date, const QString &format, const icu::Locale &locale, const QTimeZone &timeZone);
// The pattern in the display locale (displayLocale of the kept and the current locale), in the current zone
// or in UTC.
QString localizedString(const QDateTime &date, const QString &format);
QString localizedUTCString(const QDateTime &date, const QString &format);

// A date text of the service, read in UTC and "en_US_POSIX" with the pattern, then with
// dateFormatISO8601Seconds. Only the ASCII shapes of ISO 8601 that the service writes are read at all. A text that
// reads with neither is the current moment: a missing or unreadable date of a record becomes the moment it was
// read, never an error.
QDateTime dateFromString(const QString &string, const QString &format = dateFormatISO8601Milliseconds);

// A date text in fromFormat (kept locale, UTC) written again in toFormat (localizedUTCString); "" when it does
// not read. Working in UTC keeps a calendar day's number whatever the current zone.
QString localizedDate(const QString &string, const QString &fromFormat, const QString &toFormat);

// An ISO 8601 duration such as PT1H30M or PT45.5S, in seconds; units that are absent count 0.
double iso8601DurationInSeconds(const QString &duration);

} // namespace hv
