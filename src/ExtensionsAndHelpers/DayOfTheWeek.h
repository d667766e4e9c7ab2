#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QtGlobal>

namespace hv {

// A day of the week as the service, the store and the settings write it; Monday first, as the days are listed.
enum class DayOfTheWeek { monday, tuesday, wednesday, thursday, friday, saturday, sunday };

template <> struct RawValues<DayOfTheWeek> {
    using D = DayOfTheWeek;
    static constexpr std::array cases{
        std::pair{D::monday, "MONDAY"},     std::pair{D::tuesday, "TUESDAY"}, std::pair{D::wednesday, "WEDNESDAY"},
        std::pair{D::thursday, "THURSDAY"}, std::pair{D::friday, "FRIDAY"},   std::pair{D::saturday, "SATURDAY"},
        std::pair{D::sunday, "SUNDAY"},
    };
    static constexpr DayOfTheWeek defaultCase = DayOfTheWeek::sunday;
};

// The calendar's number of the day: Sunday 1, Monday 2 ... Saturday 7.
constexpr int weekdayNumber(DayOfTheWeek day) {
    return day == DayOfTheWeek::sunday ? 1 : int(day) + 2;
}

// The day as Qt's calendars name it.
constexpr Qt::DayOfWeek qtDayOfWeek(DayOfTheWeek day) {
    return Qt::DayOfWeek(int(day) + 1);
}

} // namespace hv
