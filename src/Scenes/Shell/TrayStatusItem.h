#pragma once

#include "Scenes/Shell/StatusItem.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <optional>

class QAction;
class QMenu;

namespace hv {

class TrayHostWatcher;

// The status item as an icon of the desktop's tray (StatusNotifierItem on current desktops, the XEmbed tray on
// older X11 panels) with the application's status menu. Qt decides between the two once for the whole process, when
// it makes the first tray icon: a StatusNotifier item where a watcher with a host is on the session bus then, else
// the XEmbed icon, which Qt itself docks again whenever an X11 tray comes or goes, but which no StatusNotifier-only
// tray ever shows. So the icon is made only once a tray is there, of either kind, however late it comes; Qt keeps a
// StatusNotifier item registered across restarts of the watcher by itself. Off X11 only a StatusNotifier watcher can
// show an icon: Qt's XEmbed fallback there is what warns "No such signal
// QPlatformNativeInterface::systemTrayWindowChanged" (only Qt's X11 platform has that signal) and shows nothing,
// which waiting for the host avoids. The title goes into the tool tip and into the menu's first item, which is
// disabled and hidden while the title is empty; the item takes the title when the menu is about to show, and while
// it shows.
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
    // show() waits for a tray (a StatusNotifier host on this bus, or an X11 tray on Qt's X11 platform) before it makes
    // the icon, whatever the platform.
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
    QPointer<TrayHostWatcher> m_watcher;
    bool m_wanted = false;
    QAction *m_titleAction;
    QString m_title;
    bool m_menuShown = false;
    QPointer<QAction> m_startStopAction;
    bool m_running = false;
};

} // namespace hv
