/*
 * Maps each working mode to its placeholder question, translated anew on each call.
 */
#include "Scenes/TimerBar/TimeTrackerRunningState.h"

#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

QString placeholder(TimeTrackerRunningMode mode) {
    switch (mode) {
    case TimeTrackerRunningMode::timer:
        return localized("What are you working on?");
    case TimeTrackerRunningMode::break_:
        return localized("What did you do?");
    case TimeTrackerRunningMode::manual:
        return localized("What have you worked on?");
    }
    // Reached only by a value outside the enumerators; the result is then empty.
    return {};
}

} // namespace hv
