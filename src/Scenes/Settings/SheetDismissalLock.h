#pragma once

#include <QObject>

class QWidget;

namespace hv {

// Keeps a sheet's dialog open against Escape and the window's close button: such a sheet ends only through its
// own dismissal, which also restores what its opening changed (the menus).
class SheetDismissalLock : public QObject {
    Q_OBJECT
public:
    // Locks the dialog until it is released.
    static void install(QWidget *dialog);
    // Lets the user close the dialog again, by Escape and the window's close button.
    static void release(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace hv
