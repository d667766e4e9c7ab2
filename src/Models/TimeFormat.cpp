#include "Models/TimeFormat.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"

namespace hv {

QString string(TimeFormat format, const QDateTime &from, const QTimeZone &timeZone) {
    // "en_US_POSIX" writes the day periods as "AM" and "PM".
    return string(from, format == TimeFormat::hour12 ? dateFormatHourMinute12 : dateFormatHourMinute24, timeZone);
}

} // namespace hv
