#include "Models/TimeFormatInput.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/TypedInput.h"

#include <unicode/smpdtfmt.h>

#include <cstdio>
#include <limits>
#include <memory>

namespace hv {

using namespace typedInput;

namespace {
constexpr qint64 hoursPerDay = 24;

QString firstPiece(const QString &text, QChar separator) {
    return splitDroppingEmpty(text, separator).value(0);
}

QString number(qint64 value) {
    return QString::number(value);
}

QDateTime today(qint64 hours, qint64 minutes, const Calendar &calendar) {
    return formatTime(Clock::now(), number(hours), number(minutes), QStringLiteral("00"), calendar);
}

// Rule 1: an hour alone, with an optional "h" or a morning or afternoon marker.
std::optional<QDateTime> hourOnly(const QString &trimmed, const QString &lower, const Calendar &calendar) {
    qint64 hours = 0;
    if (lower.contains(u'h')) {
        hours = readInteger(firstPiece(lower, u'h')).value_or(0);
    } else if (lower.contains(u'p')) {
        hours = readInteger(firstPiece(lower, u'p')).value_or(0);
        if (hours < 12) {
            hours += 12;
        }
    } else if (lower.contains(u'a')) {
        hours = readInteger(firstPiece(lower, u'a')).value_or(0);
        if (hours > 11) {
            hours -= 12;
        }
    } else {
        hours = readInteger(trimmed).value_or(0);
    }
    if (hours >= hoursPerDay) {
        return std::nullopt;
    }
    return today(hours, 0, calendar);
}

// Rule 2: a number of minutes.
std::optional<QDateTime> minutesOnly(const QString &lower, const Calendar &calendar) {
    const auto minutes = readInteger(firstPiece(lower, u'm'));
    if (!minutes || *minutes / 60 >= hoursPerDay) {
        return std::nullopt;
    }
    return today(*minutes / 60, *minutes % 60, calendar);
}

// Rule 3: hours and minutes, with units, a separator or none, and an optional marker.
std::optional<QDateTime> hoursAndMinutes(const QString &trimmed, const QString &lower, const Calendar &calendar) {
    if (lower.contains(u'h')) {
        const QStringList pieces = splitDroppingEmpty(lower, u'h');
        const QString hourText = pieces.value(0);
        const QString minuteText = pieces.size() > 1 ? firstPiece(pieces.at(1), u'm') : QStringLiteral("0");
        const auto hours = readInteger(hourText);
        if (!hours || *hours >= hoursPerDay) {
            return std::nullopt;
        }
        // The minutes go on as typed: 9h75m is 10:15.
        return formatTime(Clock::now(), hourText, minuteText, QStringLiteral("00"), calendar);
    }

    enum class Marker { none, morning, afternoon };
    Marker marker = Marker::none;
    QString working = trimmed;
    if (lower.contains(u'a')) {
        marker = Marker::morning;
        working = firstPiece(lower, u'a');
    }
    if (lower.contains(u'p')) {
        marker = Marker::afternoon;
        working = firstPiece(lower, u'p');
    }

    QString hourText = QStringLiteral("00");
    QString minuteText = QStringLiteral("00");
    if (working.contains(u':') || working.contains(u' ')) {
        const QStringList pieces = splitDroppingEmpty(working, working.contains(u':') ? u':' : u' ');
        hourText = pieces.value(0);
        if (pieces.size() > 1) {
            minuteText = pieces.at(1);
        }
    } else {
        // Digits only: the last two are the minutes (930 is 9:30, 999 is 9:99).
        minuteText = working.right(2);
        const auto whole = readInteger(working);
        const auto minutes = readInteger(minuteText);
        if (!whole || !minutes) {
            return std::nullopt;
        }
        hourText = number((*whole - *minutes) / 100);
    }
    const auto hours = readInteger(hourText);
    const auto minutes = readInteger(minuteText);
    if (!hours || !minutes || *hours >= hoursPerDay) {
        return std::nullopt;
    }
    qint64 hour = *hours;
    if (marker == Marker::morning && hour >= 12) {
        hour -= 12;
    } else if (marker == Marker::afternoon && hour < 12) {
        hour += 12;
    }
    return today(hour, *minutes, calendar);
}

// Rule 4: hours, minutes and seconds.
std::optional<QDateTime> hoursMinutesAndSeconds(const QString &trimmed, const Calendar &calendar) {
    const QStringList pieces = splitDroppingEmpty(trimmed, u':');
    if (pieces.size() < 3) {
        return std::nullopt;
    }
    const auto hours = readInteger(pieces.at(0));
    const auto minutes = readInteger(pieces.at(1));
    const auto seconds = readInteger(pieces.at(2));
    if (!hours || !minutes || !seconds || *hours > 23) {
        return std::nullopt;
    }
    return formatTime(Clock::now(), number(*hours), number(*minutes), number(*seconds), calendar);
}
} // namespace

std::optional<QDateTime> parseTime(TimeFormat format, const QString &text, const QTimeZone &timeZone,
                                   const Calendar &calendar) {
    if (const auto date = parseWithPattern(text, dateFormat(format), timeZone)) {
        return date;
    }
    return parseWithRules(text, calendar);
}

std::optional<QDateTime> parseWithPattern(const QString &text, const QString &pattern, const QTimeZone &timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icuSupport::toUnicode(pattern), Locale::posix(), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    formatter.adoptTimeZone(icuSupport::toIcuTimeZone(timeZone).release());
    formatter.setLenient(false);
    const icu::UnicodeString input = icuSupport::toUnicode(text);
    icu::ParsePosition position(0);
    const UDate date = formatter.parse(input, position);
    // The whole text, and nothing but it, must follow the pattern.
    if (input.isEmpty() || position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return icuSupport::fromUDate(date);
}

std::optional<QDateTime> parseWithRules(const QString &text, const Calendar &calendar) {
    const QString trimmed = trimmingBlanks(text);
    const QString lower = trimmed.toLower();
    if (matchesWholeText(trimmed, QStringLiteral("^[0-9]{1,2}$|([0-9]{1,2}([hapHAP]|[apAP][mM]))"))) {
        return hourOnly(trimmed, lower, calendar);
    }
    if (matchesWholeText(trimmed, QStringLiteral("([0-9]+)[mM]"))) {
        return minutesOnly(lower, calendar);
    }
    if (matchesWholeText(trimmed, QStringLiteral("[0-9]+([apAP]{0,1}|[apAP][mM])|[0-9]+[: ][0-9]+([apAP]{0,1}|[apAP]["
                                                 "mM])|[0-9]+h[0-9]+[mM]"))) {
        return hoursAndMinutes(trimmed, lower, calendar);
    }
    if (matchesWholeText(trimmed, QStringLiteral("[0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}"))) {
        return hoursMinutesAndSeconds(trimmed, calendar);
    }
    return std::nullopt;
}

QDateTime formatTime(const QDateTime &startDate, const QString &hour, const QString &minute, const QString &seconds,
                     const Calendar &calendar) {
    const auto secondValue = readInteger(seconds);
    const auto minuteValue = readInteger(minute);
    const auto hourValue = readInteger(hour);
    if (!secondValue || !minuteValue || !hourValue) {
        const QString parameters = QStringLiteral("hours:") + hour + QStringLiteral(", minutes") + minute +
                                   QStringLiteral(", seconds") + seconds;
        Logger::log(QStringLiteral("Serous Error:\nHelperFunctions -> formatTime ->\ninput parameters are bad: ") +
                        parameters,
                    Logger::Level::error);
        std::printf("Error: HelperFunctions->formatTime->guard: \nParameters: %s\n", parameters.toUtf8().constData());
        std::fflush(stdout);
        return Clock::now();
    }
    qint64 totalMinutes = 0;
    qint64 hours = 0;
    if (__builtin_add_overflow(*minuteValue, *secondValue / 60, &totalMinutes) ||
        __builtin_add_overflow(*hourValue, totalMinutes / 60, &hours) || hours > std::numeric_limits<int>::max() ||
        hours < std::numeric_limits<int>::min()) {
        // Further than any calendar reaches: no date can be formed.
        return Clock::now();
    }

    const DateComponents start = calendar.dateComponents(startDate);
    DateComponents components;
    components.timeZone = start.timeZone;
    components.year = start.year;
    components.month = start.month;
    components.day = start.day;
    components.hour = int(hours);
    components.minute = int(totalMinutes % 60);
    components.second = int(*secondValue % 60);
    return calendar.date(components).value_or(Clock::now());
}

} // namespace hv
