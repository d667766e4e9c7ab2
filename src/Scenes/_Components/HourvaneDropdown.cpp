/*
 * Opens a list in a separate window beside an input widget and decides when it closes. Reports
 * from a text field or a text view meet in shared handlers, which open the list, move its
 * selection or start the delayed search; the list's own reports go on to the delegate. While the
 * window is up, an application-wide event filter watches clicks, deactivation and the input's
 * window. m_isOpening mutes the focus reports an opening causes, m_isSelecting marks a choice in
 * the list, and two button flags put a close off until the mouse button is up.
 */
#include "Scenes/_Components/HourvaneDropdown.h"

#include "Scenes/_Components/PopoverPlacement.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextView.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"
#include "Scenes/_Components/TranslucentWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace hv {

// The window of the list, drawn as a rounded popover without an arrow. With typed input it never takes the
// keyboard from the input; without, it is a popup that takes it. Every close goes through the dropdown's
// check, so none happens while the primary mouse button is held.
class HourvaneDropdownPopover : public QWidget {
public:
    static constexpr int border = 1;
    static constexpr qreal radius = 7;

    HourvaneDropdownPopover(HourvaneDropdown *dropdown, HourvaneDropdown::ViewController *content)
        : QWidget(nullptr, content->config().inputEnabled
                               ? Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                               : Qt::Popup | Qt::FramelessWindowHint),
          m_dropdown(dropdown), m_content(content) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating, content->config().inputEnabled);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(border, border, border, border);
        layout->setSpacing(0);
        // The layout makes the list a child of this window, so deleting the window deletes the
        // list too.
        layout->addWidget(content);
        controlTheme::follow(this);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(controlTheme::popoverBorder(), 1.0));
        painter.setBrush(controlTheme::popoverBackground());
        painter.drawRoundedRect(outline(), radius, radius);
    }

    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        QPainterPath shape;
        shape.addRoundedRect(outline(), radius, radius);
        fitToOutline(this, shape);
    }

    void closeEvent(QCloseEvent *event) override {
        if (!m_dropdown->popoverShouldClose()) {
            // Carried out once the button is up, so the click that asked for it is not lost.
            m_dropdown->m_closeWhenReleased = true;
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
    }

    void showEvent(QShowEvent *event) override {
        // A reader names the window it enters: the pop-up is the list it holds, named as its field is.
        const QString name = m_content->tableView()->accessibleName();
        setWindowTitle(name);
        setAccessibleName(name);
        QWidget::showEvent(event);
        m_dropdown->popoverDidShow();
    }

    // Closing and a plain hide() both end here, so either way the dropdown undoes its opening.
    void hideEvent(QHideEvent *event) override {
        QWidget::hideEvent(event);
        if (!m_dropdown->m_destroying) {
            m_dropdown->popoverDidClose();
        }
    }

private:
    // Half a unit in, the 1-wide pen fills the edge exactly: in a width of 100 the lines run at
    // 0.5 and 99.5 and cover 0 to 1 and 99 to 100.
    QRectF outline() const { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }

    HourvaneDropdown *m_dropdown;
    HourvaneDropdown::ViewController *m_content;
};

HourvaneDropdown::HourvaneDropdown(Config config, QObject *parent) : QObject(parent), m_config(std::move(config)) {}

void HourvaneDropdown::build() {
    if (m_controller) {
        return;
    }
    m_controller = new ViewController(m_config);
    m_popover = new HourvaneDropdownPopover(this, m_controller);
    m_controller->setDelegate(this);
    m_controller->onContentSizeChange = [this] {
        if (isShown()) {
            placePopover();
        }
    };
}

HourvaneDropdown::~HourvaneDropdown() {
    qApp->removeEventFilter(this);
    // The owner may be half destroyed by now: the popover goes without a report.
    m_destroying = true;
    // m_popover is emptied before the deletion starts, so isShown() answers false while the window
    // goes.
    delete std::exchange(m_popover, nullptr);
}

void HourvaneDropdown::setView(QWidget *view) {
    m_view = view;
}

// Making the list on demand changes nothing a caller can see, so it is allowed through a const dropdown.
HourvaneDropdown::ViewController *HourvaneDropdown::controller() const {
    const_cast<HourvaneDropdown *>(this)->build();
    return m_controller;
}

bool HourvaneDropdown::isShown() const {
    return m_popover && m_popover->isVisible();
}

qsizetype HourvaneDropdown::itemCount() const {
    return m_controller ? m_controller->items().size() : 0;
}

QWidget *HourvaneDropdown::popover() const {
    const_cast<HourvaneDropdown *>(this)->build();
    return m_popover;
}

