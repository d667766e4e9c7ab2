#include "Scenes/TimerBar/TimeTrackerRunningView.h"

#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"

// The bar's part of the operations on the running entry: it closes the editor and hands the typed text over;
// the store runs them and says how they ended.
namespace hv {

void TimeTrackerRunningView::observeOperations() {
    connect(&m_store, &Store::stopNeedsRequiredFields, this,
            [this](const TimeEntry &running) { openEntryPopover(running, false, false); });
    connect(&m_store, &Store::reloadRequested, this, [this] { m_reload(); });
    connect(&m_store, &Store::discarded, this, [this] { m_popover.set(std::nullopt); });
}

void TimeTrackerRunningView::onStart(TimeTrackerRunningMode mode, const std::optional<Autocomplete> &autocomplete) {
    if (isBusy()) {
        return;
    }
    m_popover.set(std::nullopt);
    m_descriptionField->writeText();
    m_store.start(mode, m_description, autocomplete);
}

void TimeTrackerRunningView::onStop(TimeTrackerRunningMode) {
    if (isBusy() || m_store.refusesStopBeforeTheStart()) {
        return;
    }
    m_popover.set(std::nullopt);
    m_store.stop();
}

void TimeTrackerRunningView::onDiscard() {
    if (isBusy()) {
        return;
    }
    m_store.discard();
}

} // namespace hv
