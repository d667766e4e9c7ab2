#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

#include <QHash>

namespace hv {

const QTimeZone &TimeZone::utc() {
    static const QTimeZone zone = QTimeZone::utc();
    return zone;
}

QTimeZone TimeZone::current() {
    QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : utc();
}

// Thousands of entries name a handful of zones. Each QTimeZone made from a name carries data of its own and takes
// microseconds to make: the entries of one zone share one, made once per reading thread. Only zones that exist
// are kept, so names from outside that name none cost no memory however many arrive.
QTimeZone TimeZone::named(const std::optional<QString> &identifier) {
    if (!identifier) {
        return current();
    }
    thread_local QHash<QString, QTimeZone> made;
    if (const auto found = made.constFind(*identifier); found != made.constEnd()) {
        return *found;
    }
    const QTimeZone zone(identifier->toUtf8());
    if (!zone.isValid()) {
        return current();
    }
    made.insert(*identifier, zone);
    return zone;
}

bool hasSameOffset(const QTimeZone &zone, const QTimeZone &as, const QDateTime &at) {
    return zone.offsetFromUtc(at) == as.offsetFromUtc(at);
}

} // namespace hv
