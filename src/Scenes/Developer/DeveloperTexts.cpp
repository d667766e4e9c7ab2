/*
 * Writes dates and body sizes for the developer screens and compares texts for their search. The
 * two date functions choose an ICU style and share write(), while sizes are formatted by Qt's
 * default locale.
 */
#include "Scenes/Developer/DeveloperTexts.h"

#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QLocale>

#include <memory>
#include <unicode/datefmt.h>

namespace hv::developerTexts {

namespace {

QString write(std::unique_ptr<icu::DateFormat> formatter, const QDateTime &date) {
    // ICU may give no formatter; the date then appears in Qt's short format instead of leaving the
    // text empty.
    if (!formatter) {
        return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    }
    // The formatter takes ownership of the zone, hence release(): a pointer that kept it would
    // delete it a second time.
    formatter->adoptTimeZone(icuSupport::currentIcuTimeZone().release());
    icu::UnicodeString text;
    formatter->format(icuSupport::toUDate(date), text);
    return icuSupport::fromUnicode(text);
}

icu::Locale locale() {
    return displayLocale(Locale::appLocale(), Locale::current());
}

} // namespace

QString mediumTime(const QDateTime &date) {
    return write(
        std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale())),
        date);
}

QString shortDateTime(const QDateTime &date) {
    return write(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
                     icu::DateFormat::kShort, icu::DateFormat::kShort, locale())),
                 date);
}

QString byteCount(const std::optional<QByteArray> &bytes) {
    if (!bytes) {
        return {};
    }
    if (bytes->isEmpty()) {
        return localized("Zero bytes");
    }
    // Units step by 1000 with one decimal, so 1500 bytes read as 1.5 kB.
    return QLocale().formattedDataSize(bytes->size(), 1, QLocale::DataSizeSIFormat);
}

bool matchesSearch(const QString &text, const QString &search) {
    // Both sides are composed first, so an "é" typed as a letter plus a combining accent finds the
    // single character, while a plain "e" does not.
    return search.isEmpty() || text.normalized(QString::NormalizationForm_C)
                                   .contains(search.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

} // namespace hv::developerTexts
