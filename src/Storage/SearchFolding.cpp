#include "Storage/SearchFolding.h"

#include "ExtensionsAndHelpers/Extensions/Icu.h"

#include <QHash>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace hv {

namespace {

icu::UnicodeString decomposedWithoutMarks(const icu::UnicodeString &text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return text;
    }
    const icu::UnicodeString decomposed = nfd->normalize(text, status);
    if (U_FAILURE(status)) {
        return text;
    }
    icu::UnicodeString result;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        const int8_t type = u_charType(c);
        if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK) {
            result.append(c);
        }
        i += U16_LENGTH(c);
    }
    return result;
}

QString folding(const QString &text) {
    icu::UnicodeString folded = decomposedWithoutMarks(icuSupport::toUnicode(text));
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    // Folding can bring back letters with a decomposition (a capital sharp s becomes "ss", but others gain marks).
    return icuSupport::fromUnicode(decomposedWithoutMarks(folded));
}

} // namespace

QString foldedForSearch(const QString &text) {
    // A reload writes the same names and descriptions again and again; each folding takes two normalizations.
    thread_local QHash<QString, QString> foldedTexts;
    constexpr qsizetype keptTexts = 4096;
    if (const auto found = foldedTexts.constFind(text); found != foldedTexts.constEnd()) {
        return *found;
    }
    if (foldedTexts.size() >= keptTexts) {
        foldedTexts.clear();
    }
    const QString result = folding(text);
    foldedTexts.insert(text, result);
    return result;
}

} // namespace hv
