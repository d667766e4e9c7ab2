#include "ExtensionsAndHelpers/OfflineId.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/GeneralHelpers.h"

#include <unicode/smpdtfmt.h>

namespace hv {

QString generateOfflineId() {
    using namespace icuSupport;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"HH:mm:ss"), Locale::current(), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        formatter = icu::SimpleDateFormat(icu::UnicodeString(u"HH:mm:ss"), Locale::posix(), status);
    }
    formatter.adoptTimeZone(currentIcuTimeZone().release());
    icu::UnicodeString time;
    formatter.format(toUDate(Clock::now()), time);
    return fromUnicode(time) + u'_' + randomString(5);
}

} // namespace hv
