#pragma once

#include "Models/Project.h"
#include "Models/TimeEntryType.h"

#include <QString>

#include <optional>

namespace hv {

// The timer bar's working mode: what its start does.
enum class TimeTrackerRunningMode {
    timer,  // starts a running entry
    break_, // starts a break entry
    manual  // opens a new entry in the editor instead of starting one
};

// The description field's placeholder in the mode, in the user's language.
QString placeholder(TimeTrackerRunningMode mode);

// What the timer bar shows: the running entry prepared for display with the bar's mode, or the idle bar with its
// mode. The mode is carried by both, so the one the user chose survives starting and stopping. A plain value;
// its owner replaces it as a whole.
class TimeTrackerRunningState {
public:
    // The running entry as the bar shows it; copies, not references to the entry.
    struct RunningItem {
        TimeEntryType type = TimeEntryType::regularEntry;
        // Trimmed; none when nothing is left.
        std::optional<QString> description = std::nullopt;
        std::optional<Project> project = std::nullopt;
        std::optional<Project::Task> task = std::nullopt;
        // Looks at the tag identifiers only.
        bool hasTags = false;
        bool isBillable = false;
        // The elapsed time as displayed.
        QString time = {};

        friend bool operator==(const RunningItem &, const RunningItem &) = default;
    };

    static TimeTrackerRunningState running(RunningItem item, TimeTrackerRunningMode mode) {
        return TimeTrackerRunningState(std::move(item), mode);
    }
    static TimeTrackerRunningState default_(TimeTrackerRunningMode mode) {
        return TimeTrackerRunningState(std::nullopt, mode);
    }

    bool isRunning() const { return m_item.has_value(); }
    // None for the idle state.
    const std::optional<RunningItem> &item() const { return m_item; }
    TimeTrackerRunningMode mode() const { return m_mode; }

private:
    TimeTrackerRunningState(std::optional<RunningItem> item, TimeTrackerRunningMode mode)
        : m_item(std::move(item)), m_mode(mode) {}

    std::optional<RunningItem> m_item;
    TimeTrackerRunningMode m_mode;
};

} // namespace hv
