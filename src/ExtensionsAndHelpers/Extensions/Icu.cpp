/*
 * Converts texts, dates and zones between Qt and ICU. Texts are UTF-16 and dates milliseconds
 * since 1970 on both sides, so these need no lookup, while a zone is found by its identifier.
 * Zones made by name stay in one table shared by all threads, and callers get a copy they own.
 */
#include "ExtensionsAndHelpers/Extensions/Icu.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

#include <unicode/simpletz.h>

#include <QHash>
#include <QMutex>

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
    // Floor rounds to the earlier millisecond before 1970 too: -0.5 becomes -1, where a plain cast
    // would give 0.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date)), Qt::UTC);
}

namespace {
bool isUnknown(const icu::TimeZone &zone) {
    icu::UnicodeString id;
    return zone.getID(id) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

// ICU reads a zone's rules from its data each time one is made by name; a copy of one already made is far
// cheaper, and the store converts two dates per entry it writes.
std::unique_ptr<icu::TimeZone> createTimeZone(const QByteArray &id) {
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const icu::TimeZone>> made;
    // Held until the copy is made, because an insert on another thread could move the table's
    // entries under the iterator.
    const QMutexLocker locker(&mutex);
    auto found = made.find(id);
    if (found == made.end()) {
        found = made.insert(id, std::shared_ptr<const icu::TimeZone>(icu::TimeZone::createTimeZone(
                                    icu::UnicodeString::fromUTF8(icu::StringPiece(id.constData(), id.size())))));
    }
    return std::unique_ptr<icu::TimeZone>(*found ? (*found)->clone() : nullptr);
}
} // namespace

std::unique_ptr<icu::TimeZone> toIcuTimeZone(const QTimeZone &zone) {
    if (zone.isValid()) {
        const QByteArray id = zone.id();
        std::unique_ptr<icu::TimeZone> known = createTimeZone(id);
        // ICU answers an unrecognised identifier with its unknown zone, not with null, so the
        // result's name has to be checked too.
        if (known && !isUnknown(*known)) {
            return known;
        }
        if (zone == QTimeZone::systemTimeZone()) {
            return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
        }
        // Qt gives seconds and ICU takes milliseconds: 19800 for UTC+05:30 becomes 19800000.
        return std::make_unique<icu::SimpleTimeZone>(zone.standardTimeOffset(Clock::now()) * 1000,
                                                     icu::UnicodeString::fromUTF8(id.constData()));
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
}

std::unique_ptr<icu::TimeZone> currentIcuTimeZone() {
    return toIcuTimeZone(TimeZone::current());
}

} // namespace hv::icuSupport
