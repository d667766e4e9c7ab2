#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

// The crossings between Qt's types and ICU's, for the code that formats and computes with ICU.
namespace hv::icuSupport {

icu::UnicodeString toUnicode(const QString &text);
QString fromUnicode(const icu::UnicodeString &text);

UDate toUDate(const QDateTime &date);
// A UTC date time, to the millisecond.
QDateTime fromUDate(UDate date);

// ICU's zone for a Qt zone, by identifier. A zone ICU does not know by name keeps its offset; the system zone
// given by a rule text in TZ is left to ICU's own reading of the host's zone.
std::unique_ptr<icu::TimeZone> toIcuTimeZone(const QTimeZone &zone);
// The zone of TimeZone::current(), for ICU.
std::unique_ptr<icu::TimeZone> currentIcuTimeZone();

} // namespace hv::icuSupport
