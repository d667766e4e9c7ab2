#pragma once

#include <QAbstractButton>

namespace hv {

// The switch of every preference: a mini switch without a label (the row's title names it).
class TogglePreferenceStyle : public QAbstractButton {
    Q_OBJECT
public:
    explicit TogglePreferenceStyle(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {26, 15}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_keyboardFocus = false;
};

} // namespace hv
