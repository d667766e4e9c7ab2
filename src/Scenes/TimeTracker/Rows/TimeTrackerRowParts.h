#pragma once

#include "Models/TimeEntry.h"
#include "Models/TimeFormat.h"
#include "Models/TimeViewMode.h"
#include "Scenes/_Components/CustomRoundedRectangle.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPainter;
class QLabel;

namespace hv {

class DynamicColor;
class TimeTrackerCellContinueButton;
class TimeTrackerCellMoreButton;

// What a row of the list offers for its entry; the screen passes only what the provider allows.
enum class TimeTrackerRowAction { continueEntry = 1, duplicate = 2, split = 4, remove = 8 };
Q_DECLARE_FLAGS(TimeTrackerRowActions, TimeTrackerRowAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(TimeTrackerRowActions)

// How the rows of the list show their entries: the same for every row, read from the provider.
struct TimeTrackerRowOptions {
    TimeFormat timeFormat = TimeFormat::hour24;
    // Billable entries get the billable mark.
    bool isBillableEnabled = false;
    // Locked entries get the lock mark.
    bool isLockableEnabled = false;
    // The more menu has a "Split" item.
    bool isTimeEntrySplitEnabled = false;
    // The aggregated view reads the times on the clock of the entry's own zone.
    TimeViewMode timeViewMode = TimeViewMode::timeSensitiveView;
};

// One of the small marks of a row: an image, its tool tip (empty for none), and whether it takes the
// unsynchronised tint instead of the row's tertiary style.
struct TimeTrackerRowMark {
    QString image{};
    QString toolTip{};
    bool unsynchronized = false;

    friend bool operator==(const TimeTrackerRowMark &, const TimeTrackerRowMark &) = default;
};

// The names of the entry's tags, in its order, as its tags mark tells them: "urgent, review".
QString timeTrackerTagNames(const TimeEntry &entry);
// The marks of an entry, in their order: billable, tags, locked, entry type, not synchronised.
QList<TimeTrackerRowMark> timeTrackerRowMarks(const TimeEntry &entry, bool isBillableEnabled, bool isLockableEnabled,
                                              bool isSynchronised);
// "09:05 - 10:30" or "9:05 AM - 10:30 AM" in the current zone; a missing side reads "--".
QString timeTrackerTimeRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                             TimeFormat timeFormat);
// The entry's own range, as the view mode reads its times.
QString timeTrackerTimeRange(const TimeEntry &entry, const TimeTrackerRowOptions &options);

// One line of text in a row: shown whole when it fits, else cut at its end with an ellipsis; its colour is
// resolved from the palette at each paint, so it follows the theme.
class TimeTrackerRowText : public QWidget {
    Q_OBJECT
public:
    using Color = std::function<QColor(const QPalette &)>;

    TimeTrackerRowText(const QString &text, const QFont &font, Color color, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    // Repaints only this text, and only when it changed.
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Color m_color;
};

// The trailing cluster of a row: its marks, the hover slot (the continue button while the pointer is over the
// row, else the approval mark of an entry with an approval request), the duration and the more button.
class TimeTrackerRowControls : public QWidget {
    Q_OBJECT
public:
    // The marks and the hover slot show the entry; "Split" is offered when showSplit.
    TimeTrackerRowControls(const TimeEntry &entry, const QString &duration, bool isSynchronised,
                           const TimeTrackerRowOptions &options, bool showSplit, TimeTrackerRowActions actions,
                           QWidget *parent = nullptr);
    ~TimeTrackerRowControls() override;

    void setHovering(bool hovering);
    void setDuration(const QString &duration);

    // For the tests and the screenshots.
    QList<QLabel *> markLabels() const { return m_marks; }
    QLabel *approvalMark() const { return m_approval; }
    TimeTrackerCellContinueButton *continueButton() const;
    TimeTrackerCellMoreButton *moreButton() const { return m_more; }
    TimeTrackerRowText *durationText() const { return m_duration; }

signals:
    void actionRequested(TimeTrackerRowAction action);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    std::function<void()> emitter(TimeTrackerRowAction action);
    void paintMarks();
    // Centres the continue button on its slot.
    void placeContinueButton();

    QList<TimeTrackerRowMark> m_markList;
    bool m_hasApprovalRequest;
    TimeTrackerRowActions m_actions;
    QList<QLabel *> m_marks;
    QLabel *m_approval = nullptr;
    // The button is a child of the row, over the slot it has in this line, so that its image may stand out of
    // the line; it goes with this widget.
    QWidget *m_continueSlot = nullptr;
    QPointer<TimeTrackerCellContinueButton> m_continue;
    TimeTrackerCellMoreButton *m_more = nullptr;
    TimeTrackerRowText *m_duration = nullptr;
};

// The part of a row that follows the pointer (its hover) and reports a click outside its buttons; it paints
// the rows' rounded background, in the hover colour while the pointer is over it.
class TimeTrackerRowSurface : public QWidget {
    Q_OBJECT
public:
    explicit TimeTrackerRowSurface(CustomRoundedRectangle::CornerOptions corners, QWidget *parent = nullptr);

    bool isHovering() const { return m_isHovering; }

signals:
    void hoverChanged(bool hovering);
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovering(bool hovering);

    CustomRoundedRectangle::CornerOptions m_corners;
    bool m_isHovering = false;
};

// Fills a separator of the list across `width` with the colour: as thick as one point rounded to whole device
// pixels and starting on a device pixel, so that at a fractional scale (1.5) every separator has the same
// thickness rather than one or two pixel rows depending on where it falls. `top` is the line's top edge, `bottom`
// (the other) its bottom edge, in the painter's points.
void paintSeparatorBelow(QPainter &painter, qreal top, qreal width, const QColor &color);
void paintSeparatorAbove(QPainter &painter, qreal bottom, qreal width, const QColor &color);

// Strokes the rows' rounded outline (radius 4, one point wide, antialiased) just inside `rect`. Stroked in place:
// a kept picture of the stroke laid over the row differs from the stroke by a step of a channel at the corners,
// where the fill's own edge is part clear.
void paintRowOutline(QPainter &painter, const QRect &rect, const QColor &color);

// Fills the rectangle of the widget with the colour, its named corners rounded with the rows' radius of 4.
void paintRowBackground(QWidget *row, const QRectF &rect, CustomRoundedRectangle::CornerOptions corners,
                        const DynamicColor &fill);

} // namespace hv
