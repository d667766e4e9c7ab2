/*
 * Builds the scrolling list of workspaces from the store and rebuilds it whole on each
 * organizationsChanged. The rows and "Join" buttons that can take the keyboard are gathered in
 * m_stops while the list is built; the event filter on them moves the focus and remembers the last
 * one. Choosing a workspace goes straight to the onSelect callback, while declining goes through
 * an alert to the store, whose signal then brings the rebuild.
 */
#include "Scenes/Auth/Screens/AuthWorkspacePickerView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthWorkspaceCell.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PressableFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

// The padded rectangle of a row; a row that chooses its workspace does so on a click anywhere in it, or on
// Return or Space while it has the keyboard, which a ring shows.
class WorkspaceRow final : public PressableFrame {
public:
    // The base gets a copy of onTap, because the original is moved into the accessibility action
    // further down.
    WorkspaceRow(AuthWorkspaceCell *cell, std::function<void()> onTap) : PressableFrame(onTap) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(5, 7, 5, 7);
        layout->addWidget(cell);
        if (isPressable()) {
            setCursor(Qt::PointingHandCursor);
            accessibility::setPressable(
                this, QAccessible::Button,
                [cell] {
                    const std::optional<QString> detail = AuthWorkspaceCell::detail(cell->workspace());
                    return detail ? cell->workspace().name + QStringLiteral(", ") + *detail : cell->workspace().name;
                },
                std::move(onTap));
            setFocusPolicy(Qt::StrongFocus);
        }
        // The paint code reads its colours from the theme each time, so a repaint is enough to
        // follow a change.
        controlTheme::follow(this, [this] { update(); });
    }

protected:
    // Only a left release inside the row counts, so dragging off the row before letting go chooses
    // nothing.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            press();
        }
    }
};

// The organisation's box: a rounded frame around its rows.
class GroupBox final : public QWidget {
public:
    GroupBox() {
        controlTheme::follow(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(controlTheme::groupBoxBorder(), 1));
        painter.setBrush(controlTheme::groupBoxBackground());
        // A pen one pixel wide is centred on its path, so the path is inset by half a pixel. In a
        // box 100 wide it runs from 0.5 to 99.5, and the border fills the outermost pixels without
        // being cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// The thin line between two rows of a box.
class Separator final : public QWidget {
public:
    Separator() {
        setFixedHeight(1);
        controlTheme::follow(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), controlTheme::separator()); }
};

} // namespace

