#pragma once

#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"

namespace hv {

// The row of one entry of an expanded group: its time range, its marks, the continue button while the pointer
// is over the row (the approval mark otherwise), the duration and the more menu. It decides no permission and
// keeps no state beyond the hover: the screen hands it what to show and connects its signals.
class TimeTrackerItemCell : public TimeTrackerRowSurface {
    Q_OBJECT
public:
    struct Config {
        TimeEntry entry{};
        // Already formatted; shown as given.
        QString duration{};
        bool isSynchronised = true;
        // The last row of its group rounds its bottom corners.
        bool isLast = false;
        TimeTrackerRowOptions options{};
        TimeTrackerRowActions actions{};
    };

    explicit TimeTrackerItemCell(Config config, QWidget *parent = nullptr);

    // The row's key in the list.
    const QString &id() const { return m_config.entry.id; }
    const Config &config() const { return m_config; }
    QString timeRangeText() const { return timeTrackerTimeRange(m_config.entry, m_config.options); }
    // The running entry's tick: repaints the duration alone.
    void setDuration(const QString &duration);

    TimeTrackerRowControls *controls() const { return m_controls; }

signals:
    void actionRequested(TimeTrackerRowAction action, const TimeEntry &entry);
    // A click on the row, outside its buttons.
    void clicked(const TimeEntry &entry);

private:
    Config m_config;
    TimeTrackerRowControls *m_controls = nullptr;
};

} // namespace hv
