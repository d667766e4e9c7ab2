#pragma once

#include <QWidget>

#include <functional>

namespace hv {

// The day timeline's strip: 24 hour cells on the timeline's fill with a line between each two, the tracked
// spans as child boxes above them. It tells its owner when the pointer enters or leaves it, whether or not
// the window is active.
class HoverableBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int hourWidth = 48;
    static constexpr int dayWidth = 24 * hourWidth;
    static constexpr int stripHeight = 22;

    explicit HoverableBox(QWidget *parent = nullptr);

    std::function<void()> onHoverEnter;
    std::function<void()> onHoverExit;

    QSize sizeHint() const override { return {dayWidth, stripHeight}; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace hv