bool HourvaneDropdown::popoverShouldClose() const {
    // The filter runs just while the list is up, so a press from before the opening is not in
    // m_primaryButtonDown; the button state Qt keeps covers that one.
    return !m_primaryButtonDown && !(QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void HourvaneDropdown::placePopover() {
    // m_positioningRect, where set, replaces the input as the anchor. The window is as wide as the
    // anchor: one 200 wide and a list hint 150 high give 200 by 152.
    QWidget *p = m_positioningRect ? m_positioningRect.data() : m_view.data();
    if (!p) {
        return;
    }
    const int width = p->width();
    const int height = m_controller->sizeHint().height() + 2 * HourvaneDropdownPopover::border;
    // Under its field, or over it where the screen ends below.
    const QRect anchor(p->mapToGlobal(QPoint(0, 0)), p->size());
    // The hv:: is needed, because the member of the same name hides the free function here.
    m_popover->setGeometry(
        hv::placePopover(anchor, QSize(width, height), Qt::BottomEdge, availableGeometryAt(anchor), 2).frame);
}

void HourvaneDropdown::open() {
    if (isShown()) {
        return;
    }
    if (!m_view || !m_view->isVisible()) {
        return;
    }
    build();
    // Set before show(), so focus events caused by the opening do not reach the delegate as
    // editing. The window is also placed, and the filter installed, before the delegate hears
    // dropdownDidShow().
    m_isOpening = true;
    placePopover();
    qApp->installEventFilter(this);
    m_popover->show();
    if (!config().inputEnabled) {
        m_controller->focusList();
        m_isOpening = false;
        return;
    }
    placeKeyboardInAnchor();
}

void HourvaneDropdown::placeKeyboardInAnchor() {
    QWidget *anchor = m_view;
    anchor->window()->activateWindow();
    anchor->setFocus(Qt::OtherFocusReason);
    if (anchor->hasFocus()) {
        finishOpening();
        return;
    }
    // The window manager activates the window later; until the keyboard has arrived, the focus events it
    // brings are the opening's own.
    timer(
        closeCheckDelay, false, [this] { finishOpening(); }, this);
}

void HourvaneDropdown::finishOpening() {
    if (auto *field = qobject_cast<QLineEdit *>(m_view.data())) {
        // end(false) drops a selection and puts the caret last, so the next key adds to the text.
        // A text view goes to the end of its current line instead.
        field->end(false);
    } else if (auto *textView = qobject_cast<QPlainTextEdit *>(m_view.data())) {
        textView->moveCursor(QTextCursor::EndOfLine);
    }
    m_isOpening = false;
}

void HourvaneDropdown::close() {
    if (isShown()) {
        // This is a request: closeEvent() may refuse it and leave it for the release of the
        // button.
        m_popover->close();
    }
}

void HourvaneDropdown::toggle() {
    if (isShown()) {
        close();
    } else {
        open();
    }
}

void HourvaneDropdown::popoverDidShow() {
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidShow(this);
    }
}

void HourvaneDropdown::popoverDidClose() {
    // The filter and both button flags belong to one showing, so they are cleared before the
    // delegate hears of the close.
    qApp->removeEventFilter(this);
    m_primaryButtonDown = false;
    m_closeWhenReleased = false;
    // The popup had the keyboard; activating the input's window gives it back.
    if (!config().inputEnabled && m_view) {
        m_view->window()->activateWindow();
    }
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidClose(this);
    }
}

bool HourvaneDropdown::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_primaryButtonDown = true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release counts only after a press seen while the list was up, so the end of a click
        // that began before the opening does not close the list.
        if (mouse->button() != Qt::LeftButton || !m_primaryButtonDown) {
            break;
        }
        m_primaryButtonDown = false;
        // A click elsewhere closes the list once the button is up; the anchor's own clicks are the owner's.
        const QPoint at = mouse->globalPosition().toPoint();
        const auto hits = [at](const QWidget *view) {
            return view && view->isVisible() && view->rect().contains(view->mapFromGlobal(at));
        };
        if (std::exchange(m_closeWhenReleased, false) ||
            (!hits(m_popover) && !hits(m_view) && !hits(m_positioningRect))) {
            // Queued, so the widget under the pointer handles the release before the list goes.
            QMetaObject::invokeMethod(this, &HourvaneDropdown::close, Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        close();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_view && watched == m_view->window()) {
            placePopover();
        }
        break;
    case QEvent::Hide:
        if (m_view && watched == m_view->window()) {
            // hide() skips the check for a held button: once the input's window is hidden, the
            // list goes at once.
            m_popover->hide();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The input's events.

void HourvaneDropdown::textDidChange() {
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownTextDidChange(this);
    }
    if (config().shouldOpenDropdownOnTextChange) {
        open();
    }
    // Each change restarts the wait, so three quick letters give three text changes and one search
    // request.
    if (m_searchDebounce) {
        m_searchDebounce->cancel();
    }
    m_searchDebounce = timer(
        searchDebounceInterval, false,
        [this] {
            // Emptied before the report, so a text change made by the delegate finds no finished
            // timer to cancel.
            m_searchDebounce.reset();
            if (auto *delegate = m_delegate.get()) {
                delegate->dropdownDidRequestSearch(this);
            }
        },
        this);
}

void HourvaneDropdown::editingBegan() {
    // An opening moves the focus into the input, and a choice in the list may bring it back;
    // neither is a new start of editing.
    if (m_isOpening || m_isSelecting) {
        return;
    }
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidBeginEditing(this);
    }
}

