#pragma once

#include "ExtensionsAndHelpers/Calendar.h"
#include "Models/TimeFormat.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace hv {

// Reads a time of day the user typed. The format's own pattern is tried first, in the zone; then the free
// forms (9, 9pm, 90m, 930, 9:30pm, 9h30m, 9:30:15), which give today's date in the calendar at that time.
// Nothing when the text is no time.
std::optional<QDateTime> parseTime(TimeFormat format, const QString &text, const QTimeZone &timeZone,
                                   const Calendar &calendar);

// The whole text read strictly in the date pattern, in "en_US_POSIX" and the zone; the day is the parser's own.
std::optional<QDateTime> parseWithPattern(const QString &text, const QString &pattern, const QTimeZone &timeZone);
// The free forms, by ordered rules; the first whose pattern fits the whole trimmed text decides.
std::optional<QDateTime> parseWithRules(const QString &text, const Calendar &calendar);

// The start date's day at the hour, minute and second texts, carrying seconds into minutes and minutes into
// hours; an hour of 24 or more after carrying lands on a later day. A text that is no number gives now.
QDateTime formatTime(const QDateTime &startDate, const QString &hour, const QString &minute,
                     const QString &seconds = QStringLiteral("00"), const Calendar &calendar = Calendar::current());

} // namespace hv
