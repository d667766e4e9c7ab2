#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace hv {

class AuthControlWrapperView;

// A one-line text field of the sign-in screens in the input box, with an optional fixed text before it and an
// optional error line in red, 2 points under the box.
class AuthTextField : public QWidget {
    Q_OBJECT
public:
    AuthTextField(const QString &placeholder, std::optional<QString> prefix = std::nullopt,
                  std::optional<QString> error = std::nullopt, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QString text() const;
    void setText(const QString &text);
    void setError(const std::optional<QString> &error);
    std::optional<QString> error() const;
    AuthControlWrapperView *box() const { return m_box; }
    QLabel *prefixLabel() const { return m_prefix; }
    QLabel *errorLabel() const { return m_error; }

signals:
    void textChanged(const QString &text);

private:
    void applyTheme();

    AuthControlWrapperView *m_box;
    QLabel *m_prefix = nullptr;
    QLineEdit *m_field;
    QLabel *m_error;
};

} // namespace hv
