/*
 * Two small self-painted buttons for a row of the time-entry list, both driven by callbacks handed
 * over at construction. The first runs its one callback and swaps its image on hover; the second
 * builds a new menu on each press and copies its callbacks into the items. An empty callback is
 * allowed throughout: the first button then ignores the click, and the menu shows a disabled item.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerCellButtons.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>

namespace hv {

TimeTrackerCellContinueButton::TimeTrackerCellContinueButton(std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

void TimeTrackerCellContinueButton::enterEvent(QEnterEvent *event) {
    m_isHovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TimeTrackerCellContinueButton::leaveEvent(QEvent *event) {
    m_isHovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TimeTrackerCellContinueButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    // The flag follows the pointer even while the button is disabled, so the enabled state is
    // tested here as well. A disabled button shows the plain image at 40% opacity.
    const bool hover = m_isHovering && isEnabled();
    namedImage(hover ? QStringLiteral("time-tracker-timer-hover") : QStringLiteral("time-tracker-timer"))
        .paint(&painter, rect());
}

TimeTrackerCellMoreButton::TimeTrackerCellMoreButton(bool showSplit, Action onContinue, Action onDuplicate,
                                                     Action onSplit, Action onDelete, QWidget *parent)
    : QAbstractButton(parent), m_delegate{showSplit, std::move(onContinue), std::move(onDuplicate), std::move(onSplit),
                                          std::move(onDelete)} {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // popup() returns at once, so a menu still held by the unique_ptr would be destroyed
        // before it could be used. Ownership is released, and WA_DeleteOnClose makes the menu
        // delete itself when it closes.
        QMenu *menu = makeMenu().release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    });
}

std::unique_ptr<QMenu> TimeTrackerCellMoreButton::makeMenu() const {
    auto menu = std::make_unique<QMenu>();
    // The application's theme, which may not be the desktop's.
    menu->setPalette(controlTheme::palette());
    menu->setFont(controlTheme::systemFont(14));
    // QMenu shows no tooltips for its actions by default; without this the explanation on a
    // disabled "Split" would never appear.
    menu->setToolTipsVisible(true);
    const auto add = [&](const char *title, const Action &run) {
        QAction *item = menu->addAction(localized(title));
        item->setEnabled(bool(run));
        // The item keeps its own copy of the action: the menu may outlive the button.
        QObject::connect(item, &QAction::triggered, menu.get(), [run] {
            if (run) {
                run();
            }
        });
        return item;
    };
    add("Continue", m_delegate.onContinue);
    add("Duplicate", m_delegate.onDuplicate);
    if (m_delegate.showSplit) {
        QAction *split = add("Split", m_delegate.onSplit);
        // No duration is checked here: a missing callback is taken to mean that the entry is too
        // short to split.
        if (!m_delegate.onSplit) {
            split->setToolTip(localized("You can split only time entries longer than 2 minutes"));
        }
    }
    add("Delete", m_delegate.onDelete);
    return menu;
}

void TimeTrackerCellMoreButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The device pixel ratio is passed along so that the symbol can match the screen's resolution.
    painter.drawPixmap(rect(), controlTheme::symbol(QStringLiteral("entry-more"), viewColors::secondaryLabel(palette()),
                                                    side, devicePixelRatioF()));
}

} // namespace hv
