/*
 * Draws one message on a rounded surface and reports its dismissal once. A click on the surface
 * leads to finish(), and a click on the button runs the button's action before it; m_finished then
 * shuts out further input. drawsDark() picks the scheme for both the painted surface and the text,
 * and a palette change makes applyColors() set the text colours again.
 */
#include "Scenes/_Components/SnackbarView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace hv {

namespace {

constexpr int inset = 12;
constexpr qreal cornerRadius = 4;
// The keyboard's ring stands this far round the button, within the surface's inset: the button itself hugs its
// title.
constexpr QMargins ringRoom(4, 3, 4, 3);

// The thin material of each scheme, and its primary text.
QColor surface(bool dark) {
    // Both surfaces let a little of the window through: an alpha of 235 out of 255 is about 92 %
    // opaque, 240 about 94 %.
    return dark ? QColor(30, 30, 30, 235) : QColor(246, 246, 246, 240);
}

QColor primaryText(bool dark) {
    return dark ? QColor(255, 255, 255, 230) : QColor(0, 0, 0, 217);
}

} // namespace

SnackbarView::SnackbarView(const QString &title, std::optional<Snackbar::Button> button,
                           std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_buttonConfig(std::move(button)), m_onDismiss(std::move(onDismiss)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(8);
    m_title = new QLabel(title, this);
    // QLabel would otherwise detect markup in a message and render it as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(controlTheme::systemFont(13, QFont::Bold));
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Clicks on the title fall through to this view, so that mouseReleaseEvent() sees them.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (m_buttonConfig) {
        m_button = new QPushButton(m_buttonConfig->title, this);
        m_button->setFlat(true);
        QFont font = controlTheme::systemFont(13);
        font.setUnderline(true);
        m_button->setFont(font);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
        m_button->installEventFilter(this);
        connect(m_button, &QPushButton::clicked, this, [this] {
            // A click that arrives after the dismissal must not run the action.
            if (m_finished) {
                return;
            }
            if (m_buttonConfig->action) {
                m_buttonConfig->action();
            }
            finish();
        });
        row->addWidget(m_button, 0, Qt::AlignVCenter);
    }
    applyColors();
}

bool SnackbarView::drawsDark() const {
    return inverted(colorScheme(palette())) == ColorScheme::dark;
}

void SnackbarView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, surface(drawsDark()));
    if (m_button && m_button->hasFocus()) {
        // The parent paints the ring because a child is clipped to its own rectangle. A button of
        // 60 by 16 gets a ring of 68 by 22.
        controlTheme::paintFocusRing(painter, QRectF(m_button->geometry().marginsAdded(ringRoom)), 4);
    }
}

bool SnackbarView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_button) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The ring is the surface's to draw, round the button.
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackbarView::mouseReleaseEvent(QMouseEvent *event) {
    // The release has to land inside, so pressing, dragging off the surface and letting go cancels
    // the dismissal.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        finish();
    }
}

void SnackbarView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // This changes the palettes of the children, not of the view, so it does not bring the
        // same event back here.
        applyColors();
    }
}

void SnackbarView::finish() {
    if (m_finished) {
        return;
    }
    // Set before the callback runs, so a call that comes back into finish() returns at once.
    m_finished = true;
    // During the slide-out, clicks go to whatever lies under the surface.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_button) {
        // Mouse transparency does not stop the keyboard, so the button is disabled as well.
        m_button->setEnabled(false);
    }
    if (m_onDismiss) {
        m_onDismiss();
    }
}

void SnackbarView::applyColors() {
    const QColor text = primaryText(drawsDark());
    for (QWidget *child : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_button)}) {
        // A message without a button leaves m_button null.
        if (!child) {
            continue;
        }
        QPalette colors = child->palette();
        // The disabled group is included because finish() disables the button, whose title would
        // otherwise change colour while sliding out. WindowText colours the label, ButtonText the
        // button.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colors.setColor(group, QPalette::WindowText, text);
            colors.setColor(group, QPalette::ButtonText, text);
        }
        child->setPalette(colors);
    }
}

} // namespace hv
