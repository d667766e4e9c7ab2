/*
 * Reads a typed duration into seconds by trying four rules in turn on trimmed, lower-case text;
 * the first that accepts it decides. Each rule checks the whole text against its pattern before
 * splitting it, and returns nothing to pass it on. The forms with colons, a space or both letters
 * are summed as integers with overflow checks, while plain minutes and decimal hours are
 * multiplied as doubles.
 */
#include "Models/DurationInput.h"

#include "Models/TypedInput.h"

namespace hv {

using namespace typedInput;

namespace {
// Hours, minutes and seconds in signed 64-bit integers; nothing when the total leaves that range.
std::optional<double> totalSeconds(qint64 hours, qint64 minutes, qint64 seconds) {
    qint64 total = 0;
    qint64 minuteSeconds = 0;
    // The builtins return true on overflow, and the chain stops at the first one, so total is used
    // only when every step fitted.
    if (__builtin_mul_overflow(hours, qint64(3600), &total) ||
        __builtin_mul_overflow(minutes, qint64(60), &minuteSeconds) ||
        __builtin_add_overflow(total, minuteSeconds, &total) || __builtin_add_overflow(total, seconds, &total)) {
        return std::nullopt;
    }
    return double(total);
}

QString firstPiece(const QString &text, QChar separator) {
    return splitDroppingEmpty(text, separator).value(0);
}
} // namespace

std::optional<double> parseDuration(const QString &text) {
    // Lowering the case matters: the patterns accept H and M, but the rules search for the
    // lower-case letters only.
    const QString prepared = trimmingBlanks(text).toLower();
    // The order decides ambiguous input. "90" fits both of the first two patterns and must reach
    // the minutes rule first, giving 5,400 s; the decimal rule would make it 90 hours.
    for (const auto rule : {parseDurationMinutes, parseDurationDecimalHours, parseDurationHoursMinutes,
                            parseDurationHoursMinutesSeconds}) {
        if (const auto seconds = rule(prepared)) {
            return seconds;
        }
    }
    return std::nullopt;
}

std::optional<double> parseDurationMinutes(const QString &text) {
    if (!matchesWholeText(text, QStringLiteral("^[0-9]+$|([0-9]+)([mM])"))) {
        return std::nullopt;
    }
    const QString number = text.contains(u'm') ? firstPiece(text, u'm') : text;
    // Digits that readInteger() cannot read count as zero, and the rule still accepts the text.
    return double(readInteger(number).value_or(0)) * 60.0;
}

std::optional<double> parseDurationDecimalHours(const QString &text) {
    if (!matchesWholeText(text, QStringLiteral("(([0-9]*[.,]*[0-9]{1,2})[hH]*)"))) {
        return std::nullopt;
    }
    QString number = text.contains(u'h') ? firstPiece(text, u'h') : text;
    // Either separator may be typed, but the number is read with a point: "1,5h" becomes 1.5 and
    // gives 5,400 s.
    number.replace(u',', u'.');
    return readDecimal(number).value_or(0) * 3600.0;
}

std::optional<double> parseDurationHoursMinutes(const QString &text) {
    if (!matchesWholeText(text, QStringLiteral("[0-9]*[: ][0-9]+|[0-9]{3,}|[0-9]+[hH][0-9]+[mM]"))) {
        return std::nullopt;
    }
    QString hours = QStringLiteral("0");
    QString minutes = QStringLiteral("0");
    if (text.contains(u'h')) {
        const QStringList pieces = splitDroppingEmpty(text, u'h');
        hours = pieces.value(0);
        if (pieces.size() > 1) {
            minutes = firstPiece(pieces.at(1), u'm');
        }
    } else if (text.contains(u':')) {
        const QStringList pieces = splitDroppingEmpty(text, u':');
        // Splitting drops the empty piece before a leading colon, so in ":45" the only piece is
        // the minutes; without this case it would be taken as 45 hours.
        if (text.startsWith(u':')) {
            minutes = pieces.value(0);
        } else {
            hours = pieces.value(0);
            minutes = pieces.value(1, QStringLiteral("0"));
        }
    } else if (text.contains(u' ')) {
        const QStringList pieces = splitDroppingEmpty(text, u' ');
        hours = pieces.value(0);
        minutes = pieces.value(1, QStringLiteral("0"));
    }
    // Minutes are not limited to 59: "1:90" gives 3,600 + 5,400 = 9,000 s.
    return totalSeconds(readInteger(hours).value_or(0), readInteger(minutes).value_or(0), 0);
}

std::optional<double> parseDurationHoursMinutesSeconds(const QString &text) {
    if (!matchesWholeText(text, QStringLiteral("[0-9]+:[0-9]+:[0-9]+"))) {
        return std::nullopt;
    }
    const QStringList pieces = splitDroppingEmpty(text, u':');
    if (pieces.size() != 3) {
        return std::nullopt;
    }
    const auto hours = readInteger(pieces.at(0));
    const auto minutes = readInteger(pieces.at(1));
    const auto seconds = readInteger(pieces.at(2));
    // Stricter than the other rules: one unreadable part rejects the text instead of counting as
    // zero.
    if (!hours || !minutes || !seconds) {
        return std::nullopt;
    }
    // "1:02:05" gives 3,600 + 120 + 5 = 3,725 s.
    return totalSeconds(*hours, *minutes, *seconds);
}

} // namespace hv
