#include "Scenes/_Components/InfoPopover.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PopoverPlacement.h"
#include "Scenes/_Components/TranslucentWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace hv {

namespace {

constexpr qreal radius = 8;
constexpr int arrowHalfWidth = 8;

// The popover's rounded body and the arrow on the edge that faces its anchor.
struct PopoverOutline {
    QPainterPath shape;
    QPainterPath arrow;
};

// The arrow stands at the given point along its edge (none: the middle), kept clear of the rounded corners.
PopoverOutline popoverOutline(const QRect &rect, Qt::Edge edge, std::optional<int> arrowAt = std::nullopt) {
    const int d = PopoverFrame::arrowDepth;
    const QRectF body = QRectF(rect).adjusted(edge == Qt::RightEdge ? d : 0.5, edge == Qt::BottomEdge ? d : 0.5,
                                              edge == Qt::LeftEdge ? -d : -0.5, edge == Qt::TopEdge ? -d : -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    QPointF c = body.center();
    if (arrowAt) {
        const qreal clear = radius + arrowHalfWidth;
        if (edge == Qt::LeftEdge || edge == Qt::RightEdge) {
            c.setY(
                std::clamp(qreal(*arrowAt), body.top() + clear, std::max(body.top() + clear, body.bottom() - clear)));
        } else {
            c.setX(
                std::clamp(qreal(*arrowAt), body.left() + clear, std::max(body.left() + clear, body.right() - clear)));
        }
    }
    switch (edge) {
    case Qt::RightEdge:
        arrow.moveTo(body.left() + 1, c.y() - arrowHalfWidth);
        arrow.lineTo(body.left() - d + 0.5, c.y());
        arrow.lineTo(body.left() + 1, c.y() + arrowHalfWidth);
        break;
    case Qt::LeftEdge:
        arrow.moveTo(body.right() - 1, c.y() - arrowHalfWidth);
        arrow.lineTo(body.right() + d - 0.5, c.y());
        arrow.lineTo(body.right() - 1, c.y() + arrowHalfWidth);
        break;
    case Qt::TopEdge:
        arrow.moveTo(c.x() - arrowHalfWidth, body.bottom() - 1);
        arrow.lineTo(c.x(), body.bottom() + d - 0.5);
        arrow.lineTo(c.x() + arrowHalfWidth, body.bottom() - 1);
        break;
    case Qt::BottomEdge:
        arrow.moveTo(c.x() - arrowHalfWidth, body.top() + 1);
        arrow.lineTo(c.x(), body.top() - d + 0.5);
        arrow.lineTo(c.x() + arrowHalfWidth, body.top() + 1);
        break;
    }
    arrow.closeSubpath();
    return {shape, arrow};
}

} // namespace

PopoverFrame::PopoverFrame(QWidget *content, Closing closing)
    : QWidget(nullptr, (closing == Closing::withOtherWindows ? Qt::Popup : Qt::Tool) | Qt::FramelessWindowHint),
      m_content(content), m_closing(closing) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (closing == Closing::onPressOutside) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) {
                hide();
            }
        });
    }
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
    // A window without a title bar: a reader names it by what it shows.
    setAccessibleName(content->accessibleName());
    controlTheme::follow(this);
}

void PopoverFrame::showRelativeTo(QWidget *anchor, Qt::Edge edge) {
    attachTo(anchor);
    m_anchor = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    setEdge(edge);
    place();
    show();
    raise();
}

void PopoverFrame::setEdge(Qt::Edge edge) {
    m_edge = edge;
    const int d = arrowDepth;
    layout()->setContentsMargins(edge == Qt::RightEdge ? d : 0, edge == Qt::BottomEdge ? d : 0,
                                 edge == Qt::LeftEdge ? d : 0, edge == Qt::TopEdge ? d : 0);
    adjustSize();
    // The arrow may have moved to another edge without the size changing.
    fitOutline();
}

