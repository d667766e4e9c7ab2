#include "ExtensionsAndHelpers/Clock.h"

#include <mutex>

namespace hv {

namespace {
std::mutex mutex;
Clock::Source &source() {
    static Clock::Source current;
    return current;
}
} // namespace

QDateTime Clock::now() {
    const std::lock_guard lock(mutex);
    return source() ? source()().toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setSource(Source newSource) {
    const std::lock_guard lock(mutex);
    source() = std::move(newSource);
}

void Clock::reset() { setSource({}); }

} // namespace hv
