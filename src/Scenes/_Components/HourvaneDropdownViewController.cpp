/*
 * Shows the items of a dropdown and turns pointer, key and screen reader input into calls on a
 * delegate. setItems() replaces the list that the model and the painting delegate both read, then
 * resets the model so that the view asks for everything again. The highlight is a row number kept
 * apart from the view's selection, and it can move from the rows to the create-new button above
 * them. Key releases and hover reports from the list view move it, while a click, a confirming key
 * or a reader's selection ends in a call to the delegate. Coming near the end of the list is
 * reported too, with a throttle between reports.
 */
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include "ExtensionsAndHelpers/Extensions/Collection.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneDropdownCells.h"
#include "Scenes/_Components/HourvaneLoaderView.h"
#include "Scenes/_Components/KeyRelease.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <utility>

namespace hv {

// The rows of the list, one per item; the cells read the items from the controller.
class HourvaneDropdownItemsModel : public QAbstractListModel {
public:
    explicit HourvaneDropdownItemsModel(const QList<HourvaneDropdownTypes::Item> &items, QObject *parent)
        : QAbstractListModel(parent), m_items(items) {}

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    // The cells paint themselves; the text is what a reader hears of a row.
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
            return {};
        }
        return index.isValid() ? QVariant(spokenText(index.row())) : QVariant();
    }
    // Only a reader selects: its select action on a row chooses it as a click does.
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        const auto item = index.isValid() ? safeAt(m_items, index.row()) : std::nullopt;
        if (!item) {
            return Qt::NoItemFlags;
        }
        // A header stays enabled so that a reader can still reach it, but it cannot be selected; a
        // disabled row gets no flags at all.
        if (item->isGroup()) {
            return Qt::ItemIsEnabled;
        }
        return item->rowConfig()->enabled() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // Called after the controller has changed its list, and also with unchanged items just to have
    // each visible row painted again. The highlight is not held by the view, so it survives the
    // reset.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    // A row as the screen shows it: its text, then the header of its group, which stands above it.
    QString spokenText(int row) const {
        const HourvaneDropdownTypes::Item &item = m_items.at(row);
        if (item.isGroup()) {
            return accessibility::givenName(item.groupLabel());
        }
        QString text = item.rowConfig()->label().plainText();
        // The nearest header above names the group. With the items header "Recent", row "A", row
        // "B", row 2 passes "A" and stops at the header, giving "B - Recent"; a row with no header
        // above it keeps its own text.
        for (int above = row - 1; above >= 0; --above) {
            if (m_items.at(above).isGroup()) {
                text += QStringLiteral(" - ") + m_items.at(above).groupLabel();
                break;
            }
        }
        if (const auto &image = item.rowConfig()->leadingImage(); image && !image->spokenAs.isEmpty()) {
            text += QStringLiteral(", ") + image->spokenAs;
        }
        return accessibility::givenName(text);
    }

    // A reference to the controller's own list, not a copy: an assignment there is seen here at
    // once, but the view learns of it only through reset().
    const QList<HourvaneDropdownTypes::Item> &m_items;
};

namespace {

using ViewController = HourvaneDropdownTypes::ViewController;

// Paints each row from the controller's items and highlight; the checkmark is asked of the delegate at each
// painting, so the marks follow the owner's choice after every reload.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ViewController *controller) : QStyledItemDelegate(controller), m_controller(controller) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const auto item = safeAt(m_controller->items(), index.row());
        return {option.rect.width(), int(item ? item->height() : HourvaneDropdownTypes::Item::rowHeight)};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const auto item = safeAt(m_controller->items(), index.row());
        if (!item) {
            return;
        }
        if (item->isGroup()) {
            HourvaneDropdownTypes::GroupCell cell;
            cell.setTitle(item->groupLabel());
            cell.paint(*painter, option.rect);
            return;
        }
        const HourvaneDropdownTypes::RowConfig &row = *item->rowConfig();
        HourvaneDropdownTypes::RowCell cell;
        const bool showSelection = m_controller->config().showSelection;
        // The label holds either plain or attributed text, so a null string() is what allows
        // attributed() to be dereferenced below.
        if (const QString *text = row.label().string()) {
            cell.configure(showSelection, row.leadingImage(), *text, row.enabled());
        } else {
            cell.configure(showSelection, row.leadingImage(), *row.label().attributed(), row.enabled());
        }
        // The highlight comes from the controller and not from the state in the option, because
        // the view's own selection is kept empty.
        cell.setHighlighted(m_controller->selectedCell() == index.row());
        auto *delegate = m_controller->delegate();
        cell.setChecked(delegate && delegate->dropdownViewControllerIsSelected(m_controller, row));
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        cell.paint(*painter, option.rect, ratio);
    }

