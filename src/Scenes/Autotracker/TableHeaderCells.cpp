/*
 * Paints and operates a table header whose first column may carry a checkbox. Mouse and keyboard
 * end in the same two places: the checkbox cell's click or the header's sectionClicked signal. The
 * cell holds the check state and emits changed, on which the viewport repaints. The view remembers
 * the section the keyboard was last on, but tests it again at each use, because a section can be
 * hidden or the checkbox disabled in between. A split view with a themed divider stands apart from
 * this at the end.
 */
#include "Scenes/Autotracker/TableHeaderCells.h"

#include "Scenes/Autotracker/AutotrackerTableCells.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTimer>

namespace hv {

// In the dark theme 255 * 0.1 is 25.5, which rounds to an alpha of 26.
QColor CustomBackgroundTableHeaderCell::backgroundColor() {
    return themed(QColor(Qt::white), QColor(0, 0, 0, qRound(255 * 0.1)));
}

// Sets the state from the program's side: changed is emitted for the repaint, but
// onCheckboxStateChange is not called, so a callback may call this without starting a loop.
void CheckboxTableHeaderCell::setCheckboxState(Qt::CheckState state, bool isEnabled) {
    m_allowsMixedState = state == Qt::PartiallyChecked;
    m_state = state;
    m_enabled = isEnabled;
    emit changed();
}

void CheckboxTableHeaderCell::checkboxClicked() {
    if (!m_enabled) {
        return;
    }
    // A mixed box counts as not checked, so a click on it gives Checked; a second click gives
    // Unchecked.
    m_state = m_state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    m_allowsMixedState = false;
    emit changed();
    // The new state is already stored and announced here, so a callback that calls
    // setCheckboxState has the last word.
    if (onCheckboxStateChange) {
        onCheckboxStateChange(m_state);
    }
}

namespace {

constexpr int checkboxSize = 14;
constexpr int titleMargin = 8;

} // namespace

CustomTableHeaderView::CustomTableHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    // A Tab stop, not a click's: a click on a title sorts and leaves the keyboard with the rows.
    setFocusPolicy(Qt::TabFocus);
    // A QHeaderView made on its own is not clickable by default; without this a mouse click would
    // emit no sectionClicked.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(controlTheme::systemFont(11, QFont::DemiBold));
}

void CustomTableHeaderView::setCheckboxCell(CheckboxTableHeaderCell *cell) {
    if (m_checkboxCell) {
        disconnect(m_checkboxCell, nullptr, this, nullptr);
    }
    // The view does not own the cell. The QPointer turns null when the cell is destroyed, and the
    // first column then goes back to a plain title.
    m_checkboxCell = cell;
    if (cell) {
        connect(cell, &CheckboxTableHeaderCell::changed, viewport(), [this] { viewport()->update(); });
    }
}

// Centres the box in section 0 as it is scrolled now. With the section at 0, 40 wide and 28 high,
// its centre is (19, 13) and the box starts at (13, 7). This rectangle only places the drawing:
// the mouse handlers take the whole section as the target.
QRect CustomTableHeaderView::checkboxRect() const {
    if (!m_checkboxCell || count() == 0) {
        return {};
    }
    const int left = sectionViewportPosition(0);
    const QRect section(left, 0, sectionSize(0), height());
    QRect box(0, 0, checkboxSize, checkboxSize);
    box.moveCenter(section.center());
    return box;
}

QSize CustomTableHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(28);
    return size;
}

void CustomTableHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, CustomBackgroundTableHeaderCell::backgroundColor());
    painter->setPen(controlTheme::separator());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (logicalIndex > 0) {
        painter->drawLine(rect.topLeft() + QPoint(0, 6), rect.bottomLeft() - QPoint(0, 6));
    }

    // Asks keyboardSection() instead of the stored member, so the ring shows on the section a key
    // press would really act on.
    const bool keyboardOn = hasFocus() && logicalIndex == keyboardSection();
    if (logicalIndex == 0 && m_checkboxCell) {
        const QRect box = checkboxRect();
        paintCheckbox(*painter, box, m_checkboxCell->checkState(), m_checkboxCell->isEnabled());
        if (keyboardOn) {
            controlTheme::paintFocusRing(*painter, QRectF(box).adjusted(-3.5, -3.5, 3.5, 3.5), 4);
        }
        // The checkbox takes the place of title and sort arrow, so the branch ends here and has to
        // undo the save itself.
        painter->restore();
        return;
    }

    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    QRect textRect = rect.adjusted(titleMargin, 0, -titleMargin, 0);
    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    if (sorted) {
        // A chevron that points the way the values run down the column: down when the greatest come first.
        const QRectF arrow(rect.right() - titleMargin - 8, rect.center().y() - 2.5, 8, 5);
        const bool down = sortIndicatorOrder() == Qt::DescendingOrder;
        QPen pen(controlTheme::secondaryLabel(), 1.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setRenderHint(QPainter::Antialiasing);
        const QPointF tip(arrow.center().x(), down ? arrow.bottom() : arrow.top());
        const qreal base = down ? arrow.top() : arrow.bottom();
        painter->drawPolyline(QList<QPointF>{{arrow.left(), base}, tip, {arrow.right(), base}});
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The title gives up room to the arrow. With rect.right() at 99 the arrow starts at 83 and
        // the text ends at 79, where an unsorted title runs to 91.
        textRect.setRight(int(arrow.left()) - 4);
    }
    painter->setPen(controlTheme::secondaryLabel());
    // The font has to be set before the title is elided, because the painter's fontMetrics()
    // measures with its current font.
    painter->setFont(font());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, textRect.width()));
    if (keyboardOn) {
        controlTheme::paintFocusRing(*painter, QRectF(rect).adjusted(1, 2, -1, -2), 4);
    }
    painter->restore();
}

// The one test of whether the keyboard can use a section. With a checkbox cell, section 0 depends
// on the cell's enabled flag alone, even when it is listed as sortable. The range check lets
// callers pass the initial -1.
bool CustomTableHeaderView::acts(int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex)) {
        return false;
    }
    if (logicalIndex == 0 && m_checkboxCell) {
        return m_checkboxCell->isEnabled();
    }
    return m_sortableSections.contains(logicalIndex);
}

// Falls back to the first acting section in visual order without storing it. A checkbox that is
// disabled and later enabled thus gets the keyboard back, unless a move or an action has stored
// another section meanwhile.
int CustomTableHeaderView::keyboardSection() const {
    if (acts(m_keyboardSection)) {
        return m_keyboardSection;
    }
    // The section the keyboard was on went (hidden, or a checkbox without rows): the first one that acts.
    for (int visual = 0; visual < count(); ++visual) {
        if (const int section = logicalIndex(visual); acts(section)) {
            return section;
        }
    }
    return -1;
}

// Walks in visual order, so moved columns are met as they appear, and skips sections that do not
// act. If 0, 2 and 4 act, a step of 1 from 0 lands on 2, or with toEnd on 4. With nothing further
// on, the keyboard stays put; it does not wrap round.
void CustomTableHeaderView::moveKeyboardSection(int step, bool toEnd) {
    const int from = keyboardSection();
    if (from < 0) {
        return;
    }
    int target = from;
    for (int visual = visualIndex(from) + step; visual >= 0 && visual < count(); visual += step) {
        if (const int section = logicalIndex(visual); acts(section)) {
            target = section;
            if (!toEnd) {
                break;
            }
        }
    }
    // Stored even without a move, which makes a fallback section the remembered one.
    m_keyboardSection = target;
    if (target != from) {
        viewport()->update();
        announceKeyboardSection();
    }
}

void CustomTableHeaderView::actOnKeyboardSection() {
    const int section = keyboardSection();
    if (section < 0) {
        return;
    }
    // Remembered before the click goes out, since its receivers may change which sections act.
    m_keyboardSection = section;
    if (section == 0 && m_checkboxCell) {
        m_checkboxCell->checkboxClicked();
    } else {
        // The table sorts on the header's click: the keyboard's is the same one.
        emit sectionClicked(section);
    }
    viewport()->update();
}

