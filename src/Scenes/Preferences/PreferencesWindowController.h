#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "Scenes/Preferences/PreferencesTab.h"
#include "Scenes/_Components/BaseNSViews.h"

#include <QPointer>

class QKeyEvent;

namespace hv {

class DataProvider;
class PreferencesViewController;

// The preferences window of the signed-in user: fixed at the width of its tabs, titled "Preferences", closable
// only. The window deletes itself when it closes; a controller that ends first takes its window with it. Key
// presses that no control of the window took are handed to the General tab's shortcut recorder while that tab
// is selected.
class PreferencesWindowController final : public BaseNSWindowController {
    Q_OBJECT
public:
    explicit PreferencesWindowController(DataProvider &provider, GlobalSettings::AppType appType,
                                         QList<PreferencesTab> tabs);
    ~PreferencesWindowController() override;

    // The window's content; none once the window is gone.
    PreferencesViewController *viewController() const;

    // A key press the window's controls left alone: posted as preferencesWindowKeydownEvent, a copy of the event
    // as its object, only while the General tab is selected.
    void keyDown(const QKeyEvent &event);

private:
    QPointer<PreferencesViewController> m_viewController;
};

} // namespace hv
