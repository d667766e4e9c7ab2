/*
 * Paints the list's rows straight from their values, with no widget. Each row function first
 * measures its texts and works out every position, then returns false before it touches the
 * painter if the width leaves its stretching text less than nothing or the height is not the sum
 * of its parts; the delegate then draws that row with its widget. Groups and entries share their
 * trailing controls: controlsOf() measures and places them, paintControls() draws them, and
 * paintContinue() comes last because its button overlaps its surroundings. For an expanded group
 * the delegate calls paintGroupOutline() after the row itself, since no single row owns that
 * outline.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerRowPainter.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerCellButtons.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/CustomRoundedRectangle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>

#include <algorithm>

// The geometry below is what the rows' box layouts give their parts: a part of fixed size keeps it, the one part
// that stretches takes what is left, a spacing lies only between parts that are shown, and a part lower than its
// line is centred in it (rounded down).
namespace hv::timeTrackerRowPainter {

namespace {

// One line of a row's text, as TimeTrackerRowText draws it.
void paintText(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &color) {
    // The font and pen set here must not leak into the caller's later drawing, so the state is
    // saved around them.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    painter.restore();
}

// An image in a square label, as QLabel draws its pixmap.
void paintLabelImage(QPainter &painter, const QRect &rect, const QPixmap &pixmap) {
    painter.save();
    // A symbol smaller than the square keeps its size and is centred, such as one of 12 in a
    // square of 16.
    QApplication::style()->drawItemPixmap(&painter, rect, Qt::AlignCenter, pixmap);
    painter.restore();
}

// The width TimeTrackerRowText asks for.
int textWidth(const QFontMetrics &metrics, const QString &text) {
    // The result serves both as the room reserved in the layout and as the width given to
    // elidedText(), so a time or duration drawn in it is not shortened.
    return metrics.horizontalAdvance(text) + 1;
}

int centred(int line, int height) {
    // Callers take the line as a maximum that includes the part's height, so the difference is
    // never negative. A part of 16 in a line of 19 starts at 1, leaving 1 above and 2 below.
    return (line - height) / 2;
}

qreal ratioOf(const QPainter &painter) {
    // A painter that is not active has no device; its symbols are then made at ratio 1.
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

// The title is the part that stretches: the time is anchored at the right inset and the title gets
// what remains. The symbol takes part in the line's height and the title's left only for
// unsynchronized entries, which is why that flag is in the shape key the delegate caches heights
// by.
bool paintPeriod(QPainter &painter, const QRect &rect, const QString &title, const QString &time,
                 bool forUnsynchronized) {
    constexpr int inset = TimeTrackerPeriodCell::sideInset;
    constexpr int symbolSide = 16;
    const QFont font = controlTheme::systemFont(14, QFont::DemiBold);
    const QFontMetrics metrics(font);
    const int line = std::max(metrics.height(), forUnsynchronized ? symbolSide : 0);
    const int timeWidth = textWidth(metrics, time);
    const int titleLeft = inset + (forUnsynchronized ? symbolSide + 8 : 0);
    const int timeLeft = rect.width() - inset - timeWidth;
    // The spacing before the time, and the fixed space the heading adds to it.
    const int titleWidth = timeLeft - 8 - 8 - titleLeft;
    // A title width of 0 still passes; only a negative one is refused. The height compared here
    // was measured on a real widget, so a mismatch means these sums no longer agree with the
    // widget's layout, and the row is left to the widget.
    if (titleWidth < 0 || rect.height() != 6 + line + 6) {
        return false;
    }
    const QPalette palette = controlTheme::palette();
    painter.save();
    painter.translate(rect.topLeft());
    // After the translation all positions count from the row's own top left corner.
    const QRect own(QPoint(), rect.size());
    painter.fillRect(own, timeTrackerColors::background().resolved(palette));
    paintSeparatorAbove(painter, own.height(), own.width(), timeTrackerColors::cellBorder().resolved(palette));
    if (forUnsynchronized) {
        paintLabelImage(painter, QRect(inset, 6 + centred(line, symbolSide), symbolSide, symbolSide),
                        controlTheme::symbol(QStringLiteral("exclamationmark.arrow.triangle.2.circlepath"),
                                             timeTrackerColors::entryUnsynchronized().resolved(palette), 12,
                                             ratioOf(painter)));
    }
    const int textTop = 6 + centred(line, metrics.height());
    const QColor color = viewColors::secondaryLabel(palette);
    paintText(painter, QRect(titleLeft, textTop, titleWidth, metrics.height()), title, font, color);
    paintText(painter, QRect(timeLeft, textTop, timeWidth, metrics.height()), time, font, color);
    painter.restore();
    return true;
}

// For a row 300 wide and a time 50 wide, the time starts at 250, the title at 16 + 4 = 20, and the
// title gets 250 - 4 - 20 = 226. With a line of 17, a day that is not the first must be 8 + 17 + 4
// = 29 high.
bool paintDay(QPainter &painter, const QRect &rect, const QString &title, const QString &time, bool isFirst) {
    constexpr int symbolSide = 16;
    const QFont font = controlTheme::systemFont(14);
    const QFontMetrics metrics(font);
    // The first day has less space above it, so its height differs; the delegate keeps a separate
    // cached height for it.
    const int top = isFirst ? 4 : 8;
    const int line = std::max(symbolSide, metrics.height());
    const int timeWidth = textWidth(metrics, time);
    const int titleLeft = symbolSide + 4;
    const int timeLeft = rect.width() - timeWidth;
    const int titleWidth = timeLeft - 4 - titleLeft;
    if (titleWidth < 0 || rect.height() != top + line + 4) {
        return false;
    }
    const QPalette palette = controlTheme::palette();
    const QColor color = viewColors::secondaryLabel(palette);
    painter.save();
    painter.translate(rect.topLeft());
    paintLabelImage(painter, QRect(0, top + centred(line, symbolSide), symbolSide, symbolSide),
                    controlTheme::symbol(QStringLiteral("calendar"), color, 12, ratioOf(painter)));
    const int textTop = top + centred(line, metrics.height());
    paintText(painter, QRect(titleLeft, textTop, titleWidth, metrics.height()), title, font, color);
    paintText(painter, QRect(timeLeft, textTop, timeWidth, metrics.height()), time, font, color);
    painter.restore();
    return true;
}

namespace {

constexpr int markSide = 16;
constexpr int margin = 12;

// The trailing controls of a row as TimeTrackerRowControls lays them out: the marks, the approval mark or, under
// the pointer, the continue button's slot, then the duration and the more button. Positions from its left.
struct Controls {
    QList<TimeTrackerRowMark> marks;
    bool approval = false;
    bool hovering = false;
    QString duration;
    QFont durationFont = controlTheme::systemFont(15);
    int durationWidth = 0;
    // Left edges count from the left of the controls. A part that is not shown has 0 here, the
    // same as a part standing first, so whether it is drawn is decided by the marks, approval and
    // hovering, never by its position.
    int marksLeft = 0;
    int approvalLeft = 0;
    int continueLeft = 0;
    int trailingLeft = 0;
    int width = 0;
    int height = 0;
};

Controls controlsOf(const TimeEntry &entry, const QString &duration, bool isSynchronised,
                    const TimeTrackerRowOptions &options, bool hovering) {
    Controls made;
    made.marks = timeTrackerRowMarks(entry, options.isBillableEnabled, options.isLockableEnabled, isSynchronised);
    // The approval mark gives way to the continue button's slot, so the two are never placed
    // together.
    made.approval = entry.hasApprovalRequest() && !hovering;
    made.hovering = hovering;
    made.duration = duration;
    const QFontMetrics durationMetrics(made.durationFont);
    made.durationWidth = textWidth(durationMetrics, duration);
    // The more button and the continue button's frame count even when the pointer is elsewhere.
    // The height therefore stays the same when hover changes, as the delegate's cached heights,
    // which know nothing of hover, require.
    made.height = std::max({markSide, durationMetrics.height(), TimeTrackerCellMoreButton::side,
                            int(TimeTrackerCellContinueButton::frameHeight)});
    // Appends a part at the right end and returns its left edge, with 8 before every part but the
    // first. The order of the calls below is the order on screen. Two marks take 2 * 16 + 2 = 34
    // from 0, an approval mark then starts at 42, and the duration at 42 + 16 + 8 = 66; without
    // marks these would be 0 and 24.
    const auto place = [&made](int partWidth) {
        made.width += made.width > 0 ? 8 : 0;
        const int left = made.width;
        made.width += partWidth;
        return left;
    };
    const int marks = int(made.marks.size());
    made.marksLeft = marks == 0 ? 0 : place(marks * markSide + (marks - 1) * 2);
    made.approvalLeft = made.approval ? place(markSide) : 0;
    made.continueLeft = hovering ? place(TimeTrackerCellContinueButton::imageSide) : 0;
    made.trailingLeft = place(made.durationWidth + 4 + TimeTrackerCellMoreButton::side);
    return made;
}

// All of the controls at `at` but the continue button, which stands over the rest of the row.
void paintControls(QPainter &painter, const Controls &controls, QPoint at) {
    const QPalette palette = controlTheme::palette();
    const qreal ratio = ratioOf(painter);
    const int markTop = at.y() + centred(controls.height, markSide);
    const QColor tertiary = viewColors::tertiaryLabel(palette);
    for (qsizetype i = 0; i < controls.marks.size(); ++i) {
        const TimeTrackerRowMark &mark = controls.marks.at(i);
        const QColor tint = mark.unsynchronized ? timeTrackerColors::entryUnsynchronized().resolved(palette) : tertiary;
        paintLabelImage(painter,
                        QRect(at.x() + controls.marksLeft + int(i) * (markSide + 2), markTop, markSide, markSide),
                        controlTheme::symbol(mark.image, tint, markSide, ratio));
    }
    if (controls.approval) {
        paintLabelImage(painter, QRect(at.x() + controls.approvalLeft, markTop, markSide, markSide),
                        controlTheme::symbol(QStringLiteral("entry-approved"),
                                             timeTrackerColors::entryApproved().resolved(palette), 14, ratio));
    }
    // The duration must be drawn in the font it was measured with, which is why the font travels
    // with the controls.
    const int durationHeight = QFontMetrics(controls.durationFont).height();
    paintText(painter,
              QRect(at.x() + controls.trailingLeft, at.y() + centred(controls.height, durationHeight),
                    controls.durationWidth, durationHeight),
              controls.duration, controls.durationFont, viewColors::label(palette));
    constexpr int moreSide = TimeTrackerCellMoreButton::side;
    painter.drawPixmap(
        QRect(at.x() + controls.trailingLeft + controls.durationWidth + 4, at.y() + centred(controls.height, moreSide),
              moreSide, moreSide),
        controlTheme::symbol(QStringLiteral("entry-more"), viewColors::secondaryLabel(palette), moreSide, ratio));
}

// The continue button of controls under the pointer, centred on its slot and standing out of the line above and
// below; dimmed when the entry cannot be continued.
void paintContinue(QPainter &painter, const Controls &controls, QPoint at, bool canContinue) {
    if (!controls.hovering) {
        return;
    }
    constexpr int slotWidth = TimeTrackerCellContinueButton::imageSide;
    constexpr int frameHeight = TimeTrackerCellContinueButton::frameHeight;
    // (size - 1) / 2 is how QRect counts its own integer centre, so moveCenter() below puts the
    // button exactly on its slot: for a slot 20 wide at 0 the centre is 9, and a button 20 wide
    // moved there starts at 0 again.
    const QPoint centre(at.x() + controls.continueLeft + (slotWidth - 1) / 2,
                        at.y() + centred(controls.height, frameHeight) + (frameHeight - 1) / 2);
    QRect button(QPoint(), QSize(slotWidth, TimeTrackerCellContinueButton::imageSide));
    button.moveCenter(centre);
    // Read once: the artwork does not change with the theme.
    static const QIcon *const artwork = new QIcon(namedImage(QStringLiteral("time-tracker-timer")));
    // The opacity would otherwise stay on the painter and dim what is drawn next.
    painter.save();
    if (!canContinue) {
        painter.setOpacity(0.4);
    }
    artwork->paint(&painter, button);
    painter.restore();
}

// A row's rounded background, its named corners rounded, as TimeTrackerRowSurface fills it.
void paintSurface(QPainter &painter, const QRectF &rect, CustomRoundedRectangle::CornerOptions corners, bool hovering) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(CustomRoundedRectangle{4, corners}.path(rect),
                     (hovering ? timeTrackerColors::cellBackgroundHover() : timeTrackerColors::cellBackground())
                         .resolved(controlTheme::palette()));
    painter.restore();
}

} // namespace

// Draws one of three forms: a single entry, a collapsed group with cards showing beneath it, or
// the header of an expanded group, whose entries are rows of their own. The description stretches
// in the first line and the project label in the second.
bool paintGroup(QPainter &painter, const QRect &rect, const GroupRow &row) {
    using Corner = CustomRoundedRectangle::Corner;
    const bool several = row.group.hasMultipleEntries();
    // The expanded flag alone is not enough: a group of one entry is drawn as a single row
    // whatever the flag says, matching the delegate's isExpandedGroup().
    const bool expanded = several && row.isExpanded;
    const QFont descriptionFont = controlTheme::systemFont(14);
    const QFont smallFont = controlTheme::systemFont(12);
    const QFontMetrics descriptionMetrics(descriptionFont);
    const QFontMetrics smallMetrics(smallFont);
    const int width = rect.width();

    const Controls controls = controlsOf(row.entry, row.duration, row.isSynchronised, row.options, row.isHovering);
    const int firstLine = std::max(descriptionMetrics.height(), controls.height);
    constexpr int gap = TimeTrackerGroupHeader::descriptionSpacing;
    // Hovering can change the width of the controls, so the description may be shortened at
    // another place while the pointer is over the row.
    const int descriptionWidth = width - 2 * margin - controls.width - gap;

    // The second line: the count of a group of several, the project's dot, the project label and the time range.
    const QString count =
        several ? stringWithFormat(localized("%lld"), {QString::number(row.group.entries.size())}) : QString();
    // The count gets 6 at each side and 4 above and below. This can make the second line higher,
    // so a group of several may differ in height from a single entry.
    const QSize badge =
        several ? QSize(smallMetrics.horizontalAdvance(count) + 12, smallMetrics.height() + 8) : QSize(0, 0);
    const QString timeRange = TimeTrackerGroupCell::timeRangeText(row.entry, row.group, row.options);
    const int timeRangeWidth = textWidth(smallMetrics, timeRange);
    const int secondLine = std::max({badge.height(), 8, smallMetrics.height()});
    const int secondWidth = width - 2 * margin;
    const int dotLeft = several ? badge.width() + 6 : 0;
    const int labelLeft = dotLeft + 8 + 6;
    const int timeRangeLeft = secondWidth - timeRangeWidth;
    // In a row 400 wide the second line has 376. With a badge of 20 the dot starts at 26 and the
    // label at 40; a time range of 90 starts at 286, which leaves the label 286 - 6 - 40 = 240.
    const int labelWidth = timeRangeLeft - 6 - labelLeft;

    const int headerHeight = margin + firstLine + 4 + secondLine + margin;
    const bool collapsed = several && !expanded;
    // Only a collapsed group is higher than its header, by the room in which the cards show.
    const int extension = collapsed ? TimeTrackerGroupCell::collapsedExtension : 0;
    if (descriptionWidth < 0 || labelWidth < 0 || rect.height() != headerHeight + extension) {
        return false;
    }

    const QPalette palette = controlTheme::palette();
    const qreal ratio = ratioOf(painter);
    const QColor border = timeTrackerColors::cellBorder().resolved(palette);
    painter.save();
    painter.translate(rect.topLeft());
    if (collapsed) {
        // The two cards stacked under the header, drawn before it.
        const int bottom = rect.height();
        const auto card = [&](const QRect &area, const QColor &fill) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            painter.restore();
            paintRowOutline(painter, area, border);
        };
        // The order matters: the narrower, lower card comes first and the wider one covers its
        // upper part. In a row 100 high they span 88 to 100 and 82 to 94, so 6 of the lower card
        // stays in sight. The header, painted next, covers whatever of them reaches above its
        // bottom edge.
        card(QRect(16, bottom - 12, width - 32, 12), timeTrackerColors::cellBackgroundTertiary().resolved(palette));
        card(QRect(8, bottom - 18, width - 16, 12), timeTrackerColors::cellBackgroundSecondary().resolved(palette));
    }
    const QRect header(0, 0, width, headerHeight);
    // An expanded header keeps its lower corners square, to meet the first entry without a notch.
    paintSurface(painter, header,
                 expanded ? Corner::topLeft | Corner::topRight
                          : CustomRoundedRectangle::CornerOptions(Corner::allCorners),
                 row.isHovering);

    paintText(painter,
              QRect(margin, margin + centred(firstLine, descriptionMetrics.height()), descriptionWidth,
                    descriptionMetrics.height()),
              row.description, descriptionFont, viewColors::label(palette));
    // As the description took all the spare width, the controls end exactly at the right margin.
    const QPoint at(margin + descriptionWidth + gap, margin + centred(firstLine, controls.height));
    paintControls(painter, controls, at);

    const QPoint second(margin, margin + firstLine + 4);
    if (several) {
        const QRect area(QPoint(second.x(), second.y() + centred(secondLine, badge.height())), badge);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(viewColors::tertiarySystemFill().resolved(palette));
        painter.drawRoundedRect(QRectF(area), 3, 3);
        painter.setPen(viewColors::secondaryLabel(palette));
        painter.setFont(smallFont);
        painter.drawText(area, Qt::AlignCenter, count);
        painter.restore();
    }
    // An entry without a project still gets a dot, in the secondary label colour.
    const std::optional<QColor> projectColor =
        row.entry.project ? std::optional(row.entry.project->badgeColor) : std::nullopt;
    paintLabelImage(painter, QRect(second.x() + dotLeft, second.y() + centred(secondLine, 8), 8, 8),
                    controlTheme::symbol(QStringLiteral("circle.fill"),
                                         projectColor.value_or(viewColors::secondaryLabel(palette)), 7, ratio));
    const int smallTop = second.y() + centred(secondLine, smallMetrics.height());
    paintText(painter, QRect(second.x() + labelLeft, smallTop, labelWidth, smallMetrics.height()), row.label, smallFont,
              viewColors::secondaryLabel(palette));
    paintText(painter, QRect(second.x() + timeRangeLeft, smallTop, timeRangeWidth, smallMetrics.height()), timeRange,
              smallFont, viewColors::tertiaryLabel(palette));
    // Drawn after the second line, since the button reaches beyond the first and would otherwise
    // be painted over.
    paintContinue(painter, controls, at, row.canContinue);

    // The outline, over everything the header holds; an expanded group's runs around the whole group.
    if (!expanded) {
        paintRowOutline(painter, header, border);
    }
    painter.restore();
    return true;
}

// The time range is the part that stretches. No outline is drawn here: in an expanded group the
// delegate adds it through paintGroupOutline().
bool paintEntry(QPainter &painter, const QRect &rect, const EntryRow &row) {
    using Corner = CustomRoundedRectangle::Corner;
    const QFont font = controlTheme::systemFont(14);
    const QFontMetrics metrics(font);
    const Controls controls = controlsOf(row.entry, row.duration, row.isSynchronised, row.options, row.isHovering);
    const int line = std::max(metrics.height(), controls.height);
    // This local hides the helper textWidth() for the rest of the function.
    const int textWidth = rect.width() - 2 * margin - controls.width - 8;
    if (textWidth < 0 || rect.height() != margin + line + margin) {
        return false;
    }
    const QPalette palette = controlTheme::palette();
    painter.save();
    painter.translate(rect.topLeft());
    paintSurface(painter, QRect(QPoint(), rect.size()),
                 row.isLast ? Corner::bottomLeft | Corner::bottomRight : CustomRoundedRectangle::CornerOptions(),
                 row.isHovering);
    paintText(painter, QRect(margin, margin + centred(line, metrics.height()), textWidth, metrics.height()),
              timeTrackerTimeRange(row.entry, row.options), font, viewColors::label(palette));
    const QPoint at(margin + textWidth + 8, margin + centred(line, controls.height));
    paintControls(painter, controls, at);
    paintContinue(painter, controls, at, row.canContinue);
    painter.restore();
    return true;
}

// The rectangle is that of the whole group, in the coordinates of the row being painted, so its
// top is negative for entries; the tops count from the group's top. With a header of 80 and two
// entries of 52, the tops are 80 and 132 and the height 184, and the second entry passes a
// rectangle starting at -132. Each row draws the full outline and its image keeps only the part
// that falls within it, so the pieces join across rows.
void paintGroupOutline(QPainter &painter, const QRect &group, const QList<int> &entryTops) {
    const QColor border = timeTrackerColors::cellBorder().resolved(controlTheme::palette());
    painter.save();
    painter.translate(group.topLeft());
    for (const int top : entryTops) {
        paintSeparatorBelow(painter, top, group.width(), border);
    }
    // Drawn after the separators, so the outline lies over their ends.
    paintRowOutline(painter, QRect(QPoint(), group.size()), border);
    painter.restore();
}

} // namespace hv::timeTrackerRowPainter
