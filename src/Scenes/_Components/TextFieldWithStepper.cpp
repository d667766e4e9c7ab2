/*
 * Builds a number field with a pair of arrows and an optional label, and turns arrow presses and
 * the Up and Down keys into the owner's two callbacks. A press on Stepper emits a signal at once
 * and then on a timer; the surrounding widget forwards it to the increment or decrement callback.
 * The number stays with the owner, who is told of typed text through textChanged() and writes
 * results back with setText(). With bounds set, each decrement also replaces the stepper, so a
 * pointer from stepper() must not be kept.
 */
#include "Scenes/_Components/TextFieldWithStepper.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace hv {

Stepper::Stepper(QWidget *parent) : QWidget(parent), m_repeat(new QTimer(this)) {
    setFixedSize(sizeHint());
    setCursor(Qt::ArrowCursor);
    connect(m_repeat, &QTimer::timeout, this, [this] {
        // The first timeout comes after the 400 ms set on press; from then on the steps follow
        // every 50 ms.
        m_repeat->setInterval(50);
        step();
    });
    controlTheme::follow(this);
}

void Stepper::step() {
    if (m_pressed == Half::up) {
        emit incremented();
    } else if (m_pressed == Half::down) {
        emit decremented();
    }
}

void Stepper::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // At the fixed height of 22, a y below 11 is the upper half, and 11 itself already counts as
    // the lower.
    m_pressed = event->position().y() < height() / 2.0 ? Half::up : Half::down;
    update();
    // The timer starts before the first step because that step may run the owner's callback and
    // schedule this stepper for deletion. Nothing after the step touches the widget.
    m_repeat->start(400);
    step();
}

void Stepper::mouseReleaseEvent(QMouseEvent *) {
    m_pressed = Half::none;
    m_repeat->stop();
    update();
}

