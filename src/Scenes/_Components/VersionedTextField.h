#pragma once

#include <QLineEdit>

namespace hv {

// The one-line text input of forms: a rounded field whose text the owner holds. Every keystroke is reported
// (textEdited), and a text the owner sets shows at once, without moving the caret when it is already shown.
class VersionedTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit VersionedTextField(const QString &placeholder = QString(), const QString &text = QString(),
                                QWidget *parent = nullptr);

    void setText(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace hv
