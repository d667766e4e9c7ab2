/*
 * Keeps a window in the application's theme, reports its closing, and builds views late. Setup
 * through the constructor or windowDidLoad applies the theme, puts the controller on the window as
 * event filter and registers for themeChanged, which leads back to applyTheme. Views get their
 * content on first request or at the first polish.
 */
#include "Scenes/_Components/BaseNSViews.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QEvent>

namespace hv {

BaseNSWindowController::BaseNSWindowController(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {
    // Within the constructor this virtual call runs the base version; overrides take part only in
    // later calls.
    setupWindow();
}

void BaseNSWindowController::windowDidLoad(QWidget *window) {
    if (m_window && m_window != window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    setupWindow();
}

void BaseNSWindowController::setupWindow() {
    applyTheme();
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->installEventFilter(this);
    }
    NotificationCenter::defaultCenter().replaceObserver(this, NotificationName::themeChanged,
                                                        [this](const Notification &) { applyTheme(); });
}

void BaseNSWindowController::applyTheme() {
    if (!m_window) {
        return;
    }
    QPalette palette = controlTheme::palette();
    const QColor background = colors::appBackground();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, background);
    }
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->update();
}

bool BaseNSWindowController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Close && onClose) {
        onClose();
    }
    // The close goes on to the window, so onClose runs first but cannot refuse it.
    return false;
}

BaseStorybordlessNSViewController::~BaseStorybordlessNSViewController() {
    // A parent deletes its own children, so only a parentless view is deleted here.
    if (m_view && !m_view->parent()) {
        delete m_view;
    }
}

QWidget *BaseStorybordlessNSViewController::view() {
    if (!m_view) {
        m_view = new QWidget();
        m_view->resize(viewSize());
        // m_view is already set, so viewDidLoad may call view() without building a second one.
        viewDidLoad();
    }
    return m_view;
}

void BaseNSView::ensureSetUp() {
    if (!m_setUp) {
        // Set before setup(), so a nested ensureSetUp() returns at once.
        m_setUp = true;
        setup();
    }
}

bool BaseNSView::event(QEvent *event) {
    if (event->type() == QEvent::Polish) {
        ensureSetUp();
    }
    return QWidget::event(event);
}

} // namespace hv