private:
    ViewController *m_controller;
};

} // namespace

HourvaneDropdownListView::HourvaneDropdownListView(QWidget *parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    // A reader's select action is the one way to a selection: the pointer and the keys move the highlight the
    // cells paint, which selectionCommand() keeps out of the selection.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by pixel makes the scroll bar's values pixels, which boundsChanged() relies on
    // when it compares them with endProximity.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events would arrive only while a button is held, and hover() would
    // miss the pointer passing over rows.
    setMouseTracking(true);
    // Headers and rows report their own heights through the cell delegate; uniform sizes would let
    // the view apply one item's height to the whole list.
    setUniformItemSizes(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A thin scroller over the rows, as overlay scrollers are, instead of a gutter beside them.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px 2px 0px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 0.45); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

// With no update for pointer and key events, a click does not also raise selectionChanged, which
// would choose the row a second time beside the clicked signal.
QItemSelectionModel::SelectionFlags HourvaneDropdownListView::selectionCommand(const QModelIndex &,
                                                                               const QEvent *) const {
    return QItemSelectionModel::NoUpdate;
}

void HourvaneDropdownListView::keyPressEvent(QKeyEvent *event) {
    // The list acts on releases; the view's own moves of its current row would only fight the highlight.
    m_pressedKeys.pressed(event);
    event->accept();
}

void HourvaneDropdownListView::keyReleaseEvent(QKeyEvent *event) {
    const ReportedKey key = m_pressedKeys.released(event);
    if (onKeyUp && key != ReportedKey::none) {
        onKeyUp(key);
    }
    event->accept();
}

// Presses noted earlier are dropped at each change of focus, so a key held while the focus moves
// does not act on the list when it is let go.
void HourvaneDropdownListView::focusInEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    QListView::focusInEvent(event);
}

void HourvaneDropdownListView::focusOutEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    QListView::focusOutEvent(event);
}

void HourvaneDropdownListView::mouseMoveEvent(QMouseEvent *event) {
    QListView::mouseMoveEvent(event);
    // Over empty space indexAt() gives an invalid index, whose row is -1, so leaving the last row
    // downwards counts as leaving the rows.
    hover(indexAt(event->position().toPoint()).row());
}

void HourvaneDropdownListView::leaveEvent(QEvent *event) {
    QListView::leaveEvent(event);
    hover(-1);
}

// Turns a stream of pointer positions into pairs of leave and enter. Going from row 2 to row 3
// reports (2, false) and then (3, true); moves inside one row report nothing. The new row is
// stored before the callbacks run, and the leave comes first so that the old highlight is gone
// before the new one is set.
void HourvaneDropdownListView::hover(int row) {
    if (row == m_hoveredRow) {
        return;
    }
    const int left = std::exchange(m_hoveredRow, row);
    if (!onMouseEntered) {
        return;
    }
    if (left >= 0) {
        onMouseEntered(left, false);
    }
    if (row >= 0) {
        onMouseEntered(row, true);
    }
}

ViewController::ViewController(Config config, QWidget *parent) : QWidget(parent), m_config(config) {
    m_button = new QPushButton(this);
    m_button->setFlat(true);
    m_button->setFont(controlTheme::systemFont(13, QFont::Medium));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setIconSize(QSize(14, 14));
    // The button stays out of sight, and out of the layout, until setAddProposal() gives it a
    // title.
    m_button->setHidden(true);
    m_button->setEnabled(false);
    connect(m_button, &QPushButton::clicked, this, [this] { buttonAction(); });

    m_tableView = new HourvaneDropdownListView(this);
    m_model = new HourvaneDropdownItemsModel(m_items, this);
    m_tableView->setModel(m_model);
    m_tableView->setItemDelegate(new CellDelegate(this));
    // With typed input the keyboard stays in the owner's input and the dropdown forwards the keys.
    m_tableView->setFocusPolicy(m_config.inputEnabled ? Qt::NoFocus : Qt::StrongFocus);
    m_tableView->onKeyUp = [this](ReportedKey key) { keyUp(key); };
    m_tableView->onMouseEntered = [this](int row, bool entered) { mouseEntered(row, entered); };
    connect(m_tableView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { confirmItemSelection(index.row()); });
    // The connection has to follow setModel(), which gives the view a new selection model;
    // replacing the model later would leave this handler on the old one.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                const QModelIndexList rows = selected.indexes();
                // The clear() below raises this signal again with nothing newly selected, and that
                // second call ends here.
                if (rows.isEmpty()) {
                    return;
                }
                const int row = rows.constFirst().row();
                // Nothing stays selected, so that the next select action chooses again; the choice, which reloads
                // the list and may close it, runs once the reader's call has returned.
                m_tableView->selectionModel()->clear();
                QTimer::singleShot(0, this, [this, row] { confirmItemSelection(row); });
            });
    m_tableView->setAccessibleName(localized("Suggestions"));
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { boundsChanged(); });
    // A change of range covers a list that grows or shrinks without being scrolled.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { boundsChanged(); });

    m_loader = new HourvaneLoaderView(this);
    m_loader->setSize(20);

    controlTheme::follow(this, [this] { styleButton(); });
    layOut();
}

