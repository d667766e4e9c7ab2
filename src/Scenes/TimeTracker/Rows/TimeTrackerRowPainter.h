#pragma once

#include "Models/TimeEntry.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include <QRect>
#include <QString>

class QPainter;

namespace hv {

// Draws the rows that nothing but their values and the pointer decide — a period's heading, a day's heading, a
// group's header and an expanded group's entry — the way their widgets draw them, pixel for pixel, without making
// those widgets: a list scrolled into its history would otherwise make, lay out and render a dozen widgets per row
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
    // A group of several listing its entries under the header: the header's top corners alone are rounded, and
    // the outline is the group's (paintGroupOutline).
    bool isExpanded = false;
};
// A group of one entry, a collapsed group of several, or the header of an expanded one.
bool paintGroup(QPainter &painter, const QRect &rect, const GroupRow &row);

// What an entry row of an expanded group shows, as TimeTrackerItemCell is configured with it.
struct EntryRow {
    const TimeEntry &entry;
    const QString &duration;
    bool isSynchronised = true;
    // The group's last row rounds its bottom corners.
    bool isLast = false;
    TimeTrackerRowOptions options{};
    // Under the pointer: the hover colour, and the continue button in place of the approval mark.
    bool isHovering = false;
    bool canContinue = false;
};
bool paintEntry(QPainter &painter, const QRect &rect, const EntryRow &row);

// The outline an expanded group draws over its header and entry rows, `group` being the whole group's rectangle
// in the painter's coordinates: around the group, and a line along the top edge of each entry row, at `entryTops`
// from the group's top. A row's picture is the part of it over the row.
void paintGroupOutline(QPainter &painter, const QRect &group, const QList<int> &entryTops);

} // namespace timeTrackerRowPainter

} // namespace hv
