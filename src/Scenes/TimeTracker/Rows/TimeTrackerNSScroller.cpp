#include "Scenes/TimeTracker/Rows/TimeTrackerNSScroller.h"

#include <QStyleOptionSlider>
#include <QStylePainter>

namespace hv {

void TimeTrackerNSScroller::paintEvent(QPaintEvent *) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_ScrollBarSlider;
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ScrollBar, option);
}

} // namespace hv
