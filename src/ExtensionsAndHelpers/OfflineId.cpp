/*
 * Joins the current time to a random suffix, so that records made within the same second are still
 * very likely to get different identifiers.
 */
#include "ExtensionsAndHelpers/OfflineId.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/GeneralHelpers.h"

namespace hv {

QString generateOfflineId() {
    return string(Clock::now(), QStringLiteral("HH:mm:ss"), Locale::current(), TimeZone::current()) + u'_' +
           randomString(5);
}

} // namespace hv
