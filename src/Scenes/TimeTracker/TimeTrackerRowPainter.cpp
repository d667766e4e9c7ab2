/*
 * Draws the main list's rows and tells the view how tall each one is. Both jobs look the row up in
 * the model by index, and its kind chooses the height and the drawing. A height from the table
 * gets the spacing added when the view asks for a size, and painting takes the same spacing off
 * again, so the two must change together. Nothing is kept between calls: colours, fonts and the
 * time text are worked out on each paint.
 */
#include "Scenes/TimeTracker/TimeTrackerRowPainter.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/TimeFormat.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerViewColors.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

namespace hv {

namespace {

using Kind = TimeTrackerListModel::Kind;

// Heights in pixels, without the gap between rows.
int rowHeight(Kind kind) {
    switch (kind) {
    case Kind::sectionHeader:
        return 32;
    case Kind::day:
        return 26;
    case Kind::group:
        return 52;
    case Kind::entry:
        return 44;
    case Kind::loadMore:
        return 36;
    }
    // Reached only by a value outside the enumerators, since each kind returns above.
    return 32;
}

// The size is set in pixels, in line with the fixed pixel heights of the rows.
QFont sized(QFont font, int pointSize, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pointSize);
    font.setWeight(weight);
    return font;
}

// From the first start to the last end: of the group for a group row of several, else of the row's entry.
QString timeRange(const TimeTrackerListModel::Row &row) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The kind is tested first because an entry row may have no group to read.
    const bool wholeGroup = row.kind == Kind::group && row.group->hasMultipleEntries();
    const QDateTime start = wholeGroup
                                ? row.group->earliestStart(TimeViewMode::timeSensitiveView).value_or(row.entry->start)
                                : row.entry->start;
    // Unlike the start, a group's missing end does not fall back to the row's entry: the text is
    // then the start alone, without a dash.
    const std::optional<QDateTime> end =
        wholeGroup ? row.group->latestEnd(TimeViewMode::timeSensitiveView) : row.entry->end;
    const QString from = string(TimeFormat::hour24, start, zone);
    return end ? from + QStringLiteral(" - ") + string(TimeFormat::hour24, *end, zone) : from;
}

// Both texts share one rectangle and only their alignment keeps them apart. Neither is shortened,
// so together they have to fit its width.
void drawTitleAndTime(QPainter &painter, const QRect &rect, const QString &title, const QString &time,
                      const QFont &font, const QColor &color) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, time);
}

} // namespace

TimeTrackerRowPainter::TimeTrackerRowPainter(const TimeTrackerListModel &model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QSize TimeTrackerRowPainter::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const {
    // The width is nominal, as a vertical list stretches its rows to the viewport.
    return {100, rowHeight(m_model.row(index.row()).kind) + spacing};
}

void TimeTrackerRowPainter::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    const TimeTrackerListModel::Row &row = m_model.row(index.row());
    // The list's style sheet keeps its palette from following the theme; the theme itself decides.
    const bool dark = currentColorScheme() == ColorScheme::dark;
    const TimeTrackerViewColors colors = TimeTrackerViewColors::of(dark);
    const QRect rect = option.rect.adjusted(0, 0, 0, -spacing);
    // The view uses one painter for many rows, so the pen, font and render hint set here must not
    // reach the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (row.kind) {
    case Kind::sectionHeader: {
        // Fills the gap below too: the list also paints this row as the pinned header, and the
        // rows scrolling under it would show through.
        painter->fillRect(option.rect, colors.background);
        const QColor text = row.forUnsynchronized ? colorFromHex(QStringLiteral("#E8A33D")) : colors.secondaryText;
        drawTitleAndTime(*painter, rect.adjusted(4, 0, -4, 0), row.title, row.time, sized(option.font, 12, QFont::Bold),
                         text);
        break;
    }
    case Kind::day:
        drawTitleAndTime(*painter, rect.adjusted(4, 0, -4, 0), row.title, row.time,
                         sized(option.font, 11, QFont::DemiBold), colors.tertiaryText);
        break;
    case Kind::group:
    case Kind::entry: {
        const int indent = row.kind == Kind::entry ? 16 : 0;
        const QRect card = rect.adjusted(indent, 0, 0, 0);
        QPainterPath path;
        path.addRoundedRect(card, 6, 6);
        const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
        painter->fillPath(path, hovered ? colors.cardHover : colors.card);
        // Group and entry rows must both carry an entry; it is read here unchecked.
        const TimeEntry &entry = *row.entry;
        const QRect inner = card.adjusted(12, 6, -12, -6);
        const QString description =
            entry.description.value_or(QString()).isEmpty() ? localized("(no description)") : *entry.description;
        painter->setFont(sized(option.font, 13, QFont::Medium));
        painter->setPen(colors.primaryText);
        QRect top = inner;
        top.setHeight(inner.height() / 2);
        const int durationWidth = 110;
        // The text is cut to the width it is drawn in, measured with the font just set. A card 400
        // wide has 376 inside its margins, which leaves 266 for the description.
        painter->drawText(
            top.adjusted(0, 0, -durationWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter->font()).elidedText(description, Qt::ElideRight, top.width() - durationWidth));
        painter->setFont(sized(option.font, 14, QFont::DemiBold));
        painter->drawText(top, Qt::AlignRight | Qt::AlignVCenter, row.time);
        QRect bottom = inner;
        // A group row of 52 has 40 inside its margins, so the upper line takes 20 and the lower
        // one begins on its last pixel row.
        bottom.setTop(top.bottom());
        painter->setFont(sized(option.font, 11));
        const QString project = entry.project ? entry.project->name.value_or(QString()) : QString();
        painter->setPen(entry.project && entry.project->color ? colorFromHex(*entry.project->color)
                                                              : colors.tertiaryText);
        // A project without a name shows the dash in the project's own colour, if it has one.
        painter->drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, project.isEmpty() ? QStringLiteral("-") : project);
        painter->setPen(colors.tertiaryText);
        QString detail = timeRange(row);
        if (!row.isSynchronised) {
            // Put in front, so that the right-aligned time range keeps its place at the edge.
            detail.prepend(localized("Not synchronized") + QStringLiteral("  ·  "));
        }
        painter->drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, detail);
        if (row.kind == Kind::group && row.group->hasMultipleEntries()) {
            const QString count = QString::number(row.group->entries.size());
            QRect pill(card.right() - durationWidth - 28, top.center().y() - 9, 22, 18);
            QPainterPath pillPath;
            // The radius is half the height of 18, which makes the ends round.
            pillPath.addRoundedRect(pill, 9, 9);
            painter->fillPath(pillPath, row.isExpanded ? colors.accent : colors.badge);
            painter->setPen(row.isExpanded ? QColor(Qt::white) : colors.primaryText);
            painter->setFont(sized(option.font, 11, QFont::DemiBold));
            painter->drawText(pill, Qt::AlignCenter, count);
        }
        break;
    }
    case Kind::loadMore: {
        painter->setFont(sized(option.font, 13, QFont::Medium));
        painter->setPen(colors.accent);
        // The loading state is read from the model at paint time and is not part of the row, so a
        // repaint is enough to change the label.
        painter->drawText(rect, Qt::AlignCenter,
                          m_model.isLoading() ? localized("Loading...") : localized("Load more"));
        break;
    }
    }
    painter->restore();
}

} // namespace hv
