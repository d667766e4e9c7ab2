/*
 * Keeps the application's icon in step with the timer: updateAppIcon picks a name, and the dock
 * tile draws it and remembers it for the next comparison.
 */
#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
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
    // "Off" needs the setting on, a session and a stopped timer. Signed out, or with the setting
    // off, the icon is "AppIconOn" even though no timer runs.
    const bool showsOff =
        AppSharedData::changeIconWhenTimerIsRunning() && provider && !runningTimeEntryManager(*provider).isRunning();
    const QString wanted = showsOff ? QStringLiteral("AppIconOff") : QStringLiteral("AppIconOn");
    // Called every second while a timer runs: the icon is replaced only when it changes.
    if (m_dockTile->imageName() != wanted) {
        m_dockTile->setImage(wanted);
    }
}

QPixmap renderedIcon(const QString &name, int side) {
    return namedImage(name).pixmap(side, side);
}

void WindowIconDockTile::setImage(const QString &name) {
    // updateAppIcon compares against this name.
    m_name = name;
    QApplication::setWindowIcon(QIcon(renderedIcon(name, 256)));
}

} // namespace hv
