/*
 * Builds the editor's bottom row and paints its buttons. Clicks go straight to the editor's state:
 * confirmDelete, dismiss or save. In the other direction, refresh reads the state and sets the
 * word on the delete button, what is enabled and whether Save spins. The constructor calls refresh
 * once and connects it to no signal, so a later change of the state shows only when refresh is
 * called again. A button paints itself only while busy or when destructive; otherwise the form
 * button's own painting is used.
 */
#include "Scenes/Editor/TimeEntryViewFooter.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Editor/TimeEntryViewState.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QTimer>

namespace hv {

namespace {

constexpr qreal radius = 5;
// The smallest spinner, turned a twelfth every tick.
constexpr qreal spinnerSide = 10;
constexpr int spinnerInterval = 80;

// A field still being typed in hands over its text when it loses the keyboard: Save then checks and sends what
// the form shows.
void endTextEditing() {
    if (QWidget *window = QApplication::activeWindow()) {
        if (QWidget *focused = window->focusWidget()) {
            focused->clearFocus();
        }
    }
}

} // namespace

TimeEntryViewFooterButton::TimeEntryViewFooterButton(const QString &title, Style style, bool destructive,
                                                     QWidget *parent)
    : FormButton(title, style, parent), m_destructive(destructive) {
    m_spin = new QTimer(this);
    m_spin->setInterval(spinnerInterval);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 80 ms make a full turn in 960 ms; the remainder keeps the
        // angle between 0 and 330.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void TimeEntryViewFooterButton::setBusy(bool busy) {
    m_busy = busy;
    // The timer runs only while busy, so an idle button causes no repaints. The angle is kept, and
    // the next spinner goes on from where the last one stopped.
    if (busy) {
        m_spin->start();
    } else {
        m_spin->stop();
    }
    update();
}

void TimeEntryViewFooterButton::paintEvent(QPaintEvent *event) {
    if (!m_busy && !m_destructive) {
        FormButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = style() == Style::prominent ? controlTheme::controlAccent() : controlTheme::fieldBackground();
    QColor ink = style() == Style::prominent ? QColor(Qt::white) : controlTheme::systemRed();
    if (!isEnabled()) {
        // A filled button fades as a whole, face and text alike; a bordered one keeps its face and
        // only its text turns grey.
        if (style() == Style::prominent) {
            fill.setAlphaF(0.5);
            ink.setAlphaF(0.5);
        } else {
            ink = controlTheme::disabledControlText();
        }
    }
    painter.setPen(style() == Style::prominent ? QPen(Qt::NoPen) : QPen(controlTheme::fieldBorder(), 1));
    // The pressed look is derived from the fill after the disabled step, so it keeps the alpha set
    // there.
    painter.setBrush(isDown() ? fill.darker(115) : fill);
    painter.drawRoundedRect(face, radius, radius);
    paintFocusMark(painter);
    if (m_busy) {
        // The text keeps its room; the spinner stands in its middle.
        QPen pen(ink, 1.6);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF spinner(QPointF(0, 0), QSizeF(spinnerSide, spinnerSide));
        // drawArc counts in sixteenths of a degree, and a negative start turns clockwise: at an
        // angle of 30 the arc starts at -480 and spans 4320, which leaves a quarter of the circle
        // open.
        painter.drawArc(spinner.translated(QRectF(rect()).center() - spinner.center()), -m_angle * 16, 270 * 16);
        return;
    }
    painter.setPen(ink);
    painter.setFont(font());
    // The destructive word sits a point lower, level with the text of the buttons beside it.
    painter.drawText(rect().translated(0, 1), Qt::AlignCenter, text());
}

TimeEntryViewFooter::TimeEntryViewFooter(TimeEntryViewState *state, QWidget *parent) : QWidget(parent), m_state(state) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (m_state->mode().isEdit()) {
        // Created without a word, which refresh sets at the end of the constructor. In the other
        // modes m_delete stays null, so its users have to check it.
        m_delete = new TimeEntryViewFooterButton(QString(), FormButton::Style::bordered, true, this);
        connect(m_delete, &QPushButton::clicked, m_state, &TimeEntryViewState::confirmDelete);
        row->addWidget(m_delete);
    }
    row->addStretch(1);
    m_cancel = new TimeEntryViewFooterButton(localized("Cancel"), FormButton::Style::bordered, false, this);
    m_cancel->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    connect(m_cancel, &QPushButton::clicked, m_state, &TimeEntryViewState::dismiss);
    row->addWidget(m_cancel);
    m_save = new TimeEntryViewFooterButton(localized("Save"), FormButton::Style::prominent, false, this);
    m_save->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    connect(m_save, &QPushButton::clicked, m_state, [this] {
        // This must come before save, which checks and sends the working copy; text handed over
        // later would be missing from it.
        endTextEditing();
        m_state->save();
    });
    row->addWidget(m_save);
    refresh();
}

void TimeEntryViewFooter::refresh() {
    const bool readOnly = m_state->isReadOnly();
    if (m_delete) {
        // The word follows the working copy: a running entry is discarded, a stopped one deleted.
        m_delete->setText(localized(m_state->item().duration ? "Delete" : "Discard"));
        m_delete->updateGeometry();
        m_delete->setEnabled(!readOnly);
    }
    // Cancel stays usable in a read-only editor and is blocked only while a save is under way.
    m_cancel->setEnabled(!m_state->isLoading());
    m_save->setEnabled(!readOnly && !m_state->isSaveDisabled());
    m_save->setBusy(m_state->isLoading());
}

} // namespace hv
