#include "Scenes/IdleTime/IdleTimeMessageWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/IdleTime/IdleTimeView.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace hv {

IdleTimeWindow::IdleTimeWindow(QWidget *parent) : QWidget(parent, windowStyleFlags({})) {
    // Desktop title bars have no subtitle: the title alone says it.
    setWindowTitle(localized("Idle time detected"));
}

// A prompt that took the keyboard from another program would swallow what the user types there, and a Space
// would answer it unread. The window manager would place the prompt where it places any new window, at an edge:
// it comes up in the middle of the screen the user is looking at, the one with the pointer.
void IdleTimeWindow::showInFront() {
    const bool programActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    setAttribute(Qt::WA_ShowWithoutActivating, !programActive);
    if (!isVisible()) {
        adjustSize();
        const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        centreOnScreen(this, screen ? screen : this->screen());
    }
    show();
    raise();
    if (programActive) {
        activateWindow();
    }
}

void IdleTimeWindow::dismiss() {
    m_dismissed = true;
    close();
}

void IdleTimeWindow::closeEvent(QCloseEvent *event) {
    if (m_dismissed) {
        QWidget::closeEvent(event);
    } else {
        event->ignore();
    }
}

void IdleTimeWindow::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

IdleTimeMessageWindowController::IdleTimeMessageWindowController(std::unique_ptr<IdleTimeWindow> window,
                                                                 IdleTimeView *view)
    : m_window(std::move(window)), m_view(view), m_base(m_window.get()) {}

IdleTimeMessageWindowController::~IdleTimeMessageWindowController() = default;

IdleTimeMessageWindowController *IdleTimeMessageWindowController::create(DataProvider &provider,
                                                                         const TimeEntry &timeEntry,
                                                                         const QDateTime &idleStartDate,
                                                                         double idleDuration) {
    auto window = std::make_unique<IdleTimeWindow>();
    window->resize(contentSize);
    const QPointer<IdleTimeWindow> weakWindow(window.get());
    const QPointer<DataProvider> weakProvider(&provider);
    auto onDismiss = [weakWindow, weakProvider] {
        if (weakWindow) {
            weakWindow->dismiss();
        }
        if (weakProvider) {
            idleTimeManager(*weakProvider).clearWindowController();
        }
    };
    auto *view = new IdleTimeView(provider, timeEntry, idleStartDate, idleDuration, onDismiss, window.get());
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Titled only, and as high as the prompt's content at its width, which the user cannot change.
    setWindowStyle(window.get(), {});
    return new IdleTimeMessageWindowController(std::move(window), view);
}

void IdleTimeMessageWindowController::showInFront() {
    m_window->showInFront();
}

bool IdleTimeMessageWindowController::isAnswering() const {
    return m_view && m_view->state().isLoading();
}

} // namespace hv
