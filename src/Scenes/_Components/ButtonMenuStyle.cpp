/*
 * Takes over a button's painting through an event filter, so that a QAbstractButton can look like
 * a menu row without being subclassed. Enter, leave and focus events update two flags and ask for
 * a repaint; the paint event then reads them to choose the plain or the accented look. Other
 * events still reach the button untouched.
 */
#include "Scenes/_Components/ButtonMenuStyle.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace hv {

namespace {

const QMargins insets = edgeInsets(12, 3);

} // namespace

ButtonMenuStyle *ButtonMenuStyle::apply(QAbstractButton *button) {
    // The button is the style's parent and deletes it, so the caller need not keep the pointer.
    return new ButtonMenuStyle(button);
}

void ButtonMenuStyle::applyToAll(QWidget *container) {
    // The search goes through nested containers too, but buttons added later are not styled.
    for (QAbstractButton *button : container->findChildren<QAbstractButton *>()) {
        apply(button);
    }
}

ButtonMenuStyle::ButtonMenuStyle(QAbstractButton *button) : QObject(button), m_button(button) {
    button->setFont(controlTheme::systemFont(13, QFont::Medium));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(button->fontMetrics().height() + insets.top() + insets.bottom());
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
}

bool ButtonMenuStyle::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::Enter:
        m_hovering = true;
        m_button->update();
        break;
    case QEvent::Leave:
        m_hovering = false;
        m_button->update();
        break;
    case QEvent::FocusIn: {
        // A row the keyboard moved to is marked as the pointer marks it, as in a menu; the focus a window hands
        // its first control on showing, or a click, marks nothing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        m_keyboardFocus =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        m_button->update();
        break;
    }
    case QEvent::FocusOut:
        m_keyboardFocus = false;
        m_button->update();
        break;
    case QEvent::Paint:
        paint();
        // Consumes the event, so the button's own paintEvent does not draw over the row.
        return true;
    default:
        break;
    }
    return false;
}

void ButtonMenuStyle::paint() {
    QPainter painter(m_button);
    painter.setRenderHint(QPainter::Antialiasing);
    // One row can be hovered while another has the keyboard focus, and then both are marked.
    const bool marked = m_hovering || (m_keyboardFocus && m_button->hasFocus());
    if (marked) {
        QPainterPath row;
        row.addRoundedRect(QRectF(m_button->rect()), 5, 5);
        painter.fillPath(row, controlTheme::controlAccent());
    }
    painter.setFont(m_button->font());
    painter.setPen(marked ? QColor(Qt::white) : viewColors::label(m_button->palette()));
    painter.drawText(m_button->rect().marginsRemoved(insets), Qt::AlignLeft | Qt::AlignVCenter, m_button->text());
}

} // namespace hv
