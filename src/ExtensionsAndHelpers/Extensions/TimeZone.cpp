#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

namespace hv {

const QTimeZone &TimeZone::utc() {
    static const QTimeZone zone = QTimeZone::utc();
    return zone;
}

QTimeZone TimeZone::current() {
    QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : utc();
}

bool hasSameOffset(const QTimeZone &zone, const QTimeZone &as, const QDateTime &at) {
    return zone.offsetFromUtc(at) == as.offsetFromUtc(at);
}

} // namespace hv
