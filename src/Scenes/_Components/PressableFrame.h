#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;

namespace hv {

// Whether a key press presses a control as its click does: Space, Return or Enter, not held, with no modifier but
// the keypad's.
bool isPressKey(const QKeyEvent *event);

// Space presses a button that has the keyboard; Return and Enter press it too, as a desktop user expects of the
// button the keyboard is on. Clicks the button and takes the key when it is one of those; false otherwise.
bool clickOnReturn(QAbstractButton *button, QKeyEvent *event);

// Makes Return and Enter press whichever button has the keyboard, in every window of the application: a push
// button that Return already presses as a dialog's default keeps Qt's own handling, and a switch, check box, radio
// or tab, which Space toggles, keeps to Space. Installed once, with the application; installing again does nothing.
void installReturnPressesButtons();

// The frame of a control drawn by hand that the keyboard can press: Space and Return run its press while it has the
// keyboard, which the accent ring round its edge shows. Whoever makes it chooses its focus policy (a Tab stop only
// where a click should leave no ring) and what a reader hears; a frame without a press takes no keys.
class PressableFrame : public QWidget {
public:
    explicit PressableFrame(std::function<void()> press, QWidget *parent = nullptr);

    bool isPressable() const { return static_cast<bool>(m_press); }
    void press() const;

    // The ring's corner radius, and how far inside the frame's edge it runs.
    void setRing(qreal radius, qreal inset);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_press;
    qreal m_ringRadius = 4;
    qreal m_ringInset = 0;
};

} // namespace hv
