#include "Scenes/_Components/WindowFrame.h"

#include "Scenes/_Components/View+Extensions.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace hv {

int decorationHeight(const QWidget *window) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return 0;
    }
    return window->frameGeometry().height() - window->height();
}

void setFrameHeight(QWidget *window, int frameHeight, int minimumHeight) {
    const int height = std::max(0, frameHeight - decorationHeight(window));
    window->setMinimumHeight(std::min(minimumHeight, height));
    setHeight(window, height);
}

RegularFrame regularFrame(const QWidget *window) {
    return {.content = window->geometry(), .position = window->frameGeometry().topLeft()};
}

namespace {

// Puts the strip in its place once the window manager has taken the title bar away: some managers keep the
// content where it stood inside the old frame when they do, which would move a strip placed before down by the
// title bar's height. A manager that never says so gets the place after a while all the same.
// A manager busy taking the frame away may also answer the strip's size with the whole old frame (the client grown
// to fill it), and the widget never learns of it: it keeps the size it asked for, so asking again through it does
// nothing. The placement therefore watches what the window system reports and asks again, through the window
// itself, until the strip has held its size for a while.
class StripPlacement final : public QObject {
public:
    static constexpr int pollMilliseconds = 20;
    static constexpr int settlingMilliseconds = 1500;
    static constexpr int heldMilliseconds = 1000;
    static constexpr int watchedMilliseconds = 20000;
    static constexpr const char *name = "hv.stripPlacement";

    StripPlacement(QWidget *window, QRect target) : QObject(window), m_window(window), m_target(target) {
        setObjectName(QString::fromLatin1(name));
        m_elapsed.start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &StripPlacement::placeWhenUndecorated);
        poll->start(pollMilliseconds);
    }

    static void end(QWidget *window) {
        delete window->findChild<StripPlacement *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    void placeWhenUndecorated() {
        QWindow *handle = m_window->windowHandle();
        if (!m_placed) {
            if ((handle && handle->frameMargins().top() > 0) && m_elapsed.elapsed() < settlingMilliseconds) {
                return;
            }
            m_window->setGeometry(m_target);
            m_placed = true;
            m_held.start();
            return;
        }
        // A window given its frame back is no longer a strip: what it is asked for next is not the manager's doing.
        if (!handle || !m_window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
            m_elapsed.elapsed() > watchedMilliseconds) {
            deleteLater();
            return;
        }
        // Only a size the manager imposed is undone: the strip may be dragged elsewhere meanwhile.
        if (handle->geometry().size() != m_target.size()) {
            handle->setGeometry(m_target);
            m_held.start();
        } else if (m_held.elapsed() >= heldMilliseconds) {
            deleteLater();
        }
    }

private:
    QWidget *m_window;
    QRect m_target;
    QElapsedTimer m_elapsed;
    QElapsedTimer m_held;
    bool m_placed = false;
};

} // namespace

// The places are the content's: what Qt knows of the frame around it lags behind a change of decoration, which the
// window manager makes in its own time.
void setStripFrame(QWidget *window, int frameHeight, QPoint position) {
    StripPlacement::end(window);
    const int height = std::max(0, frameHeight - decorationHeight(window));
    window->setMinimumHeight(0);
    window->resize(window->width(), height);
    (new StripPlacement(window, QRect(position, QSize(window->width(), height))))->placeWhenUndecorated();
}

void restoreRegularFrame(QWidget *window, const RegularFrame &frame, int minimumHeight) {
    StripPlacement::end(window);
    window->setGeometry(QRect(frame.content.topLeft(), QSize(window->width(), frame.content.height())));
    window->setMinimumHeight(std::min(minimumHeight, frame.content.height()));
}

} // namespace hv
