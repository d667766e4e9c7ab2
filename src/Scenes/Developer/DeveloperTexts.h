#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace hv::developerTexts {

// The time of day with seconds, in the user's locale and time zone ("4:05:09 PM").
QString mediumTime(const QDateTime &date);
// A numeric date and the time without seconds, in the user's locale and time zone ("12/17/26, 4:05 PM").
QString shortDateTime(const QDateTime &date);
// A body's size in decimal file-size units, zero as a word; empty text for an absent body.
QString byteCount(const std::optional<QByteArray> &bytes);

// Whether the text holds the search text, ignoring letter case but not accents, canonically equivalent
// sequences matching each other; an empty search text matches every text.
bool matchesSearch(const QString &text, const QString &search);

} // namespace hv::developerTexts
