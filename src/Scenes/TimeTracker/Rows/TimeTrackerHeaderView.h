#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "Networking/ServerConfigurationManager.h"
#include "Scenes/Pickers/Binding.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace hv {

class DataProvider;
class PopoverFrame;
class TimeTrackerHeaderButton;
class TimeTrackerSyncStore;

// The tool bar above the list: the logo in the middle; on the leading side the developer console (outside
// production), the automatic tracker (outside the store edition) and the screenshots indicator (when the
// workspace takes screenshots); on the trailing side "Refresh all", the compact layout and the settings. The
// tracker and screenshot tools carry a badge while the tracker is on and while a timer runs; the refresh icon
// turns during every synchronisation. A user-asked synchronisation ("Refresh all" or the menu's item) starts here
// and runs in the header's store.
class TimeTrackerHeaderView : public QWidget {
    Q_OBJECT
public:
    // The windows the header opens; a missing one opens nothing.
    struct Shell {
        std::function<void()> openDeveloperWindow;
        std::function<void()> openAutotrackerWindow;
        // The settings of the session shown in the popover of "Settings"; the popover owns what it returns.
        std::function<QWidget *(DataProvider &provider)> makeSettingsView;
    };
    // The build and the server it talks to decide two tools.
    struct Environment {
        ServerConfigurationManager::Environment server = ServerConfigurationManager::Environment::prod;
        GlobalSettings::AppType appType = GlobalSettings::appType;

        static Environment current();
    };

    static constexpr int headerHeight = 46;

    TimeTrackerHeaderView(DataProvider &provider, Binding<bool> isCompact, Binding<bool> isLoading, Shell shell = {},
                          Environment environment = Environment::current(), QWidget *parent = nullptr);
    // The settings popover is a window of its own; it goes with the header.
    ~TimeTrackerHeaderView() override;

    bool isAutotrackerActive() const { return m_isAutotrackerActive; }
    bool isScreenshotActive() const { return m_isScreenshotActive; }
    bool openSettings() const { return m_openSettings; }

    // Reads the loading flag again, for the screen to call when it changed the flag itself.
    void refreshLoading();

    void updateAutotrackerState();
    void updateScreenshotState();
    // Offline it only explains why not; otherwise it starts the spinner and a synchronisation.
    void startSynchronization();

    // The tools shown, in order; the ones a condition leaves out are absent.
    QList<TimeTrackerHeaderButton *> tools() const;
    TimeTrackerHeaderButton *tool(const QString &title) const;
    PopoverFrame *settingsPopover() const { return m_settingsPopover; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildTools();
    void setLoading(bool loading);
    void toggleSettings();

    QPointer<DataProvider> m_provider;
    Binding<bool> m_isCompact;
    Binding<bool> m_isLoading;
    Shell m_shell;
    Environment m_environment;
    bool m_isAutotrackerActive = false;
    bool m_isScreenshotActive = false;
    bool m_openSettings = false;
    QWidget *m_toolRow = nullptr;
    QHBoxLayout *m_tools = nullptr;
    PopoverFrame *m_settingsPopover = nullptr;
    TimeTrackerSyncStore *m_sync;
};

} // namespace hv
