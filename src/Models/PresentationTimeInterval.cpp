#include "Models/PresentationTimeInterval.h"

#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"

namespace hv {

std::optional<QDateTime> periodStart(PresentationTimeInterval interval, const QDateTime &date, DayOfTheWeek weekStart) {
    switch (interval) {
    case PresentationTimeInterval::weekly:
        return startOfWeek(date, weekStart);
    case PresentationTimeInterval::monthly:
        return startOfMonth(date);
    case PresentationTimeInterval::semiMonthly:
        return startOfSemiMonth(date);
    }
    return std::nullopt;
}

} // namespace hv
