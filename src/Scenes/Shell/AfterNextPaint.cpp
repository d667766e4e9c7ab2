/*
 * Puts a one-shot event filter on a widget, which at the first paint event queues the work and
 * then removes itself.
 */
#include "Scenes/Shell/AfterNextPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace hv {

namespace {

class AfterNextPaint final : public QObject {
public:
    AfterNextPaint(QWidget *widget, std::function<void()> work) : QObject(widget), m_work(std::move(work)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            // The filter sees the event before the widget has painted, so the work is queued with
            // a zero timer, not called. With the widget as context, the timer's work is dropped if
            // the widget dies first.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(m_work));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void afterNextPaint(QWidget *widget, std::function<void()> work) {
    new AfterNextPaint(widget, std::move(work));
}

} // namespace hv
