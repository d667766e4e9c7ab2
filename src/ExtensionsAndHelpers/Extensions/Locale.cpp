/*
 * Works out ICU locales from the process environment and keeps two of them for the whole run. The
 * kept system locale is a single result of current(), so a later change of the environment shows
 * only in new calls to current().
 */
#include "ExtensionsAndHelpers/Extensions/Locale.h"

#include <QByteArray>

#include <cstdlib>

namespace hv {

namespace {
QByteArray environmentLocaleName() {
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char *value = std::getenv(variable);
        // A variable set to an empty text counts as unset, and the next one is asked.
        if (value && *value) {
            return QByteArray(value);
        }
    }
    return QByteArray();
}
} // namespace

const icu::Locale &Locale::posix() {
    static const icu::Locale locale("en_US_POSIX");
    return locale;
}

const icu::Locale &Locale::appLocale() {
    static const icu::Locale locale = current();
    return locale;
}

icu::Locale Locale::current() {
    QByteArray name = environmentLocaleName();
    // "de_AT.UTF-8@euro": the code set and the modifier say nothing about names or regions of dates.
    for (const char mark : {'.', '@'}) {
        const qsizetype at = name.indexOf(mark);
        if (at >= 0) {
            name.truncate(at);
        }
    }
    // Compared after the cut, so that "C.UTF-8", by now "C", is caught too.
    if (name.isEmpty() || name == "C" || name == "POSIX") {
        return posix();
    }
    const icu::Locale locale(name.constData());
    return locale.isBogus() ? posix() : locale;
}

icu::Locale displayLocale(const icu::Locale &kept, const icu::Locale &current) {
    const char *region = current.getCountry();
    if (!region || !*region) {
        return kept;
    }
    // Kept de_DE with current fr_CH gives "de_DE_CH": only the region comes from the current
    // locale.
    const QByteArray identifier = QByteArray(kept.getName()) + '_' + region;
    return icu::Locale(identifier.constData());
}

} // namespace hv
