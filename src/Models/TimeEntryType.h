#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// The kind of a time entry; a kind the client does not know counts as a regular entry.
enum class TimeEntryType { regularEntry, breakEntry, timeOffEntry, holiday };

template <> struct RawValues<TimeEntryType> {
    static constexpr std::array cases{
        std::pair{TimeEntryType::regularEntry, "REGULAR"},
        std::pair{TimeEntryType::breakEntry, "BREAK"},
        std::pair{TimeEntryType::timeOffEntry, "TIME_OFF"},
        std::pair{TimeEntryType::holiday, "HOLIDAY"},
    };
    static constexpr TimeEntryType defaultCase = TimeEntryType::regularEntry;
};

} // namespace hv
