#include "Scenes/Shell/TrayStatusItem.h"

#include "Scenes/Shell/DockTile.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/TrayHostWatcher.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>

namespace hv {

namespace {

// The menu-bar icon, with a green dot at its lower right while a timer runs.
QIcon statusIcon(bool running) {
    constexpr int side = 64;
    QPixmap pixmap = renderedIcon(QStringLiteral("statusBar_icon"), side);
    if (running) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(QColor(0x1F, 0xB3, 0x5C));
        painter.drawEllipse(QRectF(side * 0.55, side * 0.55, side * 0.4, side * 0.4));
    }
    return QIcon(pixmap);
}

} // namespace

TrayStatusItem::TrayStatusItem(QMenu *menu, QAction *startStopAction, QObject *parent)
    : QObject(parent), m_menu(menu), m_titleAction(new QAction(this)), m_startStopAction(startStopAction) {
    m_titleAction->setEnabled(false);
    m_titleAction->setVisible(false);
    const QList<QAction *> actions = menu->actions();
    menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), m_titleAction);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_menuShown = true;
        applyTitle();
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuShown = false; });
}

void TrayStatusItem::waitForStatusNotifierWatcher(const QDBusConnection &bus) {
    m_watcherBus = bus;
}

void TrayStatusItem::show() {
    m_wanted = true;
    if (m_tray) {
        m_tray->show();
        return;
    }
    const QString platform = QGuiApplication::platformName();
    if (m_watcherBus) {
        watchFor(*m_watcherBus);
    } else if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        watchFor(QDBusConnection::sessionBus());
    } else {
        // No desktop around the program (offscreen, a frame buffer): nothing to wait for.
        makeIcon();
    }
}

void TrayStatusItem::watchFor(const QDBusConnection &bus) {
    if (m_watcher) {
        return;
    }
    if (!bus.isConnected()) {
        Logger::log(QStringLiteral("No session bus: only an X11 tray can show the tray's icon"),
                    Logger::Level::warning);
    }
    m_watcher = new TrayHostWatcher(bus, this);
    connect(m_watcher, &TrayHostWatcher::trayAppeared, this, [this](TrayHostWatcher::Kind kind) {
        if (!m_tray) {
            Logger::log(kind == TrayHostWatcher::Kind::statusNotifier
                            ? QStringLiteral("A StatusNotifier host is on the session bus: the tray's icon shows")
                            : QStringLiteral("An X11 tray is on the screen: the tray's icon shows"),
                        Logger::Level::info);
        }
        makeIcon();
    });
    Logger::log(QStringLiteral("The tray's icon waits for a tray to show it"), Logger::Level::info);
}

void TrayStatusItem::makeIcon() {
    if (m_tray || !m_wanted) {
        return;
    }
    if (m_watcher) {
        m_watcher->deleteLater();
    }
    m_tray = new QSystemTrayIcon(statusIcon(m_running), this);
    m_tray->setToolTip(toolTip());
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, &TrayStatusItem::activated);
    m_tray->show();
}

TrayStatusItem::~TrayStatusItem() = default;

QString TrayStatusItem::toolTip() const {
    return m_title.isEmpty() ? QApplication::applicationDisplayName() : m_title;
}

// Called every second while a timer runs. The tray reads the whole item again after each change it hears of, and
// an exported menu sends every changed item over the bus, so the menu's item follows each tick of the title only
// while the menu is shown, and the tool tip only when its text changes.
void TrayStatusItem::setTitle(const StatusItemTitle &title) {
    m_title = title.text.trimmed();
    // The item comes and goes with the timer at once, not as the menu opens: a menu measures its items before it
    // says it opens, and one more item then would leave its last ones behind a scroll arrow.
    if (m_menuShown || m_titleAction->isVisible() == m_title.isEmpty()) {
        applyTitle();
    }
    if (m_tray && m_tray->toolTip() != toolTip()) {
        m_tray->setToolTip(toolTip());
    }
}

void TrayStatusItem::applyTitle() {
    m_titleAction->setText(m_title);
    m_titleAction->setVisible(!m_title.isEmpty());
}

void TrayStatusItem::setTimerRunning(bool running) {
    if (m_running == running) {
        return;
    }
    m_running = running;
    if (m_tray) {
        m_tray->setIcon(statusIcon(running));
    }
}

void TrayStatusItem::setStartStopEnabled(bool enabled) {
    if (m_startStopAction) {
        m_startStopAction->setEnabled(enabled);
    }
}

double TrayStatusItem::fontSize() const {
    const double size = QApplication::font().pointSizeF();
    return size > 0 ? size : 13.0;
}

} // namespace hv
