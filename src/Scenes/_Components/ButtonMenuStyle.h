#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace hv {

// Draws a button as a row of a menu-like list: the label at the leading edge, 12 points in, across the whole
// width offered; while the pointer is over the row, or the keyboard moved to it, an accent-coloured rounded
// background with white text. Pressing does not change the look.
class ButtonMenuStyle : public QObject {
    Q_OBJECT
public:
    // Styles the button for its lifetime.
    static ButtonMenuStyle *apply(QAbstractButton *button);
    // Styles every button inside the container.
    static void applyToAll(QWidget *container);

    bool hovering() const { return m_hovering; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ButtonMenuStyle(QAbstractButton *button);
    void paint();

    QAbstractButton *m_button;
    bool m_hovering = false;
    bool m_keyboardFocus = false;
};

} // namespace hv
