/*
 * Picks one of two icon names from the timer's state and a shared setting, and makes the chosen
 * one the application's window icon.
 */
#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "Scenes/Shell/DockTile.h"
#include "Services/RunningTimeEntryManager.h"

#include <QApplication>
#include <QIcon>

namespace hv {

void MainWindowController::updateAppIcon() {
    if (!m_dockTile) {
        return;
    }
    DataProvider *provider = dataProvider();
    // The provider is tested before it is dereferenced. Without a provider, or with the setting
    // off, the result is AppIconOn, even when no timer runs.
    const bool showsOff =
        AppSharedData::changeIconWhenTimerIsRunning() && provider && !runningTimeEntryManager(*provider).isRunning();
    const QString wanted = showsOff ? QStringLiteral("AppIconOff") : QStringLiteral("AppIconOn");
    // Called every second while a timer runs: the icon is replaced only when it changes.
    if (m_dockTile->imageName() != wanted) {
        m_dockTile->setImage(wanted);
    }
}

void WindowIconDockTile::setImage(const QString &name) {
    // The bare name is kept; the path is built only for loading, so AppIconOff comes from
    // :/icons/AppIconOff.svg.
    m_name = name;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
}

} // namespace hv
