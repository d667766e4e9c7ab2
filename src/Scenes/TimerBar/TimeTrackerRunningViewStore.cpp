#include "Scenes/TimerBar/TimeTrackerRunningViewStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Models/DurationFormat.h"
#include "Services/RunningTimeEntryManager.h"

namespace hv {

TimeTrackerRunningViewStore::TimeTrackerRunningViewStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(provider) {}

void TimeTrackerRunningViewStore::setDisabled(bool disabled) {
    m_isDisabled = disabled;
    emit isDisabledChanged(disabled);
}

void TimeTrackerRunningViewStore::setState(TimeTrackerRunningState state) {
    m_state = std::move(state);
    emit stateChanged();
}

QString TimeTrackerRunningViewStore::elapsedTime(double seconds, const DataProvider &provider) {
    return format(DurationFormat::full, seconds, provider.numberFormat());
}

void TimeTrackerRunningViewStore::refreshState() {
    if (const auto &updateMenus = m_provider.services().updateTimerMenuItems) {
        updateMenus();
    }
    const std::optional<TimeEntry> &entry = runningTimeEntryManager(m_provider).entry();
    if (!entry) {
        setState(TimeTrackerRunningState::default_(mode()));
        return;
    }
    TimeTrackerRunningState::RunningItem item{
        .type = entry->type,
        .description = trimmedOrNil(entry->description),
        .project = entry->project,
        .task = entry->task,
        .hasTags = !entry->tagIds.isEmpty(),
        .isBillable = entry->billable,
        .time = elapsedTime(double(entry->start.msecsTo(Clock::now())) / 1000.0, m_provider),
    };
    setState(TimeTrackerRunningState::running(std::move(item), mode()));
}

} // namespace hv