void CustomTableHeaderView::announceKeyboardSection() {
    // The header's sections are the table's column headers to a reader: the one under the keyboard is told as
    // focused, after the header itself was.
    auto *table = qobject_cast<QTableView *>(parentWidget());
    const int section = keyboardSection();
    // Focus is tested again because focusInEvent delays this call, and the keyboard may have left
    // by then.
    if (!table || section < 0 || !hasFocus() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface *tableNode = QAccessible::queryAccessibleInterface(table);
    // The table counts its row headers' column first.
    const int child = section + (table->verticalHeader() ? 1 : 0);
    // Section 2 is child 3 when the table has a vertical header, and child 2 when it has none.
    QAccessibleInterface *cell = tableNode ? tableNode->child(child) : nullptr;
    if (!cell || cell->role() != QAccessible::ColumnHeader) {
        return;
    }
    // A section is not a widget of its own, so the event names the table and points to the section
    // by child number.
    QAccessibleEvent focus(table, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

QString CustomTableHeaderView::accessibleName(int logicalIndex) const {
    return logicalIndex == 0 && m_checkboxCell ? localized("Select all") : QString();
}

QString CustomTableHeaderView::accessibleDescription(int logicalIndex) const {
    // Each check state returns from the switch, so a first section with a checkbox is not
    // described by its sort order.
    if (logicalIndex == 0 && m_checkboxCell) {
        switch (m_checkboxCell->checkState()) {
        case Qt::Checked:
            return localized("All selected");
        case Qt::PartiallyChecked:
            return localized("Some selected");
        case Qt::Unchecked:
            return localized("None selected");
        }
    }
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        return sortIndicatorOrder() == Qt::DescendingOrder ? localized("Sorted descending")
                                                           : localized("Sorted ascending");
    }
    return {};
}

void CustomTableHeaderView::keyPressEvent(QKeyEvent *event) {
    // Shift and the keypad flag are let through, so Enter on the keypad works. With Ctrl, Alt or
    // Meta the switch gets 0, matches no case and takes the default.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (plain ? event->key() : 0) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Two equal answers mean forward: Right in a left-to-right layout, and Left in a
        // right-to-left one, where both comparisons are false.
        const bool forward = (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
        moveKeyboardSection(forward ? 1 : -1, false);
        event->accept();
        return;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        moveKeyboardSection(event->key() == Qt::Key_End ? 1 : -1, true);
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key is accepted but acts once; its repeats would otherwise keep toggling the box
        // or flipping the sort.
        if (!event->isAutoRepeat()) {
            actOnKeyboardSection();
        }
        event->accept();
        return;
    default:
        // The item view's keys would move a current item the header does not show.
        QWidget::keyPressEvent(event);
    }
}

void CustomTableHeaderView::focusInEvent(QFocusEvent *event) {
    // Not the item view's: it would make a current item of a section, which the header does not show.
    QWidget::focusInEvent(event);
    viewport()->update();
    // Waits for the next turn of the event loop so that the header's own focus is told first. With
    // this as context, the call is dropped if the header is destroyed before.
    QTimer::singleShot(0, this, [this] { announceKeyboardSection(); });
}

void CustomTableHeaderView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    viewport()->update();
}

void CustomTableHeaderView::mousePressEvent(QMouseEvent *event) {
    // A press in the checkbox section is kept from QHeaderView, which would start its own section
    // click or resize. A disabled checkbox takes the press too, and its click then does nothing.
    m_pressedOnCheckbox =
        event->button() == Qt::LeftButton && m_checkboxCell && logicalIndexAt(event->position().toPoint()) == 0;
    if (m_pressedOnCheckbox) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void CustomTableHeaderView::mouseReleaseEvent(QMouseEvent *event) {
    if (m_pressedOnCheckbox) {
        m_pressedOnCheckbox = false;
        event->accept();
        // The click counts only if the release is in section 0 as well, so dragging away cancels
        // it. The cell is tested again because it may have been destroyed since the press.
        if (m_checkboxCell && logicalIndexAt(event->position().toPoint()) == 0) {
            m_checkboxCell->checkboxClicked();
        }
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

namespace {

// Asks for the divider colour at each paint, so a theme change needs a repaint and no stored
// colour.
class ThemedSplitterHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), CustomNSSplitView::dividerColor());
    }
};

} // namespace

CustomNSSplitView::CustomNSSplitView(QWidget *parent) : QSplitter(Qt::Horizontal, parent) {
    setHandleWidth(1);
    setChildrenCollapsible(true);
}

QColor CustomNSSplitView::dividerColor() {
    return themed(colorFromHex(QStringLiteral("#000000"), 0.08), colorFromHex(QStringLiteral("#FFFFFF"), 0.08));
}

QSplitterHandle *CustomNSSplitView::createHandle() {
    // The splitter is the handle's parent and therefore deletes it.
    return new ThemedSplitterHandle(orientation(), this);
}

} // namespace hv
