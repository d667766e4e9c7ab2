#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QFont;

namespace hv {

// White space and line breaks, as user input is cleaned of them: the Unicode separators, tab, line feed,
// vertical tab, form feed, carriage return and next line.
bool isWhitespaceOrNewline(char32_t character);

// The text without white space and line breaks at its ends; nothing when there is no text or nothing is left.
std::optional<QString> trimmedOrNil(const std::optional<QString> &text);
// The text itself, untrimmed, or nothing when it holds only white space and line breaks.
std::optional<QString> nilIfBlank(const QString &text);

// The one or two upper-case letters of an avatar: the first letters of the first two words, else the first two
// letters of the only word; words are separated by plain spaces.
QString initials(const QString &name);

// The character (as the user sees it, so with its combining marks) at an offset counted in characters. The
// offset must lie inside the text.
QString character(const QString &text, qsizetype at);
// How many characters the user sees in the text: an emoji with its modifiers is one.
qsizetype characterCount(const QString &text);
// The text without every character of `in`, each code point of which is one member of the set.
QString removingCharacters(const QString &text, const QString &in);
// The most of a text that a view lays out: more than the widest line of any screen and than the longest
// description the service accepts, yet quick to measure on every paint.
inline constexpr qsizetype shownTextLimit = 4000;
// Service or user text as far as a view shows it: the text itself within shownTextLimit code units, else its
// front up to the last whole character (an emoji with its modifiers, a letter with its marks) within the limit,
// then "…". Its cost does not grow with the text, so a view calls it once per change of its text and measures
// only what it gives: eliding or laying out a megabyte on every paint freezes the window.
QString shownText(const QString &text);
// Base64 of the text's UTF-8 bytes, padded, without line breaks.
QString base64Encoded(const QString &text);

// Whether the text looks like an e-mail address: one or more characters, "@", then two to six non-empty labels
// separated by single dots; no white space anywhere, at most 100 characters.
bool isValidEmail(const QString &text);

// The width the text takes on one line in the font, rounded up to the next whole point.
double textWidth(const QString &text, const QFont &font);
// That width rounded up to the next multiple of `step` points.
double textWidth(const QString &text, const QFont &font, double step);
// The width of a title in the application font of that size, with the two points of room a label needs
// around its text.
double textWidth(const QString &text, double fontSize);

// An address split into its base (scheme, "://", host and path; a port or user information is dropped) and the
// values of its query, as the web sign-ins read the addresses of their configuration and of their redirects.
// The query is the text after the last "?" (a text without "?" is its own query); its pieces, split at "&",
// are named by the text before their first "=" and valued by the text after their last "=" (a piece without
// "=" is both), undecoded; of equal names the last wins. Nothing when the base has no scheme or no host.
struct URLAndQueryParameters {
    QString url;
    QMap<QString, QString> parameters;
};
std::optional<URLAndQueryParameters> urlAndQueryParameters(const QString &text);

} // namespace hv
