#pragma once

#include <QScrollBar>

namespace hv {

// The list's vertical scroll bar: the knob as the style draws it, over no track.
class TimeTrackerNSScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit TimeTrackerNSScroller(QWidget *parent = nullptr) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace hv
