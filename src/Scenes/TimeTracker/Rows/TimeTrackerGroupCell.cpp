/*
 * Builds the card for one time entry or a group of them: a header with two lines of text and the
 * controls, then one child row per entry when the group is expanded. The constructor lays
 * everything out once from the config; after that, setDuration() passes a new duration to the
 * header's controls. Taps and actions from the header are emitted again with the config's entry
 * attached. The border is a separate widget laid over the rows, while the stacked cards under a
 * collapsed group are painted by the cell itself, behind its children.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace hv {

namespace {

using Corner = CustomRoundedRectangle::Corner;

// The number of entries of a collapsed or expanded group, on a small rounded fill.
class CountBadge final : public QWidget {
public:
    CountBadge(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) {
        setFont(controlTheme::systemFont(12));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override {
        // The text is drawn centred, so the extra 12 and 8 pixels become 6 on each side and 4
        // above and below. A number 14 pixels wide gives a badge 26 pixels wide.
        return {fontMetrics().horizontalAdvance(m_text) + 12, fontMetrics().height() + 8};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(viewColors::tertiarySystemFill().resolved(palette()));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        painter.setPen(viewColors::secondaryLabel(palette()));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The outline around the header and the child rows, and the line over each child row's top edge: drawn over
// the rows, never taking the pointer.
class GroupOutline final : public QWidget {
public:
    // Keeps a reference to the list, not a copy, so the list must live as long as the outline can
    // paint. The cell passes its own member.
    GroupOutline(const QList<QWidget *> &childRows, QWidget *parent) : QWidget(parent), m_childRows(childRows) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor border = timeTrackerColors::cellBorder().resolved(palette());
        for (const QWidget *child : m_childRows) {
            // A child's y is relative to the cell. It can be used unchanged because the outline
            // has the same parent and is placed at 0, 0.
            paintSeparatorBelow(painter, child->y(), width(), border);
        }
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the border
        // inside the widget. At a width of 100 the path runs from 0.5 to 99.5 and the line fills
        // the first and last pixel columns.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    const QList<QWidget *> &m_childRows;
};

void paintCard(QPainter &painter, const QRectF &card, const QColor &fill, const QColor &border) {
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace

TimeTrackerGroupCell::TimeTrackerGroupCell(Config config, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)) {
    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    // A collapsed group keeps a strip free below the header, where paintEvent() draws the edges of
    // the stacked cards.
    stack->setContentsMargins(0, 0, 0, isCollapsed() ? collapsedExtension : 0);
    // Uses m_config, as the parameter has already been moved from.
    m_header = new TimeTrackerGroupHeader(m_config, timeRangeText(), this);
    connect(m_header, &TimeTrackerRowSurface::tapped, this, [this] { emit clicked(m_config.entry); });
    connect(m_header->controls(), &TimeTrackerRowControls::actionRequested, this,
            [this](TimeTrackerRowAction action) { emit actionRequested(action, m_config.entry); });
    stack->addWidget(m_header);
    // A single entry, a collapsed group or a config without a cell function gets the header alone.
    if (hasMultipleEntries() && m_config.isExpanded && m_config.cell) {
        for (const TimeEntry &entry : m_config.group.entries) {
            // The function must return a widget, since it is used without a null check.
            // setParent() then hands its ownership to the cell.
            QWidget *child = m_config.cell(entry);
            child->setParent(this);
            stack->addWidget(child);
            m_childRows.append(child);
        }
    }
    // Created after the rows so that it is stacked above them. It is in no layout; resizeEvent()
    // gives it its place.
    m_outline = new GroupOutline(m_childRows, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this);
}

QString TimeTrackerGroupCell::descriptionText(const TimeEntry &entry) {
    return shownText(trimmedOrNil(entry.description).value_or(localized("(no description)")));
}

// Joins project, task and client: with the untranslated formats, "Site", "Design" and "North" give
// "Site: Design - North". A task is added even without a project, after the no-project label,
// whereas a client can only come through the project. Blank task and client names are skipped
// together with their separators.
QString TimeTrackerGroupCell::labelText(const TimeEntry &entry, const QString &noProjectLabel) {
    // Each name is cut before it is joined, so that a very long one costs no more than the line shows.
    QString label = entry.project && entry.project->name ? shownText(*entry.project->name) : noProjectLabel;
    if (entry.task && entry.task->name) {
        if (const std::optional<QString> task = nilIfBlank(*entry.task->name)) {
            label += stringWithFormat(localized(": %@"), {shownText(*task)});
        }
    }
    if (entry.project && entry.project->client) {
        if (const std::optional<QString> client = nilIfBlank(entry.project->client->name)) {
            label += stringWithFormat(localized(" - %@"), {shownText(*client)});
        }
    }
    return shownText(label);
}

QString TimeTrackerGroupCell::timeRangeText(const TimeEntry &entry, const Group &group,
                                            const TimeTrackerRowOptions &options) {
    // A group shows one span from its earliest start to its latest end, so breaks between entries
    // do not show: 9:00 to 10:00 and 13:00 to 14:30 read as 9:00 to 14:30.
    if (group.hasMultipleEntries()) {
        return timeTrackerTimeRange(group.earliestStart(options.timeViewMode), group.latestEnd(options.timeViewMode),
                                    options.timeFormat);
    }
    return timeTrackerTimeRange(entry, options);
}

QString TimeTrackerGroupCell::timeRangeText() const {
    return timeRangeText(m_config.entry, m_config.group, m_config.options);
}

// The config is updated along with the controls so that the two agree; no row is rebuilt.
void TimeTrackerGroupCell::setDuration(const QString &duration) {
    m_config.duration = duration;
    m_header->controls()->setDuration(duration);
}

void TimeTrackerGroupCell::resizeEvent(QResizeEvent *event) {
    // For a collapsed group the border must enclose the header only, so the strip with the stacked
    // cards is subtracted. Raising the outline keeps it above the rows.
    m_outline->setGeometry(0, 0, width(), height() - (isCollapsed() ? collapsedExtension : 0));
    m_outline->raise();
    QWidget::resizeEvent(event);
}

void TimeTrackerGroupCell::paintEvent(QPaintEvent *) {
    if (!isCollapsed()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = timeTrackerColors::cellBorder().resolved(palette());
    const qreal bottom = height();
    // The lowest card comes first, so that the next one covers its upper part. In a cell 100
    // pixels high it spans 88 to 100, inset by 16; the second spans 82 to 94, inset by 8, and
    // leaves the lowest 6 pixels of the first in view. The header, a child widget, is painted over
    // both.
    paintCard(painter, QRectF(16, bottom - 12, width() - 32, 12),
              timeTrackerColors::cellBackgroundTertiary().resolved(palette()), border);
    paintCard(painter, QRectF(8, bottom - 18, width() - 16, 12),
              timeTrackerColors::cellBackgroundSecondary().resolved(palette()), border);
}

TimeTrackerGroupHeader::TimeTrackerGroupHeader(const TimeTrackerGroupCell::Config &config, const QString &timeRange,
                                               QWidget *parent)
    : TimeTrackerRowSurface(config.isExpanded ? Corner::topLeft | Corner::topRight
                                              : CustomRoundedRectangle::CornerOptions(Corner::allCorners),
                            parent) {
    const bool several = config.group.hasMultipleEntries();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);

    auto *first = new QHBoxLayout();
    first->setSpacing(descriptionSpacing);
    m_description = new TimeTrackerRowText(TimeTrackerGroupCell::descriptionText(config.entry),
                                           controlTheme::systemFont(14), viewColors::label, this);
    first->addWidget(m_description, 1);
    m_controls = new TimeTrackerRowControls(config.entry, config.duration, config.isSynchronised, config.options,
                                            config.options.isTimeEntrySplitEnabled && !several, config.actions, this);
    // The controls follow the hover state of the whole header surface, not just their own area.
    connect(this, &TimeTrackerRowSurface::hoverChanged, m_controls, &TimeTrackerRowControls::setHovering);
    first->addWidget(m_controls);
    column->addLayout(first);
    column->addWidget(makeSecondLine(config, timeRange));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget *TimeTrackerGroupHeader::makeSecondLine(const TimeTrackerGroupCell::Config &config, const QString &timeRange) {
    auto *second = new QWidget(this);
    // This also covers the labels inside, so a click anywhere on the second line reaches the
    // header surface beneath it.
    second->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *line = new QHBoxLayout(second);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // Only several entries get a badge; for a single one m_count is not assigned here.
    if (config.group.hasMultipleEntries()) {
        m_count =
            new CountBadge(stringWithFormat(localized("%lld"), {QString::number(config.group.entries.size())}), second);
        line->addWidget(m_count);
    }
    auto *dot = new QLabel(second);
    dot->setFixedSize(8, 8);
    dot->setAlignment(Qt::AlignCenter);
    // Copied out of the config so that the callback below depends on nothing but the dot and this
    // value. The fallback colour is read from the dot's palette inside the callback, so that each
    // run uses the current one.
    const std::optional<QColor> projectColor =
        config.entry.project ? std::optional(config.entry.project->badgeColor) : std::nullopt;
    controlTheme::follow(dot, [dot, projectColor] {
        dot->setPixmap(controlTheme::symbol(QStringLiteral("circle.fill"),
                                            projectColor.value_or(viewColors::secondaryLabel(dot->palette())), 7,
                                            dot->devicePixelRatioF()));
    });
    line->addWidget(dot);
    m_label = new TimeTrackerRowText(
        TimeTrackerGroupCell::labelText(config.entry, config.noProjectLabel ? config.noProjectLabel() : QString()),
        controlTheme::systemFont(12), viewColors::secondaryLabel, second);
    // The label takes the stretch and the time range has a fixed size, so in a narrow row it is
    // the label that gives way.
    line->addWidget(m_label, 1);
    m_timeRange = new TimeTrackerRowText(timeRange, controlTheme::systemFont(12), viewColors::tertiaryLabel, second);
    m_timeRange->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(m_timeRange);
    return second;
}

} // namespace hv
