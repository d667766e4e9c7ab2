#pragma once

#include "Scenes/_Components/View+Extensions.h"

#include <QObject>

#include <functional>

class QStyle;
class QWidget;

namespace hv {

// The width a vertical scroll bar takes beside a view's content: 0 where the style's scroll bars appear over
// the content, else the style's scroll bar width. The style draws one size of scroll bar for every control size.
int scrollerWidth(const QStyle *style, ControlSize controlSize = ControlSize::regular);

// Tells a view's content the scroller width when attached and again whenever the view's style changes.
class ScrollerStyleProvider : public QObject {
    Q_OBJECT
public:
    ScrollerStyleProvider(QWidget *view, std::function<void(int width)> content,
                          ControlSize controlSize = ControlSize::regular);

    int width() const { return m_width; }
    void setControlSize(ControlSize controlSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void measure();

    QWidget *m_view;
    std::function<void(int)> m_content;
    ControlSize m_controlSize;
    int m_width = 0;
};

} // namespace hv