// Beside the anchor within the screen, on the other side where the asked one has no room; the arrow points at the
// anchor wherever the popover had to move along it.
void PopoverFrame::place() {
    if (m_placing || !m_anchor.isValid()) {
        return;
    }
    m_placing = true;
    const PopoverPlacement placed = placePopover(m_anchor, size(), m_edge, availableGeometryAt(m_anchor));
    if (placed.side != m_edge) {
        setEdge(placed.side);
    }
    const QRect frame = placePopover(m_anchor, size(), m_edge, availableGeometryAt(m_anchor)).frame;
    const bool alongY = m_edge == Qt::LeftEdge || m_edge == Qt::RightEdge;
    m_arrowAt = alongY ? m_anchor.center().y() - frame.top() : m_anchor.center().x() - frame.left();
    move(frame.topLeft());
    fitOutline();
    update();
    m_placing = false;
}

void PopoverFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PopoverOutline outline = popoverOutline(rect(), m_edge, m_arrowAt);
    painter.fillPath(outline.shape, controlTheme::popoverBackground());
    painter.fillPath(outline.arrow, controlTheme::popoverBackground());
    painter.setPen(QPen(controlTheme::popoverBorder(), 1));
    painter.drawPath(outline.shape.united(outline.arrow).simplified());
}

void PopoverFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitOutline();
    // Content that grows while shown (another month, a longer list) keeps the popover on the screen.
    if (isVisible()) {
        place();
    }
}

void PopoverFrame::fitOutline() {
    const PopoverOutline outline = popoverOutline(rect(), m_edge, m_arrowAt);
    fitToOutline(this, outline.shape.united(outline.arrow));
}

void PopoverFrame::attachTo(QWidget *anchor) {
    m_anchorWidget = anchor;
    if (m_closing == Closing::onPressOutside && anchor->window()->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(anchor->window()->windowHandle());
    }
}

void PopoverFrame::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_closing == Closing::onPressOutside) {
        qApp->installEventFilter(this);
        activateWindow();
    }
}

void PopoverFrame::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    emit closed();
}

void PopoverFrame::keyPressEvent(QKeyEvent *event) {
    if (m_closing == Closing::onPressOutside && event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A press in a list opened from the panel (its pickers' popups and tool tip windows) belongs to that list.
bool PopoverFrame::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::WindowActivate && m_anchorWidget && watched == m_anchorWidget->window()) {
        // The anchor's window has the keyboard back, the window a row opened having closed: the panel, still shown
        // above it, takes the keyboard, so that Escape closes it.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && m_anchorWidget && m_anchorWidget->window()->isActiveWindow()) {
                activateWindow();
            }
        });
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) {
        return false;
    }
    auto *pressed = static_cast<QWidget *>(watched);
    const Qt::WindowType type = pressed->window()->windowType();
    if (pressed->window() == this || type == Qt::Popup || type == Qt::ToolTip) {
        return false;
    }
    hide();
    // The anchor's press would open the panel again.
    return m_anchorWidget && (pressed == m_anchorWidget || m_anchorWidget->isAncestorOf(pressed));
}

InfoPopoverViewController::InfoPopoverViewController(const QString &text, QObject *parent)
    : BaseStorybordlessNSViewController(parent), m_label(new QLabel()) {
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setText(text);
}

void InfoPopoverViewController::viewDidLoad() {
    QWidget *root = view();
    root->setMaximumWidth(400);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_label);
    // A short text hugs its width; a long one wraps at the widest the popover may be.
    const int natural = m_label->fontMetrics().horizontalAdvance(m_label->text()) + 1;
    m_label->setMinimumWidth(std::min(natural, 400 - 20));
}

InfoPopover::InfoPopover(const QString &text, QObject *parent)
    : QObject(parent), m_controller(new InfoPopoverViewController(text, this)),
      m_frame(new PopoverFrame(m_controller->view())) {}

InfoPopover::~InfoPopover() {
    delete m_frame;
}

void InfoPopover::show(QWidget *anchor, Qt::Edge edge) {
    m_frame->showRelativeTo(anchor, edge);
}

void InfoPopover::close() {
    m_frame->hide();
}

} // namespace hv
