#include "Scenes/_Components/AuthTextField.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/AuthControlWrapperView.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace hv {

AuthTextField::AuthTextField(const QString &placeholder, std::optional<QString> prefix, std::optional<QString> error,
                             QWidget *parent)
    : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *inside = new QWidget();
    auto *row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QFont font = controlTheme::systemFont(13);
    if (prefix) {
        m_prefix = new QLabel(*prefix, inside);
        m_prefix->setTextFormat(Qt::PlainText);
        m_prefix->setFont(font);
        row->addWidget(m_prefix);
    }
    m_field = new QLineEdit(inside);
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    // The field has no label beside it: its placeholder says what it asks for.
    m_field->setAccessibleName(placeholder);
    m_field->setFont(font);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    row->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::textChanged, this, &AuthTextField::textChanged);

    m_box = new AuthControlWrapperView(inside, true, this);
    column->addWidget(m_box);

    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(controlTheme::systemFont(12));
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_error);
    setError(error);
    controlTheme::follow(this, [this] { applyTheme(); });
}

QString AuthTextField::text() const {
    return m_field->text();
}

void AuthTextField::setText(const QString &text) {
    m_field->setText(text);
}

void AuthTextField::setError(const std::optional<QString> &error) {
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

std::optional<QString> AuthTextField::error() const {
    if (m_error->isHidden()) {
        return std::nullopt;
    }
    return m_error->text();
}

void AuthTextField::applyTheme() {
    QPalette colors = m_error->palette();
    colors.setColor(QPalette::WindowText, controlTheme::systemRed());
    m_error->setPalette(colors);
    // The field's own palette would keep the desktop's text colours under the application's theme.
    m_field->setPalette(controlTheme::palette());
}

} // namespace hv
