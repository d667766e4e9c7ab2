#include "Scenes/Shell/TrayStatusItem.h"

#include "Scenes/Shell/DockTile.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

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
    : QObject(parent), m_tray(new QSystemTrayIcon(this)), m_titleAction(new QAction(this)),
      m_startStopAction(startStopAction) {
    m_titleAction->setEnabled(false);
    m_titleAction->setVisible(false);
    const QList<QAction *> actions = menu->actions();
    menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), m_titleAction);
    m_tray->setContextMenu(menu);
    setTimerRunning(false);
    m_tray->setToolTip(QApplication::applicationDisplayName());
}

void TrayStatusItem::show() {
    m_tray->show();
}

TrayStatusItem::~TrayStatusItem() = default;

void TrayStatusItem::setTitle(const StatusItemTitle &title) {
    const QString text = title.text.trimmed();
    m_titleAction->setText(text);
    m_titleAction->setVisible(!text.isEmpty());
    // Called every second while a timer runs: the tray reads the whole item again after each change it hears of.
    const QString toolTip = text.isEmpty() ? QApplication::applicationDisplayName() : text;
    if (m_tray->toolTip() != toolTip) {
        m_tray->setToolTip(toolTip);
    }
}

void TrayStatusItem::setTimerRunning(bool running) {
    if (m_running == running) {
        return;
    }
    m_running = running;
    m_tray->setIcon(statusIcon(running));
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
