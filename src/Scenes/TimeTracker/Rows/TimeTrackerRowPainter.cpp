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
    QApplication::style()->drawItemPixmap(&painter, rect, Qt::AlignCenter, pixmap);
    painter.restore();
}

// The width TimeTrackerRowText asks for.
int textWidth(const QFontMetrics &metrics, const QString &text) {
    return metrics.horizontalAdvance(text) + 1;
}

int centred(int line, int height) {
    return (line - height) / 2;
}

qreal ratioOf(const QPainter &painter) {
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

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
    if (titleWidth < 0 || rect.height() != 6 + line + 6) {
        return false;
    }
    const QPalette palette = controlTheme::palette();
    painter.save();
    painter.translate(rect.topLeft());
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

bool paintDay(QPainter &painter, const QRect &rect, const QString &title, const QString &time, bool isFirst) {
    constexpr int symbolSide = 16;
    const QFont font = controlTheme::systemFont(14);
    const QFontMetrics metrics(font);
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

bool paintGroup(QPainter &painter, const QRect &rect, const GroupRow &row) {
    constexpr int markSide = 16;
    constexpr int margin = 12;
    const bool collapsed = row.group.hasMultipleEntries();
    const QFont descriptionFont = controlTheme::systemFont(14);
    const QFont durationFont = controlTheme::systemFont(15);
    const QFont smallFont = controlTheme::systemFont(12);
    const QFontMetrics descriptionMetrics(descriptionFont);
    const QFontMetrics durationMetrics(durationFont);
    const QFontMetrics smallMetrics(smallFont);
    const int width = rect.width();

    // The trailing controls: the marks, the approval mark, then the duration and the more button.
    const QList<TimeTrackerRowMark> marks = timeTrackerRowMarks(row.entry, row.options.isBillableEnabled,
                                                                row.options.isLockableEnabled, row.isSynchronised);
    const bool approval = row.entry.hasApprovalRequest() && !row.isHovering;
    const int durationWidth = textWidth(durationMetrics, row.duration);
    const int controlsHeight = std::max({markSide, durationMetrics.height(), TimeTrackerCellMoreButton::side,
                                         int(TimeTrackerCellContinueButton::frameHeight)});
    int controlsWidth = 0;
    const auto place = [&controlsWidth](int partWidth) {
        controlsWidth += controlsWidth > 0 ? 8 : 0;
        const int left = controlsWidth;
        controlsWidth += partWidth;
        return left;
    };
    const int marksLeft = marks.isEmpty() ? 0 : place(int(marks.size()) * markSide + (int(marks.size()) - 1) * 2);
    const int approvalLeft = approval ? place(markSide) : 0;
    constexpr int slotWidth = TimeTrackerCellContinueButton::imageSide;
    const int continueLeft = row.isHovering ? place(slotWidth) : 0;
    const int trailingLeft = place(durationWidth + 4 + TimeTrackerCellMoreButton::side);

    const int firstLine = std::max(descriptionMetrics.height(), controlsHeight);
    constexpr int gap = TimeTrackerGroupHeader::descriptionSpacing;
    const int descriptionWidth = width - 2 * margin - controlsWidth - gap;

    // The second line: the count of a group of several, the project's dot, the project label and the time range.
    const QString count =
        collapsed ? stringWithFormat(localized("%lld"), {QString::number(row.group.entries.size())}) : QString();
    const QSize badge =
        collapsed ? QSize(smallMetrics.horizontalAdvance(count) + 12, smallMetrics.height() + 8) : QSize(0, 0);
    const QString timeRange = TimeTrackerGroupCell::timeRangeText(row.entry, row.group, row.options);
    const int timeRangeWidth = textWidth(smallMetrics, timeRange);
    const int secondLine = std::max({badge.height(), 8, smallMetrics.height()});
    const int secondWidth = width - 2 * margin;
    const int dotLeft = collapsed ? badge.width() + 6 : 0;
    const int labelLeft = dotLeft + 8 + 6;
    const int timeRangeLeft = secondWidth - timeRangeWidth;
    const int labelWidth = timeRangeLeft - 6 - labelLeft;

    const int headerHeight = margin + firstLine + 4 + secondLine + margin;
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
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal bottom = rect.height();
        const auto card = [&](const QRectF &area, const QColor &fill) {
            painter.setPen(QPen(border, 1));
            painter.setBrush(fill);
            painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        };
        card(QRectF(16, bottom - 12, width - 32, 12), timeTrackerColors::cellBackgroundTertiary().resolved(palette));
        card(QRectF(8, bottom - 18, width - 16, 12), timeTrackerColors::cellBackgroundSecondary().resolved(palette));
        painter.restore();
    }
    const QRectF header(0, 0, width, headerHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(CustomRoundedRectangle{4, CustomRoundedRectangle::Corner::allCorners}.path(header),
                     (row.isHovering ? timeTrackerColors::cellBackgroundHover() : timeTrackerColors::cellBackground())
                         .resolved(palette));
    painter.restore();

    paintText(painter,
              QRect(margin, margin + centred(firstLine, descriptionMetrics.height()), descriptionWidth,
                    descriptionMetrics.height()),
              row.description, descriptionFont, viewColors::label(palette));

    const QPoint controls(margin + descriptionWidth + gap, margin + centred(firstLine, controlsHeight));
    const int markTop = controls.y() + centred(controlsHeight, markSide);
    const QColor tertiary = viewColors::tertiaryLabel(palette);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const TimeTrackerRowMark &mark = marks.at(i);
        const QColor tint = mark.unsynchronized ? timeTrackerColors::entryUnsynchronized().resolved(palette) : tertiary;
        paintLabelImage(painter, QRect(controls.x() + marksLeft + int(i) * (markSide + 2), markTop, markSide, markSide),
                        controlTheme::symbol(mark.image, tint, markSide, ratio));
    }
    if (approval) {
        paintLabelImage(painter, QRect(controls.x() + approvalLeft, markTop, markSide, markSide),
                        controlTheme::symbol(QStringLiteral("entry-approved"),
                                             timeTrackerColors::entryApproved().resolved(palette), 14, ratio));
    }
    paintText(painter,
              QRect(controls.x() + trailingLeft, controls.y() + centred(controlsHeight, durationMetrics.height()),
                    durationWidth, durationMetrics.height()),
              row.duration, durationFont, viewColors::label(palette));
    constexpr int moreSide = TimeTrackerCellMoreButton::side;
    painter.drawPixmap(
        QRect(controls.x() + trailingLeft + durationWidth + 4, controls.y() + centred(controlsHeight, moreSide),
              moreSide, moreSide),
        controlTheme::symbol(QStringLiteral("entry-more"), viewColors::secondaryLabel(palette), moreSide, ratio));

    const QPoint second(margin, margin + firstLine + 4);
    if (collapsed) {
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
    const std::optional<QColor> projectColor =
        row.entry.project ? std::optional(row.entry.project->badgeColor) : std::nullopt;
    paintLabelImage(painter, QRect(second.x() + dotLeft, second.y() + centred(secondLine, 8), 8, 8),
                    controlTheme::symbol(QStringLiteral("circle.fill"),
                                         projectColor.value_or(viewColors::secondaryLabel(palette)), 7, ratio));
    const int smallTop = second.y() + centred(secondLine, smallMetrics.height());
    paintText(painter, QRect(second.x() + labelLeft, smallTop, labelWidth, smallMetrics.height()), row.label, smallFont,
              viewColors::secondaryLabel(palette));
    paintText(painter, QRect(second.x() + timeRangeLeft, smallTop, timeRangeWidth, smallMetrics.height()), timeRange,
              smallFont, tertiary);

    if (row.isHovering) {
        // Centred on its slot in the controls, standing out of the line above and below.
        constexpr int frameHeight = TimeTrackerCellContinueButton::frameHeight;
        const QPoint centre(controls.x() + continueLeft + (slotWidth - 1) / 2,
                            controls.y() + centred(controlsHeight, frameHeight) + (frameHeight - 1) / 2);
        QRect button(QPoint(), QSize(slotWidth, TimeTrackerCellContinueButton::imageSide));
        button.moveCenter(centre);
        // Read once: the artwork does not change with the theme.
        static const QIcon *const artwork = new QIcon(namedImage(QStringLiteral("time-tracker-timer")));
        painter.save();
        if (!row.canContinue) {
            painter.setOpacity(0.4);
        }
        artwork->paint(&painter, button);
        painter.restore();
    }

    // The outline, over everything the header holds.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(header.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.restore();
    return true;
}

} // namespace hv::timeTrackerRowPainter
