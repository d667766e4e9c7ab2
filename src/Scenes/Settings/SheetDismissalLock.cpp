/*
 * Blocks a dialog's closing with an event filter that is the dialog's own child, so the child list
 * itself tells release whether there is a lock to lift.
 */
#include "Scenes/Settings/SheetDismissalLock.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

namespace hv {

void SheetDismissalLock::install(QWidget *dialog) {
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    dialog->installEventFilter(new SheetDismissalLock(dialog));
}

void SheetDismissalLock::release(QWidget *dialog) {
    const QList<SheetDismissalLock *> locks = dialog->findChildren<SheetDismissalLock *>(Qt::FindDirectChildrenOnly);
    if (locks.isEmpty()) {
        return;
    }
    // Destroying a filter object also takes it off the dialog.
    qDeleteAll(locks);
    // A window's flags change only while it is hidden.
    const bool shown = dialog->isVisible();
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, true);
    if (shown) {
        dialog->show();
    }
}

bool SheetDismissalLock::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Close) {
        // Returning true is not enough: a close event starts out accepted, and the window would
        // close unless it is ignored. A close() from code is refused in the same way.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        return true;
    }
    return false;
}

} // namespace hv
