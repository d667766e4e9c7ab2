#pragma once

#include "Models/AutotrackerItem.h"
#include "Scenes/_Components/WeakDelegate.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace hv {

// Told of the pointer and the clicks on one tracked span of the day timeline.
class TimelineItemViewProtocol {
public:
    virtual ~TimelineItemViewProtocol() = default;
    virtual void timelineItemMouseEntered(const QString &itemId) = 0;
    virtual void timelineItemMouseExited(const QString &itemId) = 0;
    virtual void timelineItemClicked(const QString &itemId) = 0;
};

// One tracked span on the day timeline: a box in its application's colour, dimmed to 0.8 at rest and full
// while the pointer is over it. It reacts to the pointer only while its window is the active one; repeated
// entries or exits change nothing.
class TimelineItemView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineItemView(const QRectF &frame, QWidget *parent = nullptr);

    std::optional<AutotrackerItem> autotrackerItem;
    TimelineItemViewProtocol *delegate() const { return m_delegate.get(); }
    void setDelegate(TimelineItemViewProtocol *delegate) { m_delegate.set(delegate); }

    bool inView() const { return m_inView; }
    // The frame on the strip before rounding to whole pixels.
    const QRectF &frame() const { return m_frame; }
    QColor fillColor() const { return m_fill; }
    // The resting colour of the item.
    void applyRestingColor();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor itemColor() const;

    QRectF m_frame;
    WeakDelegate<TimelineItemViewProtocol> m_delegate;
    bool m_inView = false;
    QColor m_fill;
};

} // namespace hv
