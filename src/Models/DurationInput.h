#pragma once

#include <QString>

#include <optional>

namespace hv {

// Reads a duration the user typed (90, 1.5, 1:30, 1h30m, 1:30:15) into seconds; nothing when the text has none
// of the accepted forms. The first rule whose pattern fits the whole trimmed, lower-cased text decides.
std::optional<double> parseDuration(const QString &text);

// The rules, in the order they are tried; each takes the prepared text.
// Digits alone, or digits and "m": minutes.
std::optional<double> parseDurationMinutes(const QString &text);
// A decimal number of hours, "." or "," as the point, optionally followed by "h".
std::optional<double> parseDurationDecimalHours(const QString &text);
// Hours and minutes: "1:30", ":30", "1 30", "1h30m".
std::optional<double> parseDurationHoursMinutes(const QString &text);
// Hours, minutes and seconds: "1:30:15".
std::optional<double> parseDurationHoursMinutesSeconds(const QString &text);

} // namespace hv
