/*
 * Builds the console's window in one pass: a parentless widget is styled, sized and filled with
 * the root view. The controller owns that widget through a unique_ptr, while the layout and view
 * belong to the widget as Qt children, so m_view is a plain pointer that must not be deleted
 * separately.
 */
#include "Scenes/Developer/DeveloperWindowController.h"

#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Developer/DeveloperView.h"

#include <QVBoxLayout>

namespace hv {

namespace {
constexpr QSize minimumSize{720, 420};
}

DeveloperWindowController::DeveloperWindowController(DataProvider &provider, QObject *parent)
    : BaseNSWindowController(nullptr, parent), m_ownedWindow(std::make_unique<QWidget>()) {
    QWidget *window = m_ownedWindow.get();
    setWindowStyle(window, {.closable = true, .resizable = true});
    window->setMinimumSize(minimumSize);
    // The console's title bar carries no title; a reader still announces the window by what it is.
    window->setAccessibleName(localized("Developer console"));
    window->resize(contentSize);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new DeveloperView(provider, window);
    layout->addWidget(m_view);
    // Comes last, so the base class receives a window that already has its size and content.
    windowDidLoad(window);
}

DeveloperWindowController::~DeveloperWindowController() = default;

} // namespace hv
