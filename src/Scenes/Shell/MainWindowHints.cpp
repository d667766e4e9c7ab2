#include "Scenes/Shell/MainWindowHints.h"

#include "Platform/WindowDecorations.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QWindow>

namespace hv {

MainWindowHints &MainWindowHints::shared() {
    static MainWindowHints *hints = [] {
        auto *made = new MainWindowHints();
        // It goes with the application, whose event filter it is.
        made->setParent(qApp);
        return made;
    }();
    return *hints;
}

MainWindowHints::MainWindowHints() {
    qApp->installEventFilter(this);
}

void MainWindowHints::setMainWindow(QWidget *window) {
    m_main = window;
    applyTaskbar();
    applyStackingToAll();
}

void MainWindowHints::setShownInTaskbar(QMainWindow *window, bool shown) {
    setMainWindow(window);
    m_shownInTaskbar = shown;
    const Qt::WindowFlags type = shown ? Qt::Window : Qt::Tool;
    if ((window->windowFlags() & Qt::WindowType_Mask) != type) {
        const bool visible = window->isVisible();
        const QRect frame = window->geometry();
        // The window is made anew, hidden: its next show carries the hints.
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | type);
        if (visible) {
            window->setGeometry(frame);
            window->show();
        }
    }
    applyTaskbar();
    window->menuBar()->setVisible(shown);
}

void MainWindowHints::setKeptOnTop(bool onTop) {
    m_keptOnTop = onTop;
    applyStackingToAll();
}

bool MainWindowHints::isOtherWindow(const QWidget *widget) const {
    // Dialogs, tool windows and popups are transient for their parent already, or not managed at all.
    return widget && widget != m_main && widget->isWindow() && widget->windowType() == Qt::Window;
}

bool MainWindowHints::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == m_main) {
            // Sent before the window is mapped: the states go into the property that Qt maps it with.
            applyTaskbar();
            m_taskbarAskedSinceShow = false;
            // A main window made anew (a change of its type) has a new id for the others to point at.
            QMetaObject::invokeMethod(this, &MainWindowHints::applyStackingToAll, Qt::QueuedConnection);
        } else if (isOtherWindow(widget)) {
            // After Qt has shown it, which deletes the hint of a window of this type.
            QMetaObject::invokeMethod(
                this,
                [this, window = QPointer<QWidget>(widget)] {
                    if (window && window->isVisible()) {
                        applyStacking(window);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    // Shown right after it was hidden (as a change of its type does), the window can be mapped again before the
    // window manager has let go of it, and letting go clears the states written before the map: once the manager
    // has mapped it, which comes before its first exposure, it is asked again as the owner of a mapped window's
    // states.
    if (event->type() == QEvent::Expose && m_main && watched == m_main->windowHandle() && !m_taskbarAskedSinceShow &&
        m_main->windowHandle()->isExposed()) {
        m_taskbarAskedSinceShow = true;
        if (!m_shownInTaskbar) {
            applyTaskbar();
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowHints::applyTaskbar() {
    if (m_main && m_main->windowHandle()) {
        setSkipTaskbarAndPager(m_main->windowHandle(), !m_shownInTaskbar);
    }
}

void MainWindowHints::applyStacking(QWidget *window) {
    if (!window->windowHandle()) {
        return;
    }
    const bool above = m_keptOnTop && m_main && m_main->isVisible() && m_main->windowHandle();
    setTransientFor(window->windowHandle(), above ? m_main->windowHandle() : nullptr);
}

void MainWindowHints::applyStackingToAll() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (isOtherWindow(widget) && widget->isVisible()) {
            applyStacking(widget);
        }
    }
}

} // namespace hv
