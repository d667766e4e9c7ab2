#pragma once

#include "Scenes/Shell/StatusItem.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <optional>

class QAction;
class QDBusServiceWatcher;
class QMenu;

namespace hv {

// The status item as an icon of the desktop's tray (StatusNotifierItem on current desktops) with the
// application's status menu. Off X11 only a StatusNotifier watcher can show the icon, and Qt asks for one only
// when the process makes its first tray icon, once for the whole session (without one it tries the X11 tray
// instead, which on Wayland warns "No such signal QPlatformNativeInterface::systemTrayWindowChanged" and shows
// nothing): there the icon is made only once the watcher is on the bus, however late it comes. The title goes into the
// tool tip and into the menu's first item, which is disabled and hidden while the title is empty; the item takes the
// title when the menu is about to show, and while it shows.
class TrayStatusItem final : public QObject, public StatusItem {
    Q_OBJECT

public:
    // The menu and its start/stop item are the application's; the menu must outlive the item. The icon stays off
    // the tray until show().
    TrayStatusItem(QMenu *menu, QAction *startStopAction, QObject *parent = nullptr);
    ~TrayStatusItem() override;

    // Makes the tray's icon with the item's state and registers it with the desktop's tray over the session bus;
    // until then the item only keeps its state, since the icon costs the start a connection to the bus.
    void show();
    // show() waits for a StatusNotifier watcher on this bus before it makes the icon, whatever the platform.
    void waitForStatusNotifierWatcher(const QDBusConnection &bus);

    void setTitle(const StatusItemTitle &title) override;
    void setTimerRunning(bool running) override;
    void setStartStopEnabled(bool enabled) override;
    double fontSize() const override;

    // None until show().
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    QAction &titleAction() const { return *m_titleAction; }

signals:
    // The user clicked the tray's icon.
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    void makeIcon();
    void watchFor(const QDBusConnection &bus);
    void applyTitle();
    QString toolTip() const;

    QPointer<QMenu> m_menu;
    QSystemTrayIcon *m_tray = nullptr;
    std::optional<QDBusConnection> m_watcherBus;
    QPointer<QDBusServiceWatcher> m_watcher;
    bool m_wanted = false;
    QAction *m_titleAction;
    QString m_title;
    bool m_menuShown = false;
    QPointer<QAction> m_startStopAction;
    bool m_running = false;
};

} // namespace hv
