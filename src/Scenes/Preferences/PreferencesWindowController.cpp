/*
 * Pairs a top-level widget, which owns the preferences content, with a controller that creates it
 * and routes its keys. A key that reaches the window goes to the controller, which posts it as a
 * notification while the General tab is selected. Escape or the closing shortcut then closes the
 * window, unless a shortcut was being recorded. The window holds the controller, and the
 * controller the content, through a QPointer, because either side may end first.
 */
#include "Scenes/Preferences/PreferencesWindowController.h"

#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"
#include "Scenes/Preferences/PreferencesViewController.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace hv {

namespace {

class PreferencesWindow final : public QWidget {
public:
    explicit PreferencesWindow(PreferencesWindowController &controller)
        : QWidget(nullptr, windowStyleFlags({.closable = true})), m_controller(&controller) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(localized("Preferences"));
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        QWidget::keyPressEvent(event);
        // A shortcut being recorded takes every key, Escape and the closing keys too.
        const bool recording = isRecordingShortcut();
        // The recording state is read before the key is handed on: if the recorder stops listening
        // on this very key, an Escape that ended a recording must not close the window as well.
        if (m_controller) {
            m_controller->keyDown(*event);
        }
        // The keypad flag is masked out and does not matter, while Shift+Escape leaves a bit set
        // and so does not close.
        const bool escape = event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier);
        if (!recording && (escape || event->matches(QKeySequence::Close))) {
            // With WA_DeleteOnClose the deletion waits for the event loop, so the window outlives
            // this handler.
            close();
        }
    }

private:
    bool isRecordingShortcut() const {
        const QList<PreferencesGeneralShortcutSection *> sections = findChildren<PreferencesGeneralShortcutSection *>();
        return std::any_of(sections.cbegin(), sections.cend(), [](const PreferencesGeneralShortcutSection *section) {
            using Shortcut = PreferencesGeneralShortcutSection::Shortcut;
            // A page that is not the current one is hidden, so a section on it does not hold back
            // the closing keys.
            return section->isVisible() &&
                   (section->isListening(Shortcut::startStopTimer) || section->isListening(Shortcut::showHideApp));
        });
    }

    QPointer<PreferencesWindowController> m_controller;
};

} // namespace

PreferencesWindowController::PreferencesWindowController(DataProvider &provider, GlobalSettings::AppType appType,
                                                         QList<PreferencesTab> tabs) {
    auto *window = new PreferencesWindow(*this);
    m_viewController = new PreferencesViewController(provider, appType, std::move(tabs), window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewController);
    // The window takes the size of the selected tab, and the user cannot change it.
    setWindowStyle(window, {.closable = true});
    // Sized now, so that it is centred at its own size before it first shows.
    window->adjustSize();
    windowDidLoad(window);
}

PreferencesWindowController::~PreferencesWindowController() {
    // The view controller is a child of the window and goes with it.
    delete window();
}

PreferencesViewController *PreferencesWindowController::viewController() const {
    return m_viewController;
}

void PreferencesWindowController::keyDown(const QKeyEvent &event) {
    // With no page at all, selectedTab() is nullopt, which differs from general, so nothing is
    // posted.
    if (!m_viewController || m_viewController->selectedTab() != Preferences::general) {
        return;
    }
    // The copy lives until this function returns, so a receiver must not keep the pointer. It
    // travels as a QEvent *, and has to be read from the variant as that type.
    const std::unique_ptr<QKeyEvent> copy(event.clone());
    NotificationCenter::defaultCenter().post(NotificationName::preferencesWindowKeydownEvent,
                                             QVariant::fromValue(static_cast<QEvent *>(copy.get())));
}

} // namespace hv