// Highlighted from the keyboard, the button looks as a highlighted row does: on the accent, in the menu's selected
// text colour, its symbol too.
void ViewController::styleButton() {
    const QColor text = m_addProposalHighlighted ? controlTheme::selectedMenuItemText() : controlTheme::label();
    const QColor symbol = m_addProposalHighlighted ? text : controlTheme::controlAccent();
    // The names carry the alpha channel, so a translucent theme colour keeps its transparency in
    // the style sheet. The symbol's colour is part of its pixmap, which is why the icon is drawn
    // anew with each change of style.
    const QString background =
        m_addProposalHighlighted ? controlTheme::controlAccent().name(QColor::HexArgb) : QStringLiteral("transparent");
    m_button->setIcon(QIcon(controlTheme::symbol(QStringLiteral("plus.circle.fill"), symbol, 14, devicePixelRatioF())));
    QPalette buttonPalette = m_button->palette();
    buttonPalette.setColor(QPalette::ButtonText, text);
    m_button->setPalette(buttonPalette);
    m_button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 5px; "
                                           "padding: 0px; background: %1; color: %2; }")
                                .arg(background, text.name(QColor::HexArgb)));
}

void ViewController::setAddProposalHighlighted(bool highlighted) {
    if (highlighted == m_addProposalHighlighted) {
        return;
    }
    m_addProposalHighlighted = highlighted;
    styleButton();
}

ViewController::~ViewController() = default;

int ViewController::buttonHeight() const {
    return m_button->sizeHint().height();
}

// The space above the list must agree with layOut(). With a button 20 high and a list of 240, the
// top is 8 + 20 + 3 = 31 and the hint is 31 + 240 + 5 = 276; without the button it is 5 + 240 + 5
// = 250. Rounding up keeps a fractional height from cutting the last row.
QSize ViewController::sizeHint() const {
    const int top = m_button->isHidden() ? 5 : 8 + buttonHeight() + 3;
    return {200, top + int(std::ceil(m_scrollViewHeight)) + 5};
}

void ViewController::layOut() {
    const int w = width();
    int top = 5;
    // isHidden() tells whether the button itself was hidden, so the answer is right even before
    // the popover is on screen, when none of its children is visible yet.
    if (!m_button->isHidden()) {
        m_button->setGeometry(12, 8, std::max(0, w - 24), buttonHeight());
        top = 8 + buttonHeight() + 3;
    }
    m_tableView->setGeometry(0, top, w, std::max(0, height() - top - 5));
    m_loader->move((w - m_loader->width()) / 2, (height() - m_loader->height()) / 2);
}

void ViewController::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layOut();
    // A taller view may bring the end of the list into range without any scrolling.
    boundsChanged();
}

// False for -1, for a row past the end, for a header and for a disabled row, so a row that passes
// may be used with m_items.at() and has a row configuration.
bool ViewController::isEnabledRow(int row) const {
    const auto item = safeAt(m_items, row);
    return item && !item->isGroup() && item->rowConfig()->enabled();
}

void ViewController::updateRow(int row) {
    if (row >= 0 && row < m_model->rowCount({})) {
        m_tableView->update(m_model->index(row));
    }
}

// Only the upper bound is checked: -1 is accepted and means no highlight. The row highlighted
// before is not repainted here, so callers unhighlight it first or, as confirmItemSelection()
// does, reload the list afterwards. Highlighting a row also takes the highlight off the button.
void ViewController::highlightRow(int row) {
    if (row >= m_model->rowCount({})) {
        return;
    }
    m_selectedCell = row;
    setAddProposalHighlighted(false);
    updateRow(row);
}

