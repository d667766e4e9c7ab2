/*
 * Shows a duration as text and keeps it counting while its entry is the running one. The number is
 * held in m_duration apart from its text, so a change of format redraws it without computing it
 * again. Each new input also decides again whether to observe the timer's ticks.
 */
#include "Scenes/Editor/Fields/TimeEntryDurationView.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv {

TimeEntryDurationView::TimeEntryDurationView(Input input, QWidget *parent)
    : VersionedTextField(localized("00:00:00"), QString(), parent), m_input(std::move(input)) {
    setEnabled(false);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    recompute();
    follow();
}

void TimeEntryDurationView::setInput(Input input) {
    // Compared before the move below replaces the old start.
    const bool startChanged = input.start != m_input.start;
    m_input = std::move(input);
    if (startChanged) {
        recompute();
    } else {
        showDuration();
    }
    // Runs after m_input is replaced, because isLive reads the new ids and duration.
    follow();
}

bool TimeEntryDurationView::isLive() const {
    // With no running entry the optional is empty and equals no id, so the field stays still.
    return !m_input.duration && m_input.runningEntryId == m_input.itemId;
}

double TimeEntryDurationView::currentDuration(const QDateTime &start, const std::optional<double> &duration) {
    if (duration) {
        return *duration;
    }
    // Milliseconds become fractional seconds: a start 1500 ms ago gives 1.5.
    return double(start.msecsTo(Clock::now())) / 1000.0;
}

void TimeEntryDurationView::recompute() {
    m_duration = currentDuration(m_input.start, m_input.duration);
    showDuration();
}

void TimeEntryDurationView::follow() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (isLive()) {
        center.replaceObserver(this, NotificationName::EntryCounterFiredNotification,
                               [this](const Notification &) { recompute(); });
    } else {
        center.removeObserver(this, NotificationName::EntryCounterFiredNotification);
    }
}

void TimeEntryDurationView::showDuration() {
    setText(format(m_input.durationFormat, m_duration, m_input.numberFormat));
}

} // namespace hv
