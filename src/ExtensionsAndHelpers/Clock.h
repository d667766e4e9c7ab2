#pragma once

#include <QDateTime>

#include <functional>

namespace hv {

// Every reading of the current time goes through here, so tests can set the time.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    // The current instant, in UTC.
    static QDateTime now();
    // Replaces the source of the time; nothing restores the system clock.
    static void setSource(Source source);
    static void reset();
};

} // namespace hv
