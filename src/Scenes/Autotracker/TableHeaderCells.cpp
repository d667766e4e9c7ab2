#include "Scenes/Autotracker/TableHeaderCells.h"

#include "Scenes/Autotracker/AutotrackerTableCells.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace hv {

QColor CustomBackgroundTableHeaderCell::backgroundColor() {
    return themed(QColor(Qt::white), QColor(0, 0, 0, qRound(255 * 0.1)));
}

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
    m_state = m_state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    m_allowsMixedState = false;
    emit changed();
    if (onCheckboxStateChange) {
        onCheckboxStateChange(m_state);
    }
}

namespace {

constexpr int checkboxSize = 14;
constexpr int titleMargin = 8;

} // namespace

CustomTableHeaderView::CustomTableHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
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
    m_checkboxCell = cell;
    if (cell) {
        connect(cell, &CheckboxTableHeaderCell::changed, viewport(), [this] { viewport()->update(); });
    }
}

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

    if (logicalIndex == 0 && m_checkboxCell) {
        paintCheckbox(*painter, checkboxRect(), m_checkboxCell->checkState(), m_checkboxCell->isEnabled());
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
        textRect.setRight(int(arrow.left()) - 4);
    }
    painter->setPen(controlTheme::secondaryLabel());
    painter->setFont(font());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, textRect.width()));
    painter->restore();
}

void CustomTableHeaderView::mousePressEvent(QMouseEvent *event) {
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
        if (m_checkboxCell && logicalIndexAt(event->position().toPoint()) == 0) {
            m_checkboxCell->checkboxClicked();
        }
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

namespace {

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
    return new ThemedSplitterHandle(orientation(), this);
}

} // namespace hv
