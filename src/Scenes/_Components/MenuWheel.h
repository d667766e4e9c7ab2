#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace hv {

// A wheel turned to scroll a form past a closed menu must not change the menu's choice, which is then sent or
// stored at once: such a menu takes the wheel only while it has the keyboard, and passes it on to what scrolls
// around it otherwise. The wheel does not give it the keyboard either.
class MenuWheel final : public QObject {
public:
    static void takeOnlyWithFocus(QWidget *menu) {
        menu->setFocusPolicy(Qt::StrongFocus);
        menu->installEventFilter(new MenuWheel(menu));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace hv
