/*
 * Trims, counts, cuts and measures text, and checks or splits e-mail and web addresses. Work on
 * user-perceived characters goes through QTextBoundaryFinder in grapheme mode, while white space
 * and character sets are handled as UTF-32 code points, so that a surrogate pair is not seen as
 * two halves. isWhitespaceOrNewline decides what counts as blank for the trimming functions and
 * for the first step of the e-mail check. No state is kept between calls except the compiled
 * e-mail expression.
 */
#include "ExtensionsAndHelpers/Extensions/String.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <cmath>

namespace hv {

namespace {

// The user-perceived characters of a text.
QStringList graphemes(const QString &text) {
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder gives the end of each character and then -1, so an empty text yields an empty
    // list.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start) {
            result.append(text.mid(start, end - start));
        }
        start = end;
    }
    return result;
}

qsizetype graphemeCount(const QString &text) {
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder starts at 0, so each boundary it moves to is positive until it returns -1 at the
    // end.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

bool containsWhitespaceOrNewline(const QString &text) {
    for (const char32_t c : text.toUcs4()) {
        if (isWhitespaceOrNewline(c)) {
            return true;
        }
    }
    return false;
}

QString trimmed(const QString &text) {
    const QList<uint> codePoints = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = codePoints.size();
    while (first < last && isWhitespaceOrNewline(codePoints[first])) {
        ++first;
    }
    // Stopping at first matters for a text that is all white space: the loop above has already
    // reached last, and the length below becomes 0.
    while (last > first && isWhitespaceOrNewline(codePoints[last - 1])) {
        --last;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()) + first, last - first);
}

} // namespace

bool isWhitespaceOrNewline(char32_t character) {
    // These control characters belong to the category of controls, not to the separators, so the
    // category switch below would miss them. That switch adds the plain space, the no-break space
    // and the other Unicode spaces; a zero-width space is a format character and does not count.
    switch (character) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
        return true;
    default:
        break;
    }
    switch (QChar::category(character)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

std::optional<QString> trimmedOrNil(const std::optional<QString> &text) {
    if (!text) {
        return std::nullopt;
    }
    QString result = trimmed(*text);
    return result.isEmpty() ? std::nullopt : std::optional(result);
}

std::optional<QString> nilIfBlank(const QString &text) {
    // Trimming only decides the answer: " a " comes back with both its spaces, where trimmedOrNil
    // would give "a".
    return trimmed(text).isEmpty() ? std::nullopt : std::optional(text);
}

QString initials(const QString &name) {
    // Skipping empty parts keeps doubled, leading or trailing spaces from producing empty words.
    // "ada  lovelace" gives "AL" and "ada" gives "AD".
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        const QStringList first = graphemes(words[0]);
        const QStringList second = graphemes(words[1]);
        if (!first.isEmpty() && !second.isEmpty()) {
            return (first[0] + second[0]).toUpper();
        }
    }
    if (!words.isEmpty()) {
        // mid clips to what there is, so a word of one character gives a single initial.
        return graphemes(words[0]).mid(0, 2).join(QString()).toUpper();
    }
    return QString();
}

QString character(const QString &text, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder has no random access, so it walks one boundary per character and the cost grows
    // with the offset. For offset 1 in "abc", one step sets start to 1, the next boundary is 2,
    // and the result is "b". An offset equal to the character count leaves no further boundary and
    // fails the assertion.
    for (qsizetype i = 0; i < at; ++i) {
        start = finder.toNextBoundary();
    }
    const qsizetype end = finder.toNextBoundary();
    Q_ASSERT(start >= 0 && end > start);
    return text.mid(start, end - start);
}

