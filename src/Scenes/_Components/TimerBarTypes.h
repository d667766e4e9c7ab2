#pragma once

#include "Models/TimeEntry.h"

#include <QMargins>

#include <functional>

namespace hv {

// The entry an editor popover opens, and how: the timer bar asks the main screen for it, and the screen opens it.
struct PopoverEntryItem {
    explicit PopoverEntryItem(TimeEntry entry, bool focusProject = false, bool isNew = false,
                              std::function<void()> onSave = {})
        : isNew(isNew), onSave(std::move(onSave)), m_entry(std::move(entry)), m_focusProject(focusProject) {}

    // Not stored yet: the editor adds it instead of editing it.
    bool isNew;
    // Run after the editor saved the entry, before the popover closes.
    std::function<void()> onSave;

    const TimeEntry &entry() const { return m_entry; }
    // The editor opens with the project field focused.
    bool focusProject() const { return m_focusProject; }
    const QString &id() const { return m_entry.id; }

private:
    TimeEntry m_entry;
    bool m_focusProject;
};

// The room around the timer bar's regular card for its shadow (10 points of blur, moved 4 points down); the sides
// take it from the main screen's margins, so that the card keeps the width the screen gives the bar.
inline constexpr QMargins timerBarShadowMargins{10, 6, 10, 14};

} // namespace hv