// Clears the highlight only if this row still has it. When the pointer rests on row 2 and Down has
// moved the highlight to row 3, a late leave report for row 2 repaints that row and leaves row 3
// highlighted.
void ViewController::unhighlightRow(int row) {
    if (row < 0 || row >= m_model->rowCount({})) {
        return;
    }
    updateRow(row);
    if (m_selectedCell == row) {
        m_selectedCell = -1;
    }
}

// Used for keys and choices, where the row may be out of view. The pointer goes through
// highlightRow() instead, so that the list does not scroll under it.
void ViewController::selectRow(int row) {
    highlightRow(row);
    if (row >= 0 && row < m_model->rowCount({})) {
        m_tableView->scrollTo(m_model->index(row));
    }
}

// The list is assigned before the reset, since the model reads it by reference. The height counts
// at most visibleRows items: twelve items of 24 give 240, not 288, and an empty list gives 0. With
// selectOnAppear off, each new list starts without a highlight, whatever selectFirst says.
void ViewController::setItems(const QList<Item> &items, bool selectFirst) {
    m_items = items;
    qreal height = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(m_items.size(), visibleRows); ++i) {
        height += m_items.at(i).height();
    }
    m_scrollViewHeight = height;
    m_model->reset();
    if (!m_config.selectOnAppear) {
        resetSelection();
    } else if (selectFirst) {
        selectFirstRow();
    }
    updateGeometry();
    // Called last, so that a popover asking for sizeHint() from here gets the new height.
    if (onContentSizeChange) {
        onContentSizeChange();
    }
}

void ViewController::reloadData() {
    m_model->reset();
}

void ViewController::selectFirstRow() {
    if (m_items.isEmpty()) {
        return;
    }
    unhighlightRow(m_selectedCell);
    // A leading header is stepped over to row 1. If the header is the only item, highlightRow()
    // refuses row 1 and nothing is highlighted.
    selectRow(m_items.first().isGroup() ? 1 : 0);
}

// Callers leave out the argument; the method passes it to itself to look past headers while the
// highlight stays where it was. With the highlight on 2 and a header at 3, it calls itself with 3,
// finds row 4, takes the highlight off 2 and puts it on 4. If only headers follow, the highlight
// does not move.
void ViewController::selectNextRow(std::optional<int> from) {
    setAddProposalHighlighted(false);
    const int start = from.value_or(m_selectedCell);
    if (start == -1) {
        selectFirstRow();
        return;
    }
    const auto next = safeAt(m_items, start + 1);
    if (!next) {
        return;
    }
    if (next->isGroup()) {
        selectNextRow(start + 1);
        return;
    }
    unhighlightRow(m_selectedCell);
    selectRow(start + 1);
}

// Mirrors selectNextRow(), with the button as the last stop. With a header at 0 and the highlight
// on 1, it calls itself with 0, finds nothing at -1 and goes on to the button. The argument is the
// index of an existing header, so it cannot be mistaken for the -1 that means no highlight.
void ViewController::selectPreviousRow(std::optional<int> from) {
    if (m_addProposalHighlighted) {
        return;
    }
    const int start = from.value_or(m_selectedCell);
    if (start == -1) {
        selectFirstRow();
        return;
    }
    const auto previous = safeAt(m_items, start - 1);
    if (!previous) {
        // Above the first row only the create-new button is left.
        if (!m_button->isHidden() && m_button->isEnabled()) {
            // Clearing the row sets m_selectedCell to -1, so Down from the button starts again at
            // the first row.
            unhighlightRow(m_selectedCell);
            setAddProposalHighlighted(true);
        }
        return;
    }
    if (previous->isGroup()) {
        selectPreviousRow(start - 1);
        return;
    }
    unhighlightRow(m_selectedCell);
    selectRow(start - 1);
}

// The delegate is told even when there is no usable row: with no highlight, or one on a disabled
// row, it receives an empty pointer and must check for it. A click on such a row is dropped in
// confirmItemSelection() instead.
void ViewController::confirmSelectedRow() {
    if (m_addProposalHighlighted) {
        buttonAction();
        return;
    }
    auto *delegate = m_delegate.get();
    if (!delegate) {
        return;
    }
    delegate->dropdownViewControllerDidSelect(this, isEnabledRow(m_selectedCell)
                                                        ? m_items.at(m_selectedCell).rowConfig()
                                                        : std::shared_ptr<const RowConfig>());
}

void ViewController::resetSelection() {
    // After setItems() the old number may lie beyond a shorter list; then there is no row to
    // repaint and setting -1 is enough.
    if (m_selectedCell >= 0 && m_selectedCell < m_model->rowCount({})) {
        unhighlightRow(m_selectedCell);
    }
    m_selectedCell = -1;
    setAddProposalHighlighted(false);
    m_tableView->scrollToTop();
}