qsizetype characterCount(const QString &text) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (boundaries.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

QString removingCharacters(const QString &text, const QString &in) {
    const QList<uint> members = in.toUcs4();
    QList<uint> kept;
    // Matching is by code point, not by user-perceived character: removing "e" from an "e"
    // followed by a combining accent leaves the accent. The order of the kept code points does not
    // change.
    for (const uint c : text.toUcs4()) {
        if (!members.contains(c)) {
            kept.append(c);
        }
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

QString shownText(const QString &text) {
    // The size counts UTF-16 code units, not characters, so this test costs the same for a text of
    // any length.
    if (text.size() <= shownTextLimit) {
        return text;
    }
    // Whether a character ends at the limit depends on the code point after it (a mark or a modifier joins it),
    // so the finder sees that much beyond the limit and nothing more of a long text.
    const QString front = text.left(shownTextLimit + 2);
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, front);
    boundaries.setPosition(shownTextLimit);
    // If an emoji takes units 3999 and 4000, position 4000 lies between its halves, so the finder
    // steps back to 3999 and the whole emoji is left out.
    qsizetype cut = boundaries.isAtBoundary() ? shownTextLimit : boundaries.toPreviousBoundary();
    if (cut <= 0) {
        // One character longer than the limit (a letter under thousands of marks): cut between its code points.
        cut = text.at(shownTextLimit - 1).isHighSurrogate() ? shownTextLimit - 1 : shownTextLimit;
    }
    // The ellipsis comes on top of the limit, so the result can be 4001 code units long.
    return text.left(cut) + QChar(0x2026);
}

QString base64Encoded(const QString &text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

bool isValidEmail(const QString &text) {
    if (containsWhitespaceOrNewline(text)) {
        return false;
    }
    // The limit counts user-perceived characters, so a letter with combining marks takes up one of
    // the 100.
    if (text.isEmpty() || graphemeCount(text) > 100) {
        return false;
    }
    static const QRegularExpression expression(QStringLiteral(R"(^\S+@[^\s.]+(\.[^\s.]+){1,5}$)"),
                                               QRegularExpression::MultilineOption |
                                                   QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid()) {
        return false;
    }
    const QRegularExpressionMatch match = expression.match(text);
    // In multiline mode "^" and "$" also match at line breaks inside the text, so the match must
    // be shown to span all of it.
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size();
}

double textWidth(const QString &text, const QFont &font) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

double textWidth(const QString &text, const QFont &font, double step) {
    // A width of 41 with a step of 8 gives 41 / 8 = 5.125, rounded up to 6, so 48. The step is a
    // divisor and must be above zero.
    return std::ceil(textWidth(text, font) / step) * step;
}

double textWidth(const QString &text, double fontSize) {
    // Sizes in design points are device-independent pixels, so the size is the font's pixel size.
    QFont font = QGuiApplication::font();
    // QFont accepts only pixel sizes above zero, hence the floor of 1; 12.6 becomes 13. The width
    // returned below is not rounded up, unlike that of the overloads taking a font.
    font.setPixelSize(qMax(1, qRound(fontSize)));
    return QFontMetricsF(font).horizontalAdvance(text) + 2.0;
}

std::optional<URLAndQueryParameters> urlAndQueryParameters(const QString &text) {
    // Only the part before the first "?" is parsed as an address, so odd characters in the query
    // cannot make the base invalid.
    const QUrl base(text.section(u'?', 0, 0), QUrl::StrictMode);
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty()) {
        return std::nullopt;
    }
    URLAndQueryParameters result{.url = base.scheme() + QStringLiteral("://") + base.host(QUrl::FullyEncoded) +
                                        base.path(QUrl::FullyEncoded),
                                 .parameters = {}};
    const QString query = text.section(u'?', -1);
    // "a=1&b=x=y&c" gives a the value "1", b the value "y" and c the value "c". An empty query
    // still splits into one empty piece, which adds an entry with an empty name and an empty
    // value.
    for (const QString &piece : query.split(u'&')) {
        result.parameters.insert(piece.section(u'=', 0, 0), piece.section(u'=', -1));
    }
    return result;
}

} // namespace hv
