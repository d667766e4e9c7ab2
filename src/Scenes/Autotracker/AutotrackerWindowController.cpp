#include "Scenes/Autotracker/AutotrackerWindowController.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Autotracker/AutotrackerTimelineView.h"
#include "Scenes/Autotracker/AutotrackerView.h"

#include <QVBoxLayout>

namespace hv {

AutotrackerWindowController::AutotrackerWindowController(DataProvider &provider)
    : m_window(std::make_unique<QWidget>(nullptr, Qt::Window)), m_content(new AutotrackerView()) {
    m_window->setWindowTitle(localized("Auto Tracker"));
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    m_window->setMinimumSize(820, 480);
    // Wide enough for the whole day's timeline, which keeps its scale and would scroll in a narrower window.
    m_window->resize(AutotrackerTimelineView::wholeDayWidth, 680);
    windowDidLoad(m_window.get());
    m_content->setup(provider);
}

AutotrackerWindowController::~AutotrackerWindowController() = default;

std::unique_ptr<BaseNSWindowController> AutotrackerWindowController::make(DataProvider &provider) {
    return std::make_unique<AutotrackerWindowController>(provider);
}

} // namespace hv
