#include "Scenes/_Components/LoaderModifier.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace hv {

LoaderView::LoaderView(QWidget *parent) : QWidget(parent), m_rotation(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(side, side);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(7000);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool LoaderView::isAnimating() const {
    return m_rotation->state() == QAbstractAnimation::Running;
}

void LoaderView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_rotation->start();
}

void LoaderView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_rotation->stop();
}

void LoaderView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    painter.translate(area.center());
    painter.rotate(m_rotation->currentValue().toDouble());
    painter.translate(-area.center());
    refreshIcon().paint(&painter, rect());
}

LoaderModifier::LoaderModifier(QWidget *content) : QWidget(content), m_content(content) {
    setFocusPolicy(Qt::StrongFocus);
    content->installEventFilter(this);
    hide();
}

void LoaderModifier::setLoading(bool isLoading) {
    if (isLoading == this->isLoading()) {
        return;
    }
    if (!isLoading) {
        disconnect(m_coveredFocus);
        delete m_loader;
        m_loader = nullptr;
        // The keyboard on the cover, or the cover as the keyboard's place in a window not active yet.
        const bool keyboardOnCover = window()->focusWidget() == this;
        // Where Tab took the keyboard out of the covered content meanwhile, it stays there.
        const bool held =
            keyboardOnCover || !QApplication::focusWidget() || QApplication::focusWidget() == m_focusBefore;
        const auto giveBack = [this, held] {
            if (m_focusBefore && held && !m_focusBefore->hasFocus()) {
                m_focusBefore->setFocus(Qt::OtherFocusReason);
            }
        };
        // Given back, or let go, before the cover hides: hiding the cover with the keyboard on it would hand the
        // keyboard on along the window as Tab does (to a tab bar, or to the list, which then wears its ring), and a
        // control still disabled then would not take it back.
        giveBack();
        if (window()->focusWidget() == this) {
            clearFocus();
        }
        hide();
        giveBack();
        if (keyboardOnCover && !window()->focusWidget()) {
            // Nothing took the keyboard back: it goes where the window puts it when it is activated with none, its
            // first control, and the window's keys and shortcuts act again.
            if (QWidget *first = firstControl()) {
                first->setFocus(Qt::ActiveWindowFocusReason);
            }
        }
        return;
    }
    // The window's own, which it keeps while another window is active (as at the start, before the window manager
    // has activated it): the application's would then be none, and the keyboard would not come back to it.
    m_focusBefore = window()->focusWidget();
    if (m_focusBefore == this) {
        m_focusBefore = nullptr;
    }
    // Tab coming in from the rest of the window stops on the cover, never on a control beneath it; a control given
    // the keyboard meanwhile (a screen placing it as it comes up) has it once loading ends.
    m_coveredFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != this && m_content->isAncestorOf(now) && this->isLoading()) {
            m_focusBefore = now;
            setFocus(Qt::OtherFocusReason);
        }
    });
    setGeometry(m_content->rect());
    m_loader = new LoaderView(this);
    m_loader->move((width() - LoaderView::side) / 2, (height() - LoaderView::side) / 2);
    m_loader->show();
    show();
    raise();
    // The keyboard outside the covered content (on the tab that chose the page) stays where it is, mark and all.
    if (!m_focusBefore || m_content->isAncestorOf(m_focusBefore)) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool LoaderModifier::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_content && event->type() == QEvent::Resize) {
        setGeometry(m_content->rect());
        if (m_loader) {
            m_loader->move((width() - LoaderView::side) / 2, (height() - LoaderView::side) / 2);
        }
    }
    return false;
}

void LoaderModifier::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 3)); // drawn, so it takes the pointer
}

bool LoaderModifier::event(QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            leaveCoveredContent(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // Taken here, so that neither the view nor its controls hear it.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

bool LoaderModifier::focusNextPrevChild(bool next) {
    // The keyboard stays here while loading; once hidden, the focus moves on as anywhere else.
    return isLoading() || QWidget::focusNextPrevChild(next);
}

// Tab may still leave the covered content for the rest of the window (a tab bar beside a page that loads); it
// never reaches a control under the cover.
void LoaderModifier::leaveCoveredContent(bool next) {
    for (QWidget *widget = next ? nextInFocusChain() : previousInFocusChain(); widget && widget != this;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (widget != m_content && !m_content->isAncestorOf(widget) && takesTab(widget)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

QWidget *LoaderModifier::firstControl() const {
    QWidget *const top = window();
    for (QWidget *widget = top->nextInFocusChain(); widget && widget != top; widget = widget->nextInFocusChain()) {
        if (takesTab(widget)) {
            return widget;
        }
    }
    return nullptr;
}

// A control of the cover's window that Tab stops on now.
bool LoaderModifier::takesTab(const QWidget *widget) const {
    return widget->window() == window() && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
           widget->isEnabled();
}

LoaderModifier *loader(QWidget *content, bool isLoading) {
    auto *cover = new LoaderModifier(content);
    cover->setLoading(isLoading);
    return cover;
}

} // namespace hv
