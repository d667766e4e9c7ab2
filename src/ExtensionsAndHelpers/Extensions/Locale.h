#pragma once

#include <unicode/locid.h>

namespace hv {

struct Locale {
    // "en_US_POSIX": machine-readable texts and fixed patterns, whatever the user's settings.
    static const icu::Locale &posix();
    // The system locale as it was at the first use, kept for the life of the process.
    static const icu::Locale &appLocale();
    // The system locale as it is now, from the environment (LC_ALL, else LC_TIME, else LANG); "C" and
    // "POSIX" are "en_US_POSIX".
    static icu::Locale current();
};

// The locale of dates shown to the user: the kept locale's identifier with the current region appended
// (en_US and the region US give en_US_US), or the kept locale when the current one names no region.
icu::Locale displayLocale(const icu::Locale &kept, const icu::Locale &current);

} // namespace hv
