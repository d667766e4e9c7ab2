#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/TranslucentWindow.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

namespace hv {

AutotrackerHoverPopoverViewController::AutotrackerHoverPopoverViewController(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_itemName(new QLabel(this)),
      m_itemTime(new QLabel(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    for (QLabel *label : {m_itemName, m_itemTime}) {
        // The name is an application's or window's own text.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    m_itemName->setFont(controlTheme::systemFont(12, QFont::DemiBold));
    m_itemTime->setFont(controlTheme::systemFont(11));
    NotificationCenter::defaultCenter().replaceObserver(this, NotificationName::themeChanged,
                                                        [this](const Notification &) { changeTheme(); });
    changeTheme();
    if (parent) {
        // The popover never takes the keyboard: Escape in the window beneath closes it, and the keyboard stays on
        // the control that has it.
        m_escape =
            new QShortcut(QKeySequence(Qt::Key_Escape), parent->window(), this, &QWidget::hide, Qt::WindowShortcut);
        m_escape->setEnabled(false);
        connect(this, &QObject::destroyed, m_escape, &QObject::deleteLater);
    }
}

void AutotrackerHoverPopoverViewController::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (m_escape) {
        m_escape->setEnabled(false);
    }
}

void AutotrackerHoverPopoverViewController::changeTheme() {
    // An opaque base under the timeline's translucent fill: the window floats over whatever is behind it.
    const QColor base = themed(QColor(Qt::white), colorFromHex(QStringLiteral("#202020")));
    const QColor fill =
        themed(colorFromHex(QStringLiteral("#f6f6f6"), 0.6), colorFromHex(QStringLiteral("#000000"), 0.29));
    m_background = fill;
    m_base = base;
    const QColor text = themed(colorFromHex(QStringLiteral("#333333")), colorFromHex(QStringLiteral("#f0f0f0")));
    for (QLabel *label : {m_itemName, m_itemTime}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    update();
}

void AutotrackerHoverPopoverViewController::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_itemName->setText(autotrackerItemName);
    m_itemTime->setText(autotrackerItemDuration);
    adjustSize();
    changeTheme();
    if (m_escape) {
        m_escape->setEnabled(true);
    }
}

void AutotrackerHoverPopoverViewController::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = outline();
    painter.setPen(QPen(controlTheme::popoverBorder(), 1));
    painter.setBrush(m_base);
    painter.drawRoundedRect(frame, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(frame, 6, 6);
}

void AutotrackerHoverPopoverViewController::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    QPainterPath shape;
    shape.addRoundedRect(outline(), 6, 6);
    fitToOutline(this, shape);
}

QRectF AutotrackerHoverPopoverViewController::outline() const {
    return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace hv
