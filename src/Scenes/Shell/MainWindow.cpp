#include "Scenes/Shell/MainWindow.h"

#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "Platform/WindowDecorations.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace hv {

namespace {

QList<QPointer<QWidget>> &hiddenWindows() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    // The window lists and the task bar name it; the content draws no title of its own.
    setWindowTitle(QStringLiteral("Hourvane"));
    setMinimumSize(minimumWidth, minimumHeight);
    setWindowStyle(this, {.closable = true, .miniaturizable = true, .resizable = true});
}

void MainWindow::closeEvent(QCloseEvent *event) {
    event->ignore();
    applicationWindows::hide();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    removeResizeHandle(windowHandle());
    if (m_centred) {
        return;
    }
    m_centred = true;
    applicationWindows::centreOnScreen(this);
}

void setWindowFlags(QWidget *window, Qt::WindowFlags flags, bool on) {
    const Qt::WindowFlags changed = on ? window->windowFlags() | flags : window->windowFlags() & ~flags;
    if (changed == window->windowFlags()) {
        return;
    }
    QWindow *handle = window->windowHandle();
    if (!window->isVisible() || !handle) {
        window->setWindowFlags(changed);
        return;
    }
    // A shown window is told its new hints in place: the widget's own way unmaps it and maps a new one, which
    // window managers answer late, without the request to stay on top, or not at all.
    window->overrideWindowFlags(changed);
    handle->setFlags(changed);
    removeResizeHandle(handle);
}

namespace applicationWindows {

void hide() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && window->isVisible() && type != Qt::Popup && type != Qt::ToolTip) {
            hiddenWindows().append(window);
            window->hide();
        }
    }
}

void activate(QWidget *mainWindow) {
    for (const QPointer<QWidget> &window : std::exchange(hiddenWindows(), {})) {
        if (window && window != mainWindow) {
            window->show();
        }
    }
    if (mainWindow) {
        bringToFront(mainWindow);
    }
}

void bringToFront(QWidget *window) {
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
}

void centreOnScreen(QWidget *window) {
    hv::centreOnScreen(window, window->screen());
}

bool isHidden(const QWidget *mainWindow) {
    return !mainWindow || !mainWindow->isVisible() || mainWindow->isMinimized();
}

} // namespace applicationWindows

} // namespace hv
