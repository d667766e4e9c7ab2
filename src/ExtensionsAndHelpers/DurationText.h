#pragma once

#include <QString>

namespace hv {

// Hours as an ISO 8601 duration, the form of a task's estimate: "PT", whole hours, "H", whole minutes, "M",
// seconds with one decimal, "S"; every part is written, none carries (1.2 hours give PT1H11M60.0S). Hours that are
// not finite or beyond a 64-bit count of hours give PT0H0M0.0S.
QString durationString(double fromHours);
// Such a text read back into hours; a unit that is absent counts 0, and a text that is no duration gives 0.
double hours(const QString &fromDurationString);

} // namespace hv
