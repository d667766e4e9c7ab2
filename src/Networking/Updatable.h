#pragma once

#include <concepts>
#include <utility>

namespace hv {

// Copy-and-update of value records: the record called on is never changed, the copy carries the change.
//
//   const TimeEntry moved = updating(entry, [&](TimeEntry &e) { e.timeZone = zone; });
//   const TimeEntry named = updating(entry, &TimeEntry::description, QString("Review"));

template <std::copyable Record, std::invocable<Record &> Change>
Record updating(const Record &record, Change &&change) {
    Record copy = record;
    std::forward<Change>(change)(copy);
    return copy;
}

template <std::copyable Record, typename Field, typename Value>
requires std::assignable_from<Field &, Value &&> Record updating(const Record &record, Field Record::*field,
                                                                 Value &&value) {
    Record copy = record;
    copy.*field = std::forward<Value>(value);
    return copy;
}

} // namespace hv
