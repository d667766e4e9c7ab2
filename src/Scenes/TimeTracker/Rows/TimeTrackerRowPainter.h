#pragma once

#include "Models/TimeEntry.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include <QRect>
#include <QString>

class QPainter;

namespace hv {

// Draws the rows that nothing but their values and the pointer decide — a period's heading, a day's heading, and a
// group that is not expanded — the way their widgets draw them, pixel for pixel, without making those
// widgets: a list scrolled into its history would otherwise make, lay out and throw away a dozen widgets per row
// in every frame. Each draws into `rect`, the rectangle the row's widget would have, and returns false having
// drawn nothing where the widget would be laid out another way (narrower than its fixed parts, or of another
// height than `rect`): the caller then draws the widget.
namespace timeTrackerRowPainter {

bool paintPeriod(QPainter &painter, const QRect &rect, const QString &title, const QString &time,
                 bool forUnsynchronized);
bool paintDay(QPainter &painter, const QRect &rect, const QString &title, const QString &time, bool isFirst);

// What a group row shows, as TimeTrackerGroupCell is configured with it.
struct GroupRow {
    const TimeEntry &entry;
    const TimeTrackerViewItems::Group &group;
    const QString &duration;
    bool isSynchronised = true;
    TimeTrackerRowOptions options{};
    // The header's texts as TimeTrackerGroupCell makes them, once per change of the row.
    QString description{};
    QString label{};
    // Under the pointer: the hover colour, and the continue button (dimmed when the entry cannot be continued) in
    // place of the approval mark.
    bool isHovering = false;
    bool canContinue = false;
};
// A group of one entry, or a collapsed group of several.
bool paintGroup(QPainter &painter, const QRect &rect, const GroupRow &row);

} // namespace timeTrackerRowPainter

} // namespace hv