AuthWorkspacePickerView::AuthWorkspacePickerView(std::shared_ptr<AuthProvider> provider, QString subtitle,
                                                 QList<Organization> organizations, Token token,
                                                 std::function<void(Organization::Workspace)> onSelect,
                                                 std::function<void(QList<Organization>)> onDeclineAll,
                                                 std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_store(new AuthWorkspacePickerStore(std::move(provider), std::move(organizations),
                                                            std::move(token), std::move(onDeclineAll), this)),
      m_onSelect(std::move(onSelect)), m_onCancel(std::move(onCancel)) {
    auto *scroll = new QScrollArea();
    m_scroll = scroll;
    // The list takes the viewport's width, and its height when the rows need less, which gives the
    // stretch at the end of the list room to work.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop the scrolling: the wheel and ensureWidgetVisible still move the
    // list.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget();
    m_list->setAutoFillBackground(false);
    m_groups = new QVBoxLayout(m_list);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(16);
    // The scroll area takes ownership of the list here and turns the list's background filling on,
    // so it has to be turned off again after this call. The layout is already in place, as
    // setWidget requires.
    scroll->setWidget(m_list);
    // The list lies on the frame's surface; the scroll area would paint the window colour under it.
    m_list->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The rows take the keyboard, and the area scrolls to the one that has it; a stop on the area itself would
    // show nothing.
    scroll->setFocusPolicy(Qt::NoFocus);

    m_wrapper = screenParts::stepFrame(
        this, localized("Welcome to Hourvane"), std::move(subtitle), [this] { m_onCancel(); }, scroll);
    m_tasks = new ScreenTasks(this, m_store->tasks());
    // The store signals only after a decline, so the first fill needs a call of its own, made once
    // the list and its layout exist.
    connect(m_store, &AuthWorkspacePickerStore::organizationsChanged, this, &AuthWorkspacePickerView::reload);
    reload();
}

void AuthWorkspacePickerView::reload() {
    // Asked before the rows are deleted, since a deleted row can no longer hold the focus.
    const bool hadKeyboard = m_list->isAncestorOf(QApplication::focusWidget());
    // The stops point into the rows about to be deleted, so they are dropped first; m_lastStop
    // clears itself.
    m_stops.clear();
    // Deleting a group's widget takes its label, box and rows along. The stretch at the end has no
    // widget, and deleting null does nothing.
    while (QLayoutItem *item = m_groups->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Organization &organization : m_store->organizations()) {
        // An organisation can stay in the store without workspaces after a decline; it gets no
        // heading and no empty box.
        if (organization.workspaces.isEmpty()) {
            continue;
        }
        auto *box = new GroupBox();
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(4, 4, 4, 4);
        rows->setSpacing(5);
        for (const Organization::Workspace &workspace : organization.workspaces) {
            // Both callbacks ignore the invitation they are given and carry a copy of the
            // workspace, because choosing and declining need the whole of it.
            auto *cell = new AuthWorkspaceCell(
                workspace, [this, workspace](const auto &) { m_onSelect(workspace); },
                [this, workspace](const auto &) { confirmDecline(workspace); });
            // Stays empty for an invitation, which is answered by its buttons, and for a member
            // workspace that is not active.
            std::function<void()> onTap;
            if (!workspace.invitation && workspace.status == Organization::Workspace::Status::active) {
                onTap = [this, workspace] { m_onSelect(workspace); };
            }
            auto *row = new WorkspaceRow(cell, std::move(onTap));
            rows->addWidget(row);
            // Up and Down walk the rows: a row that chooses, or an invitation's "Join".
            QWidget *stop = row->isPressable() ? static_cast<QWidget *>(row) : cell->joinButton();
            if (stop) {
                stop->installEventFilter(this);
                m_stops.append(stop);
            }
            // Three rows get two separators. The last row is recognised by its id, so the ids
            // within an organisation must differ.
            if (workspace.id != organization.workspaces.last().id) {
                rows->addWidget(new Separator());
            }
        }
        auto *label = screenParts::text(organization.name, 12, screenParts::Tone::secondary, Qt::AlignLeft);
        label->setContentsMargins(0, 0, 0, 4);
        m_groups->addWidget(screenParts::column({label, box}, 0));
    }
    // Takes up the spare height, so a short list stays at the top.
    m_groups->addStretch(1);
    // The focus goes back only if the list had it, so a rebuild does not pull it away from another
    // control.
    if (hadKeyboard) {
        focusFirstRow();
    }
}

void AuthWorkspacePickerView::focusFirstRow() {
    if (!m_stops.isEmpty()) {
        m_stops.first()->setFocus(Qt::TabFocusReason);
    }
}

void AuthWorkspacePickerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The keyboard starts on the first row, so that Return chooses it, or, back from a later step, on the row that
    // led there; after the show, once the screen is laid out.
    QTimer::singleShot(0, this, [this] {
        // By the time this runs the picker may be hidden again, or a row may already have the
        // focus, which is then left alone.
        if (!isVisible() || m_list->isAncestorOf(QApplication::focusWidget())) {
            return;
        }
        // A rebuild since then has deleted the remembered stop, which leaves the pointer null and
        // sends the focus to the first row.
        if (m_lastStop && m_stops.contains(m_lastStop.data())) {
            m_lastStop->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(m_lastStop);
        } else {
            focusFirstRow();
        }
    });
}

bool AuthWorkspacePickerView::eventFilter(QObject *watched, QEvent *event) {
    // Only noted here; the event still goes on to the widget. The cast holds because reload
    // installs the filter on widgets.
    if (event->type() == QEvent::FocusIn) {
        m_lastStop = static_cast<QWidget *>(watched);
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
    const qsizetype at = m_stops.indexOf(static_cast<QWidget *>(watched));
    // Arrow keys may carry the keypad modifier, as they do on macOS, so it is let through. With
    // any other modifier, such as Shift, the key is left to the widget.
    if (step == 0 || at < 0 || (key->modifiers() & ~Qt::KeypadModifier)) {
        return QWidget::eventFilter(watched, event);
    }
    const qsizetype next = at + step;
    // With three stops, Down on the first goes from 0 to 1, while Down on the last gives 3 and
    // moves nothing.
    if (next >= 0 && next < m_stops.size()) {
        m_stops[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        m_scroll->ensureWidgetVisible(m_stops[next]);
    }
    // Taken even at either end, so the arrow does not travel on to the scroll area and scroll the
    // list.
    return true;
}

QList<AuthWorkspaceCell *> AuthWorkspacePickerView::cells() const {
    return m_list->findChildren<AuthWorkspaceCell *>();
}

// The row's layout made it the cell's parent. WorkspaceRow has no Q_OBJECT of its own, so
// qobject_cast could not tell it apart and dynamic_cast is used.
QWidget *AuthWorkspacePickerView::rowOf(const AuthWorkspaceCell *cell) const {
    auto *row = dynamic_cast<WorkspaceRow *>(cell->parentWidget());
    return row && row->isPressable() ? row : nullptr;
}

// Returns without waiting for the answer to matter: the action holds a guarded pointer and its own
// copy of the workspace, so it does nothing if the picker is gone by then.
void AuthWorkspacePickerView::confirmDecline(const Organization::Workspace &workspace) {
    AlertService::shared().show(
        localized("Decline invitation?"),
        stringWithFormat(localized("To get invited again, you’ll need to contact workspace admin."), {workspace.name}),
        AlertService::Action::cancel(),
        AlertService::Action{.title = localized("Decline"),
                             .action = [self = QPointer<AuthWorkspacePickerView>(this), workspace] {
                                 if (self) {
                                     self->m_store->decline(workspace);
                                 }
                             }});
}

} // namespace hv