void ViewController::focusList() {
    // The keyboard focus brings key events only in the active window, so the window is activated
    // first.
    window()->activateWindow();
    m_tableView->setFocus(Qt::PopupFocusReason);
}

void ViewController::setAddProposal(const std::optional<QString> &title) {
    // The space keeps the text off the symbol; a reader hears the title alone.
    m_button->setText(title ? QStringLiteral(" ") + *title : QString());
    m_button->setAccessibleName(title.value_or(QString()));
    // Hidden or shown before layOut() and sizeHint(), as both read this state to decide where the
    // list begins.
    m_button->setHidden(!title);
    m_button->setEnabled(title.has_value());
    // A button that is gone must not keep the highlight, or the confirming key would still press
    // it.
    if (!title) {
        setAddProposalHighlighted(false);
    }
    layOut();
    updateGeometry();
    if (onContentSizeChange) {
        onContentSizeChange();
    }
}

void ViewController::setLoading(bool loading) {
    if (loading) {
        m_loader->startAnimating();
    } else {
        m_loader->stopAnimating();
    }
}

void ViewController::mouseEntered(int row, bool entered) {
    if (!isEnabledRow(row)) {
        return; // headers and disabled rows are not tracked
    }
    // Moving from a row onto a header clears the highlight through the leave report, and the
    // header's own enter report is ignored above, so nothing is highlighted there.
    if (entered) {
        unhighlightRow(m_selectedCell);
        highlightRow(row);
    } else {
        unhighlightRow(row);
    }
}

// Reached from a click and, one turn of the event loop later, from a reader's selection. The row
// is checked here because the items may have changed in between. The reload comes after the
// delegate's call, so that the checkmarks follow the new choice; the controller therefore has to
// outlive that call.
void ViewController::confirmItemSelection(int row) {
    if (!isEnabledRow(row)) {
        return;
    }
    selectRow(row);
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownViewControllerDidSelect(this, m_items.at(row).rowConfig());
    }
    reloadData();
}

void ViewController::buttonAction() {
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownViewControllerDidChooseAddProposal(this);
    }
}

void ViewController::boundsChanged() {
    const QScrollBar *scroller = m_tableView->verticalScrollBar();
    const qreal visible = m_tableView->viewport()->height();
    const qreal content = scroller->maximum() + visible;
    // The room equals the scroll bar's maximum. At a maximum of 400, a value of 360 leaves 40,
    // under the 50 of endProximity, and is reported; 340 leaves 60 and is not. A list too short to
    // scroll has a room of 0 and counts as being at its end.
    const qreal room = content - visible;
    if (room - scroller->value() >= endProximity || m_reloadTask) {
        return;
    }
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownViewControllerDidReachEnd(this);
    }
    // The stored handle doubles as the throttle flag. The timer only clears it; the next scroll,
    // change of range or resize makes the test again.
    m_reloadTask = timer(
        endThrottle, false, [this] { m_reloadTask.reset(); }, this);
}

void ViewController::keyUp(ReportedKey key) {
    // focusList() can put the focus here even with typed input, so the setting is tested again to
    // keep a key from acting twice.
    if (m_config.inputEnabled) {
        return;
    }
    switch (key) {
    case ReportedKey::enter:
        confirmSelectedRow();
        break;
    case ReportedKey::escape:
        if (auto *delegate = m_delegate.get()) {
            delegate->dropdownViewControllerDidCancel(this);
        }
        break;
    case ReportedKey::down:
        selectNextRow();
        break;
    case ReportedKey::up:
        selectPreviousRow();
        break;
    case ReportedKey::deleteBackward:
    case ReportedKey::none:
        break;
    }
}

void ViewController::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The first row is highlighted before the delegate hears of the appearance, so the delegate
    // already finds the starting highlight in place.
    if (m_config.selectOnAppear) {
        selectFirstRow();
    }
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownViewControllerDidAppear(this);
    }
    if (!m_loader->isHidden()) {
        // The turning is started again once the popover is on screen, where the first frames would be lost.
        timer(
            0.1, false,
            [this] {
                // Loading may have ended during the delay, and starting then would show the
                // spinner again.
                if (!m_loader->isHidden()) {
                    m_loader->startAnimating();
                }
            },
            this);
    }
}

void ViewController::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // The next opening starts at the top without an old highlight, and the delegate is told only
    // after that.
    resetSelection();
    if (auto *delegate = m_delegate.get()) {
        delegate->dropdownViewControllerDidDisappear(this);
    }
}

} // namespace hv
