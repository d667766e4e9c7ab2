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
// microseconds to make: the entries of one zone share one, made once per reading thread.
QTimeZone TimeZone::named(const std::optional<QString> &identifier) {
    if (!identifier) {
        return current();
    }
    thread_local QHash<QString, QTimeZone> made;
    auto found = made.constFind(*identifier);
    if (found == made.constEnd()) {
        found = made.insert(*identifier, QTimeZone(identifier->toUtf8()));
    }
    return found->isValid() ? *found : current();
}

bool hasSameOffset(const QTimeZone &zone, const QTimeZone &as, const QDateTime &at) {
    return zone.offsetFromUtc(at) == as.offsetFromUtc(at);
}

} // namespace hv
