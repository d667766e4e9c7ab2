#include "ExtensionsAndHelpers/Extensions/Icu.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

#include <unicode/simpletz.h>

#include <cmath>

namespace hv::icuSupport {

icu::UnicodeString toUnicode(const QString &text) {
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromUnicode(const icu::UnicodeString &text) {
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

UDate toUDate(const QDateTime &date) {
    return UDate(date.toMSecsSinceEpoch());
}

QDateTime fromUDate(UDate date) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date)), Qt::UTC);
}

namespace {
bool isUnknown(const icu::TimeZone &zone) {
    icu::UnicodeString id;
    return zone.getID(id) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}
} // namespace

std::unique_ptr<icu::TimeZone> toIcuTimeZone(const QTimeZone &zone) {
    if (zone.isValid()) {
        const QByteArray id = zone.id();
        std::unique_ptr<icu::TimeZone> known(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(id.constData(), id.size()))));
        if (known && !isUnknown(*known)) {
            return known;
        }
        if (zone == QTimeZone::systemTimeZone()) {
            return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
        }
        return std::make_unique<icu::SimpleTimeZone>(zone.standardTimeOffset(Clock::now()) * 1000,
                                                     icu::UnicodeString::fromUTF8(id.constData()));
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
}

std::unique_ptr<icu::TimeZone> currentIcuTimeZone() {
    return toIcuTimeZone(TimeZone::current());
}

} // namespace hv::icuSupport
