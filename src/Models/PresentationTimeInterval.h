#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/RawValue.h"

#include <QDateTime>

#include <optional>

namespace hv {

// The period over which the main screen's header adds up time; kept in the preferences by its text.
enum class PresentationTimeInterval { weekly, monthly, semiMonthly };

template <> struct RawValues<PresentationTimeInterval> {
    static constexpr std::array cases{std::pair{PresentationTimeInterval::weekly, "WEEKLY"},
                                      std::pair{PresentationTimeInterval::monthly, "MONTHLY"},
                                      std::pair{PresentationTimeInterval::semiMonthly, "SEMI_MONTHLY"}};
    static constexpr PresentationTimeInterval defaultCase = PresentationTimeInterval::weekly;
};

// Local midnight at the start of the period that holds the date, in the user's current calendar and zone; the
// week starts on weekStart. Nothing only when the calendar cannot form the date.
std::optional<QDateTime> periodStart(PresentationTimeInterval interval, const QDateTime &date, DayOfTheWeek weekStart);

} // namespace hv
