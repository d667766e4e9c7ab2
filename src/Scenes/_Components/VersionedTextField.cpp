#include "Scenes/_Components/VersionedTextField.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>

namespace hv {

VersionedTextField::VersionedTextField(const QString &placeholder, const QString &text, QWidget *parent)
    : QLineEdit(text, parent) {
    setFrame(false);
    setFont(controlTheme::systemFont(13));
    setTextMargins(4, 0, 4, 0);
    setPlaceholderText(placeholder);
    controlTheme::follow(this, [this] {
        QPalette transparentBase = palette();
        transparentBase.setColor(QPalette::Base, Qt::transparent);
        setPalette(transparentBase);
    });
}

void VersionedTextField::setText(const QString &text) {
    if (text != QLineEdit::text()) {
        QLineEdit::setText(text);
    }
}

QSize VersionedTextField::sizeHint() const {
    return {QLineEdit::sizeHint().width(), 22};
}

void VersionedTextField::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        controlTheme::paintFieldBezel(painter, rect(), 5, hasFocus(), isEnabled());
    }
    QLineEdit::paintEvent(event);
}

} // namespace hv
