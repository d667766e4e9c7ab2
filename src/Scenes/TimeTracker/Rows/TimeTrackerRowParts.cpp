/*
 * Builds the shared pieces of a list row: the text helpers that turn an entry into marks and a
 * time range, three widgets, and the drawing functions for backgrounds, outlines and separators.
 * The marks computed from an entry when the controls widget is built give one label each, and
 * their images are tinted again when the palette changes. Hover starts in the surface widget,
 * which repaints itself and emits a signal; the controls have their own hover setter, which swaps
 * the approval mark for the continue button. Clicks on the buttons leave the controls as one
 * signal carrying the action, while a click on the surface is reported separately. The separator
 * functions work in device pixels and convert back to the painter's coordinates only to fill.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerCellButtons.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

constexpr int markSide = 16;

// Time off and a holiday share one image and differ only in the tool tip. A regular entry gives no
// mark, so the caller appends nothing for it.
std::optional<TimeTrackerRowMark> typeMark(TimeEntryType type) {
    switch (type) {
    case TimeEntryType::regularEntry:
        return std::nullopt;
    case TimeEntryType::breakEntry:
        return TimeTrackerRowMark{QStringLiteral("entry-type-break"), localized("Break")};
    case TimeEntryType::timeOffEntry:
        return TimeTrackerRowMark{QStringLiteral("entry-type-timeoff"), localized("Time off")};
    case TimeEntryType::holiday:
        return TimeTrackerRowMark{QStringLiteral("entry-type-timeoff"), localized("Holiday")};
    }
    return std::nullopt;
}

QLabel *imageLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFixedSize(markSide, markSide);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QString timeTrackerTagNames(const TimeEntry &entry) {
    QStringList names;
    for (const Tag &tag : entry.tags) {
        names.append(tag.name);
    }
    return names.join(QStringLiteral(", "));
}

// The order of the appends is the order on screen, since the controls add one label per mark in
// list order. An entry that meets none of the conditions gives an empty list.
QList<TimeTrackerRowMark> timeTrackerRowMarks(const TimeEntry &entry, bool isBillableEnabled, bool isLockableEnabled,
                                              bool isSynchronised) {
    QList<TimeTrackerRowMark> marks;
    if (isBillableEnabled && entry.billable) {
        marks.append(TimeTrackerRowMark{QStringLiteral("entry-billable"), QString()});
    }
    if (!entry.tags.isEmpty()) {
        marks.append(TimeTrackerRowMark{QStringLiteral("entry-tags"), timeTrackerTagNames(entry)});
    }
    if (isLockableEnabled && entry.isLocked) {
        marks.append(TimeTrackerRowMark{QStringLiteral("entry-locked"), QString()});
    }
    if (const std::optional<TimeTrackerRowMark> type = typeMark(entry.type)) {
        marks.append(*type);
    }
    if (!isSynchronised) {
        marks.append(TimeTrackerRowMark{QStringLiteral("entry-unsynchronized"), QString(), true});
    }
    return marks;
}

// Each side is formatted on its own, so a start of 09:05 without an end gives "09:05 - --" in the
// 24-hour format.
QString timeTrackerTimeRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                             TimeFormat timeFormat) {
    const QString pattern = timeFormat == TimeFormat::hour24 ? dateFormatHourMinute24 : dateFormatHourMinute12;
    const auto side = [&](const std::optional<QDateTime> &date) {
        return date ? string(*date, pattern) : QStringLiteral("--");
    };
    return side(start) + QStringLiteral(" - ") + side(end);
}

QString timeTrackerTimeRange(const TimeEntry &entry, const TimeTrackerRowOptions &options) {
    // The same flag goes to both ends, so that a range never mixes two clocks.
    const bool useEntryTimeZone = options.timeViewMode == TimeViewMode::aggregatedTimeView;
    return timeTrackerTimeRange(entry.startDate(useEntryTimeZone), entry.endDate(useEntryTimeZone), options.timeFormat);
}

TimeTrackerRowText::TimeTrackerRowText(const QString &text, const QFont &font, Color color, QWidget *parent)
    : QWidget(parent), m_text(text), m_color(std::move(color)) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The pointer passes through the text to the widget beneath, so it does not get in the way of
    // a row's hover or click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TimeTrackerRowText::setText(const QString &text) {
    if (text == m_text) {
        return;
    }
    // The height does not depend on the text, so only a new width needs a new layout. Going from
    // "1:05" to "1:06" in a font with equal digit widths just repaints.
    const bool resized = fontMetrics().horizontalAdvance(text) != fontMetrics().horizontalAdvance(m_text);
    m_text = text;
    if (resized) {
        updateGeometry();
    }
    update();
}

QSize TimeTrackerRowText::sizeHint() const {
    // The spare pixel leaves the text room at its hinted width, where paintEvent measures it again
    // to decide whether to elide.
    return {fontMetrics().horizontalAdvance(m_text) + 1, fontMetrics().height()};
}

QSize TimeTrackerRowText::minimumSizeHint() const {
    // A zero width lets a layout squeeze the text as far as it must; the ellipsis then takes up
    // the loss, while the line keeps its full height.
    return {0, fontMetrics().height()};
}

void TimeTrackerRowText::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(m_color(palette()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

// The entry is read here only, for its marks and its approval request. Afterwards the duration
// alone can be replaced; other changes of the entry need new controls.
TimeTrackerRowControls::TimeTrackerRowControls(const TimeEntry &entry, const QString &duration, bool isSynchronised,
                                               const TimeTrackerRowOptions &options, bool showSplit,
                                               TimeTrackerRowActions actions, QWidget *parent)
    : QWidget(parent),
      m_markList(timeTrackerRowMarks(entry, options.isBillableEnabled, options.isLockableEnabled, isSynchronised)),
      m_hasApprovalRequest(entry.hasApprovalRequest()), m_actions(actions) {
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    auto *marks = new QHBoxLayout();
    marks->setSpacing(2);
    for (const TimeTrackerRowMark &mark : m_markList) {
        QLabel *label = imageLabel(this);
        // Tag names are the user's text: a tool tip would render markup in them.
        label->setToolTip(mark.toolTip.isEmpty() ? QString()
                                                 : QStringLiteral("<p>%1</p>").arg(mark.toolTip.toHtmlEscaped()));
        marks->addWidget(label);
        m_marks.append(label);
    }
    line->addLayout(marks);

    m_approval = imageLabel(this);
    m_approval->setVisible(m_hasApprovalRequest);
    line->addWidget(m_approval);
    const bool canContinue = m_actions.testFlag(TimeTrackerRowAction::continueEntry);
    m_continueSlot = new QWidget(this);
    m_continueSlot->setFixedSize(TimeTrackerCellContinueButton::imageSide, TimeTrackerCellContinueButton::frameHeight);
    m_continueSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_continueSlot->hide();
    // The layout moves the slot without telling this widget, so its move and resize events are
    // watched to keep the button over it.
    m_continueSlot->installEventFilter(this);
    line->addWidget(m_continueSlot);
    // The handler is empty when the action is not allowed. The button then still appears on hover,
    // but disabled.
    m_continue = new TimeTrackerCellContinueButton(canContinue ? emitter(TimeTrackerRowAction::continueEntry) : nullptr,
                                                   parent ? parent : this);
    m_continue->setEnabled(canContinue);
    m_continue->hide();

    auto *trailing = new QHBoxLayout();
    trailing->setSpacing(4);
    m_duration = new TimeTrackerRowText(duration, controlTheme::systemFont(15), viewColors::label, this);
    m_duration->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    trailing->addWidget(m_duration);
    const auto allowed = [this](TimeTrackerRowAction action) {
        return m_actions.testFlag(action) ? emitter(action) : nullptr;
    };
    m_more = new TimeTrackerCellMoreButton(
        showSplit, allowed(TimeTrackerRowAction::continueEntry), allowed(TimeTrackerRowAction::duplicate),
        allowed(TimeTrackerRowAction::split), allowed(TimeTrackerRowAction::remove), this);
    trailing->addWidget(m_more);
    line->addLayout(trailing);
    // Every row keeps its height, hovered or not.
    setMinimumHeight(TimeTrackerCellContinueButton::frameHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes last because it needs the mark labels and the approval label to exist.
    paintMarks();
}

TimeTrackerRowControls::~TimeTrackerRowControls() {
    // The button may belong to the parent, and its handler holds a pointer to this widget, so it
    // must not outlive it. If the parent has already deleted the button, the QPointer is null and
    // this does nothing.
    delete m_continue;
}

TimeTrackerCellContinueButton *TimeTrackerRowControls::continueButton() const {
    return m_continue;
}

std::function<void()> TimeTrackerRowControls::emitter(TimeTrackerRowAction action) {
    return [this, action] { emit actionRequested(action); };
}

// The slot and the approval mark are never shown together. Showing the slot may lead to a later
// layout pass that moves it; eventFilter then places the button again. Raising puts the button
// above its siblings in the host.
void TimeTrackerRowControls::setHovering(bool hovering) {
    m_continueSlot->setVisible(hovering);
    m_approval->setVisible(!hovering && m_hasApprovalRequest);
    placeContinueButton();
    m_continue->setVisible(hovering);
    m_continue->raise();
}

bool TimeTrackerRowControls::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_continueSlot && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        placeContinueButton();
    }
    // The event is only observed: the slot still receives it.
    return QWidget::eventFilter(watched, event);
}

// When the whole line moves, the slot keeps its position inside it and gets no move event, yet its
// position in the host changes.
void TimeTrackerRowControls::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    placeContinueButton();
}

void TimeTrackerRowControls::placeContinueButton() {
    // The slot's filter is installed before the button is made, and the host may delete the button
    // first; both cases end here.
    if (!m_continue) {
        return;
    }
    QWidget *host = m_continue->parentWidget();
    // mapTo needs the host to be an ancestor of the slot. For example, a slot 20 by 30 at (100, 0)
    // in the host has its centre at (109, 14); a button 30 by 30 then goes to (95, 0) and stands
    // out 5 on either side.
    const QPoint centre = m_continueSlot->mapTo(host, m_continueSlot->rect().center());
    QRect frame(QPoint(), m_continue->size());
    frame.moveCenter(centre);
    m_continue->move(frame.topLeft());
}

void TimeTrackerRowControls::setDuration(const QString &duration) {
    m_duration->setText(duration);
}

void TimeTrackerRowControls::changeEvent(QEvent *event) {
    // The pixmaps have their tint baked in, so a new palette means making them again.
    if (event->type() == QEvent::PaletteChange) {
        paintMarks();
    }
    QWidget::changeEvent(event);
}

void TimeTrackerRowControls::paintMarks() {
    const qreal ratio = devicePixelRatioF();
    const QColor tertiary = viewColors::tertiaryLabel(palette());
    // Labels and marks are paired by index, so both lists must keep the same order and length.
    for (qsizetype i = 0; i < m_marks.size(); ++i) {
        const TimeTrackerRowMark &mark = m_markList.at(i);
        const QColor tint =
            mark.unsynchronized ? timeTrackerColors::entryUnsynchronized().resolved(palette()) : tertiary;
        m_marks.at(i)->setPixmap(controlTheme::symbol(mark.image, tint, markSide, ratio));
    }
    // The approval artwork keeps its own size inside the mark's square; a row without a request never shows it.
    if (m_hasApprovalRequest) {
        m_approval->setPixmap(controlTheme::symbol(QStringLiteral("entry-approved"),
                                                   timeTrackerColors::entryApproved().resolved(palette()), 14, ratio));
    }
}

TimeTrackerRowSurface::TimeTrackerRowSurface(CustomRoundedRectangle::CornerOptions corners, QWidget *parent)
    : QWidget(parent), m_corners(corners) {}

// The state is set before the signal, so a slot that reads isHovering() sees the new value.
void TimeTrackerRowSurface::setHovering(bool hovering) {
    m_isHovering = hovering;
    update();
    emit hoverChanged(hovering);
}

void TimeTrackerRowSurface::enterEvent(QEnterEvent *event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void TimeTrackerRowSurface::leaveEvent(QEvent *event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

// A press of another button is ignored and so passes on to the parent.
void TimeTrackerRowSurface::mousePressEvent(QMouseEvent *event) {
    // Taken, so that the release comes back here as the click.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TimeTrackerRowSurface::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the surface cancels the click. The base call still follows the signal, so
    // a slot that removes this widget has to defer the deletion.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
    }
    QWidget::mouseReleaseEvent(event);
}

void TimeTrackerRowSurface::paintEvent(QPaintEvent *) {
    paintRowBackground(this, rect(), m_corners,
                       m_isHovering ? timeTrackerColors::cellBackgroundHover() : timeTrackerColors::cellBackground());
}

void paintRowBackground(QWidget *row, const QRectF &rect, CustomRoundedRectangle::CornerOptions corners,
                        const DynamicColor &fill) {
    // Opens its own painter on the row, so it has to run inside the row's paint event while no
    // other painter is active on it.
    QPainter painter(row);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(CustomRoundedRectangle{4, corners}.path(rect), fill.resolved(row->palette()));
}

void paintRowOutline(QPainter &painter, const QRect &rect, const QColor &color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half its width is taken off each side. For a width of 100
    // the path runs from 0.5 to 99.5 and the stroke covers 0 to 100, none of it outside.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.restore();
}

namespace {
qreal separatorPixels(const QTransform &toDevice) {
    return std::max<qreal>(1, std::round(toDevice.m22()));
}

// Whole device pixel rows, filled by pixel centres: antialiasing would blend the rows that a rounding error in
// the conversion back to points leaves a hair short.
void fillDeviceRows(QPainter &painter, const QTransform &toDevice, qreal first, qreal count, qreal width,
                    const QColor &color) {
    // The painter keeps its transform, so the rows are converted back to its coordinates. At scale
    // 1.5, rows 15 and 16 become a top of 10 and a height of about 1.33.
    const QTransform back = toDevice.inverted();
    const qreal top = back.map(QPointF(0, first)).y();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(0, top, width, back.map(QPointF(0, first + count)).y() - top), color);
    painter.restore();
}
} // namespace

// At scale 1.5 a top of 10 falls on pixel 15 and fills rows 15 and 16; a top of 11 falls on 16.5,
// rounds to 17 and fills rows 17 and 18.
void paintSeparatorBelow(QPainter &painter, qreal top, qreal width, const QColor &color) {
    const QTransform toDevice = painter.deviceTransform();
    fillDeviceRows(painter, toDevice, std::round(toDevice.map(QPointF(0, top)).y()), separatorPixels(toDevice), width,
                   color);
}

// At scale 1.5 a bottom of 10 falls on pixel 15 and fills rows 13 and 14; a bottom of 11 falls on
// 16.5, drops to 16 and fills rows 14 and 15. Without the 0.01, a result of 14.9999 would drop to
// 14 and shift the line up by a row.
void paintSeparatorAbove(QPainter &painter, qreal bottom, qreal width, const QColor &color) {
    const QTransform toDevice = painter.deviceTransform();
    const qreal pixels = separatorPixels(toDevice);
    // Rounded up only past a clear fraction, so that a bottom on a pixel edge stays on it.
    fillDeviceRows(painter, toDevice, std::floor(toDevice.map(QPointF(0, bottom)).y() + 0.01) - pixels, pixels, width,
                   color);
}

} // namespace hv