void HourvaneDropdown::editingEnded() {
    if (m_isOpening) {
        return;
    }
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidEndEditing(this);
    }
    timer(
        closeCheckDelay, false,
        [this] {
            // Where a row was chosen in the meantime, the check leaves the list alone and just
            // clears the mark. Otherwise the list closes closeCheckDelay after its input lost the
            // keyboard.
            if (!m_isSelecting) {
                close();
            }
            m_isSelecting = false;
        },
        this);
}

void HourvaneDropdown::downArrow() {
    if (isShown()) {
        m_controller->selectNextRow();
    } else if (config().shouldOpenDropdownOnTextChange) {
        // The first Down just opens the list, and the next one moves the selection. With opening
        // on text change switched off, Down leaves a closed list closed.
        open();
    }
}

void HourvaneDropdown::upArrow() {
    if (isShown()) {
        m_controller->selectPreviousRow();
    }
}

void HourvaneDropdown::enter() {
    if (isShown()) {
        m_controller->confirmSelectedRow();
    } else if (!config().selectOnAppear) {
        if (auto *delegate = m_delegate.get()) {
            // With selectOnAppear off, Enter on a closed list hands over a null row, so delegates
            // must accept null.
            delegate->dropdownDidSelect(this, nullptr);
        }
    }
}

// The field's and the text view's reports share the handlers above; the sender is ignored, since
// m_view is the one input.
void HourvaneDropdown::textFieldTextDidChange(QLineEdit *) {
    textDidChange();
}
void HourvaneDropdown::textFieldDidBecomeFirstResponder(QLineEdit *) {
    editingBegan();
}
void HourvaneDropdown::textFieldDidEndEditing(QLineEdit *) {
    editingEnded();
}
void HourvaneDropdown::textFieldDidPressDownArrow(QLineEdit *) {
    downArrow();
}
void HourvaneDropdown::textFieldDidPressUpArrow(QLineEdit *) {
    upArrow();
}
void HourvaneDropdown::textFieldDidPressEnter(QLineEdit *) {
    enter();
}
void HourvaneDropdown::textFieldDidPressEscape(QLineEdit *) {
    close();
}
void HourvaneDropdown::textViewTextDidChange(HourvaneBaseTextView *) {
    textDidChange();
}
void HourvaneDropdown::textViewDidBecomeFirstResponder(HourvaneBaseTextView *) {
    editingBegan();
}
void HourvaneDropdown::textViewDidEndEditing(HourvaneBaseTextView *) {
    editingEnded();
}
void HourvaneDropdown::textViewDidPressUpArrow(HourvaneBaseTextView *) {
    upArrow();
}
void HourvaneDropdown::textViewDidPressDownArrow(HourvaneBaseTextView *) {
    downArrow();
}
void HourvaneDropdown::textViewDidPressEnter(HourvaneBaseTextView *) {
    enter();
}
void HourvaneDropdown::textViewDidPressEscape(HourvaneBaseTextView *) {
    close();
}

// The list's reports.

void HourvaneDropdown::dropdownViewControllerDidAppear(ViewController *) {}
// Showing and hiding reach the delegate from the window's own events, so the list's two reports do
// nothing.
void HourvaneDropdown::dropdownViewControllerDidDisappear(ViewController *) {}

void HourvaneDropdown::dropdownViewControllerDidCancel(ViewController *) {
    close();
}

void HourvaneDropdown::dropdownViewControllerDidChooseAddProposal(ViewController *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidChooseAddProposal(this);
    }
}

bool HourvaneDropdown::dropdownViewControllerIsSelected(ViewController *, const RowConfig &row) {
    auto *delegate = m_delegate.get();
    return delegate && delegate->dropdownIsSelected(this, row);
}

void HourvaneDropdown::dropdownViewControllerDidSelect(ViewController *, const std::shared_ptr<const RowConfig> &row) {
    // Set before the report, so focus changes the delegate makes while it handles the choice are
    // already covered. The list is not closed here.
    m_isSelecting = true;
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidSelect(this, row);
    }
}

void HourvaneDropdown::dropdownViewControllerDidReachEnd(ViewController *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownDidReachEnd(this);
    }
}

} // namespace hv
