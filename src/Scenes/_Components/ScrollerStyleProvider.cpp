/*
 * Measures the width that a style's scroll bars take and hands it to a view's content callback, at
 * construction and after a change of style or control size.
 */
#include "Scenes/_Components/ScrollerStyleProvider.h"

#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace hv {

int scrollerWidth(const QStyle *style, ControlSize) {
    if (style->styleHint(QStyle::SH_ScrollBar_Transient)) {
        return 0;
    }
    return style->pixelMetric(QStyle::PM_ScrollBarExtent);
}

ScrollerStyleProvider::ScrollerStyleProvider(QWidget *view, std::function<void(int)> content, ControlSize controlSize)
    : QObject(view), m_view(view), m_content(std::move(content)), m_controlSize(controlSize) {
    view->installEventFilter(this);
    measure();
}

void ScrollerStyleProvider::setControlSize(ControlSize controlSize) {
    m_controlSize = controlSize;
    measure();
}

bool ScrollerStyleProvider::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::StyleChange) {
        measure();
    }
    return false;
}

void ScrollerStyleProvider::measure() {
    m_width = scrollerWidth(m_view->style(), drawnControlSize(m_controlSize));
    // This first runs inside the constructor, and also when the width has not changed. The
    // callback must not be empty, since calling an empty std::function throws.
    m_content(m_width);
}

} // namespace hv
