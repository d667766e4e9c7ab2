/*
 * Shows a text in a popover beside a small button. The text is held as a function, so the keyed
 * form looks its string up at each opening and the plain form returns its stored copy. open()
 * builds the content, replaces the previous frame and disables the button; the frame's closed
 * signal then enables the button, may hand the focus back and has the frame deleted.
 */
#include "Scenes/_Components/PopoverInfoButton.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

PopoverInfoButton *PopoverInfoButton::withKey(const QString &key, QWidget *parent) {
    return new PopoverInfoButton([key] { return localized(key); }, parent);
}

PopoverInfoButton::PopoverInfoButton(const QString &text, QWidget *parent)
    : PopoverInfoButton([text] { return text; }, parent) {}

PopoverInfoButton::PopoverInfoButton(std::function<QString()> title, QWidget *parent)
    : QToolButton(parent), m_title(std::move(title)) {
    setFixedSize(16, 16);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(14, 14));
    setAccessibleName(localized("More info"));
    controlTheme::follow(this, [this] { applyTheme(); });
    connect(this, &QToolButton::clicked, this, &PopoverInfoButton::open);
}

PopoverInfoButton::~PopoverInfoButton() {
    // open() passes the frame no button as parent, so the button deletes it here. The QPointer
    // reads null once the frame is gone, and deleting null does nothing.
    delete m_popover;
}

bool PopoverInfoButton::isShown() const {
    return m_popover && m_popover->isVisible();
}

void PopoverInfoButton::applyTheme() {
    // Without a border of its own the button would show nothing while the keyboard is on it: it wears the accent
    // ring then.
    const QColor ring = controlTheme::controlAccent();
    // An alpha of 153 out of 255 draws the ring at 60 %.
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                                 "QToolButton:focus { border: 2px solid rgba(%1, %2, %3, 153); border-radius: 4px; }")
                      .arg(ring.red())
                      .arg(ring.green())
                      .arg(ring.blue()));
    setIcon(QIcon(
        controlTheme::symbol(QStringLiteral("info.circle"), controlTheme::secondaryLabel(), 14, devicePixelRatioF())));
}

void PopoverInfoButton::open() {
    if (isShown()) {
        return;
    }
    auto *content = new QWidget();
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *text = new QLabel(m_title(), content);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(controlTheme::systemFont(13));
    QPalette colors = text->palette();
    colors.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
    text->setPalette(colors);
    text->setMaximumWidth(300 - 32);
    // A short text stays on one line, as a wrapping label could otherwise settle for less width:
    // an advance of 120 gives 121, one of 500 is cut to 268 and wraps.
    text->setMinimumWidth(std::min(text->fontMetrics().horizontalAdvance(text->text()) + 1, 300 - 32));
    layout->addWidget(text);
    delete m_popover;
    m_popover = new PopoverFrame(content);
    // Disabled while the popover shows, the button lets the keyboard go; it takes it back when the popover closes.
    const bool hadFocus = hasFocus();
    connect(m_popover, &PopoverFrame::closed, this, [this, hadFocus] {
        setEnabled(true);
        if (hadFocus && window()->isActiveWindow()) {
            setFocus(Qt::OtherFocusReason);
        }
        if (m_popover) {
            // The frame is still emitting its signal here, so its deletion waits for the event
            // loop.
            m_popover->deleteLater();
        }
    });
    setEnabled(false);
    m_popover->showRelativeTo(this, Qt::RightEdge);
}

} // namespace hv
