#pragma once

#include "Scenes/Shell/StatusItem.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace hv {

// The status item as an icon of the desktop's tray (StatusNotifierItem on current desktops) with the
// application's status menu. The title goes into the tool tip and into the menu's first item, which is disabled
// and hidden while the title is empty; the item takes the title when the menu is about to show, and while it shows.
class TrayStatusItem final : public QObject, public StatusItem {
    Q_OBJECT

public:
    // The menu and its start/stop item are the application's; the menu must outlive the item. The icon stays off
    // the tray until show().
    TrayStatusItem(QMenu *menu, QAction *startStopAction, QObject *parent = nullptr);
    ~TrayStatusItem() override;

    // Registers the icon with the desktop's tray, over the session bus.
    void show();

    void setTitle(const StatusItemTitle &title) override;
    void setTimerRunning(bool running) override;
    void setStartStopEnabled(bool enabled) override;
    double fontSize() const override;

    QSystemTrayIcon &trayIcon() const { return *m_tray; }
    QAction &titleAction() const { return *m_titleAction; }

private:
    void applyTitle();

    QSystemTrayIcon *m_tray;
    QAction *m_titleAction;
    QString m_title;
    bool m_menuShown = false;
    QPointer<QAction> m_startStopAction;
    std::optional<bool> m_running;
};

} // namespace hv