void Stepper::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(controlTheme::fieldBorder(), 1));
    painter.setBrush(controlTheme::fieldBackground());
    painter.drawRoundedRect(box, 4, 4);
    if (m_pressed != Half::none) {
        QColor pressed = controlTheme::label();
        pressed.setAlphaF(0.12f);
        const QRectF half = m_pressed == Half::up ? QRectF(box.left(), box.top(), box.width(), box.height() / 2)
                                                  : QRectF(box.left(), box.center().y(), box.width(), box.height() / 2);
        // The pressed half is a plain rectangle, so it is clipped to the rounded box to keep its
        // tint out of the corners.
        QPainterPath clip;
        clip.addRoundedRect(box, 4, 4);
        painter.setClipPath(clip);
        painter.fillRect(half, pressed);
        painter.setClipping(false);
    }
    const QColor arrow = isEnabled() ? controlTheme::secondaryLabel() : controlTheme::disabledControlText();
    painter.setPen(QPen(arrow, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal cx = box.center().x();
    // The arrows sit 30 percent in from the top and bottom. The box runs from 0.5 to 21.5, so the
    // upper one is placed around 0.5 + 6.3 = 6.8 and the lower one around 15.2.
    const qreal up = box.top() + box.height() * 0.3;
    const qreal down = box.bottom() - box.height() * 0.3;
    painter.drawPolyline(QPolygonF({{cx - 2.5, up + 1.5}, {cx, up - 1}, {cx + 2.5, up + 1.5}}));
    painter.drawPolyline(QPolygonF({{cx - 2.5, down - 1.5}, {cx, down + 1}, {cx + 2.5, down - 1.5}}));
}

TextFieldWithStepper::TextFieldWithStepper(const std::optional<QString> &label, const QString &text, Options options,
                                           std::function<void()> onIncrement, std::function<void()> onDecrement,
                                           QWidget *parent)
    : TextFieldWithStepper(label ? std::optional(localized(*label)) : std::nullopt, text, options,
                           std::move(onIncrement), std::move(onDecrement), parent, 0) {}

TextFieldWithStepper *TextFieldWithStepper::withPlainLabel(const std::optional<QString> &label, const QString &text,
                                                           Options options, std::function<void()> onIncrement,
                                                           std::function<void()> onDecrement, QWidget *parent) {
    return new TextFieldWithStepper(label, text, options, std::move(onIncrement), std::move(onDecrement), parent, 0);
}

// The unused int only sets this constructor apart from the public one, which translates the label
// first. Without it the two would differ just in how the label is passed, and calls would be
// ambiguous.
TextFieldWithStepper::TextFieldWithStepper(std::optional<QString> shownLabel, const QString &text, Options options,
                                           std::function<void()> onIncrement, std::function<void()> onDecrement,
                                           QWidget *parent, int)
    : QWidget(parent), m_options(options), m_onIncrement(std::move(onIncrement)),
      m_onDecrement(std::move(onDecrement)) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    m_field = new VersionedTextField(QString(), text, this);
    m_field->setFixedWidth(int(options.fieldWidth));
    m_field->setAlignment(options.textAlignment | Qt::AlignVCenter);
    // textEdited fires for the user's edits but not for setText(), so an owner that writes a text
    // back is not called again for it.
    connect(m_field, &QLineEdit::textEdited, this, &TextFieldWithStepper::textChanged);
    m_field->installEventFilter(this);
    m_layout->addWidget(m_field, 0, Qt::AlignVCenter);
    // Must run before the label is added, since the layout order is field, stepper, spacing,
    // label.
    makeStepper();
    if (shownLabel) {
        m_label = new QLabel(*shownLabel, this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setFont(controlTheme::systemFont(13));
        m_layout->addWidget(m_label, 0, Qt::AlignVCenter);
        controlTheme::follow(m_label, [this] {
            QPalette secondary = m_label->palette();
            secondary.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
            m_label->setPalette(secondary);
        });
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextFieldWithStepper::makeStepper() {
    auto *stepper = new Stepper(this);
    stepper->setContentsMargins(0, 0, 2, 0);
    connect(stepper, &Stepper::incremented, this, [this] {
        if (m_onIncrement) {
            m_onIncrement();
        }
    });
    connect(stepper, &Stepper::decremented, this, [this] { decrement(); });
    if (m_stepper) {
        // The layout hands back the old stepper's item, which is the caller's to delete.
        delete m_layout->replaceWidget(m_stepper, stepper);
        // Deletion waits for the event loop, so the old stepper is hidden now to keep it from
        // showing beside the new one. It cannot be deleted directly, because it may still be
        // emitting the decremented signal that led here.
        m_stepper->hide();
        m_stepper->deleteLater();
    } else {
        m_layout->addWidget(stepper, 0, Qt::AlignVCenter);
        // Added only the first time; replacing the stepper later leaves this spacing item in the
        // layout.
        m_layout->addSpacing(2);
    }
    m_stepper = stepper;
}

// Up and Down in the field do what the arrows beside it do, held keys repeating as a held arrow does; the arrows
// themselves are the pointer's.
bool TextFieldWithStepper::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::KeyPress && !m_field->isReadOnly()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys on the keypad carry KeypadModifier, so it is let through. With Shift, Control
        // or another modifier the key goes on to the field, as it does when the field is
        // read-only.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                if (m_onIncrement) {
                    m_onIncrement();
                }
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                decrement();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shared by the lower arrow and the Down key. The owner's callback runs first, so the number has
// already been changed when the stepper is replaced. Increments never replace it.
void TextFieldWithStepper::decrement() {
    if (m_onDecrement) {
        m_onDecrement();
    }
    if (m_options.hasBounds) {
        // A new identity gives a fresh stepper, so one that stopped at a bound starts over.
        m_id = QUuid::createUuid();
        makeStepper();
    }
}

QString TextFieldWithStepper::text() const {
    return m_field->text();
}

void TextFieldWithStepper::setText(const QString &text) {
    m_field->setText(text);
}

} // namespace hv
