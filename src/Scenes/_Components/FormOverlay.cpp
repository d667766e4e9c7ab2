/*
 * Dims a form and shows a card in a rounded frame over its middle. The overlay is a sibling of the
 * form, not its child, so disabling the form leaves the card usable. setCard() drives it: it puts
 * up or takes down the frame, switches the form off or on and runs the animation that fade()
 * prepares. An event filter on the form leads to follow(), which keeps backdrop and card in place.
 */
#include "Scenes/_Components/FormOverlay.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int fadeMs = 100;

// The card's surface: the window background, rounded, with a hairline outline in the primary colour.
class CardFrame final : public QWidget {
public:
    explicit CardFrame(QWidget *parent) : QWidget(parent) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 102));
        shadow->setBlurRadius(60);
        shadow->setOffset(0, 36);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The inset of 0.15 is half the 0.3 pen, so the outline stays inside the widget instead of
        // being clipped at its edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.15, 0.15, -0.15, -0.15), 10, 10);
        painter.fillPath(shape, viewColors::windowBackground().resolved(palette()));
        painter.setPen(QPen(viewColors::label(palette()), 0.3));
        painter.drawPath(shape);
    }
};

} // namespace

FormOverlay::FormOverlay(QWidget *form) : QWidget(form->parentWidget()), m_form(form) {
    form->installEventFilter(this);
    // Without this explicit hide, the overlay would appear together with its parent, before there
    // is a card.
    hide();
}

// The fade's effect lasts only while it runs: the card's shadow is an effect too, and Qt draws no effect inside
// another, so under a lasting fade every repaint within the card came out blank.
QPropertyAnimation *FormOverlay::fade(qreal to) {
    // An effect still in place is reused, so a fade that turns round starts from the opacity
    // reached so far. A new one starts at the opposite end: 0 when fading to 1, 1 when fading to
    // 0.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(1.0 - to);
        setGraphicsEffect(fade);
    }
    auto *animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setDuration(fadeMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(to);
    return animation;
}

void FormOverlay::setCard(QWidget *card) {
    QPropertyAnimation *const animation = fade(card ? 1.0 : 0.0);
    if (!card) {
        m_form->setEnabled(true);
        // The members are cleared at once, so card() is null while the frame can still be seen
        // fading.
        QPointer<QWidget> frame = m_frame;
        m_frame = nullptr;
        m_card = nullptr;
        connect(animation, &QPropertyAnimation::finished, this, [this, frame] {
            delete frame;
            if (!m_frame) {
                hide();
                setGraphicsEffect(nullptr);
            }
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // The frame owns its card through the layout, so a card on show is destroyed here too. The new
    // card must therefore be a different widget.
    delete m_frame;
    m_frame = new CardFrame(this);
    m_frame->layout()->addWidget(card);
    m_card = card;
    m_form->setEnabled(false);
    follow();
    show();
    raise();
    m_frame->show();
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        if (m_frame) {
            setGraphicsEffect(nullptr);
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool FormOverlay::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        follow();
    }
    return false;
}

void FormOverlay::follow() {
    // A form of 400 by 300 at (100, 50) gives an overlay of 480 by 360 at (60, 20). A card that
    // wants 200 by 100 then sits at (139, 129) within it; a larger one is cut to the overlay's
    // size.
    const QRect form = m_form->geometry();
    // The backdrop reaches a tenth beyond the form's edges.
    setGeometry(form.adjusted(-form.width() / 10, -form.height() / 10, form.width() / 10, form.height() / 10));
    if (m_frame) {
        const QSize size = m_frame->sizeHint().boundedTo(this->size());
        m_frame->setGeometry(QRect(rect().center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
}

void FormOverlay::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 102));
}

FormOverlay *formOverlay(QWidget *form) {
    return new FormOverlay(form);
}

} // namespace hv
