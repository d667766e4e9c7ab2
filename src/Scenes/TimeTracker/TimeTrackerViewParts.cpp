#include "Scenes/TimeTracker/TimeTrackerViewParts.h"

namespace hv {

namespace {

TimeTrackerViewParts &parts() {
    static TimeTrackerViewParts installed;
    return installed;
}

} // namespace

const TimeTrackerViewParts &TimeTrackerViewParts::installed() {
    return parts();
}

void TimeTrackerViewParts::install(TimeTrackerViewParts newParts) {
    parts() = std::move(newParts);
}

} // namespace hv
