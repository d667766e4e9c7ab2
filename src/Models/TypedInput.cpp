#include "Models/TypedInput.h"

#include "ExtensionsAndHelpers/Extensions/Icu.h"

#include <unicode/regex.h>

#include <limits>
#include <memory>

namespace hv::typedInput {

namespace {
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

QString trimmingBlanks(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool matchesWholeText(const QString &text, const QString &pattern) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexPattern> expression(
        icu::RegexPattern::compile(icuSupport::toUnicode(pattern), 0, status));
    if (U_FAILURE(status)) {
        return false;
    }
    // The matcher reads the input in place, so the input must outlive it.
    const icu::UnicodeString input = icuSupport::toUnicode(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(expression->matcher(input, status));
    if (U_FAILURE(status)) {
        return false;
    }
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

QStringList splitDroppingEmpty(const QString &text, QChar separator) {
    return text.split(separator, Qt::SkipEmptyParts);
}

std::optional<qint64> readInteger(const QString &text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, qint64(c - u'0'), &value)) {
            return std::nullopt;
        }
    }
    if (negative) {
        return value;
    }
    if (value == std::numeric_limits<qint64>::min()) {
        return std::nullopt;
    }
    return -value;
}

std::optional<double> readDecimal(const QString &text) {
    qsizetype digits = 0;
    qsizetype points = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    bool ok = false;
    // QString reads numbers in the C locale, whatever the user's settings.
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace hv::typedInput
