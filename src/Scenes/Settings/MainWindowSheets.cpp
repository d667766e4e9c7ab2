/*
 * Turns the main window's current sheet value into the widget that shows it: makeMainWindowSheet
 * visits the variant, and SheetContent builds the survey or the feedback form. For a survey it
 * also puts a lock on the dialog, an event filter that swallows Close and Escape until release
 * takes it off.
 */
#include "Scenes/Settings/MainWindowSheets.h"

#include "Scenes/Settings/FeedbackView.h"
#include "Scenes/Settings/SurveyView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

namespace hv {

namespace {

struct SheetContent {
    QWidget *parent;

    QWidget *operator()(const SurveySheet &sheet) const {
        // The survey view takes its provider by reference, so without one there is no sheet, and
        // callers must expect null.
        if (!sheet.provider) {
            return nullptr;
        }
        if (parent) {
            SheetDismissalLock::install(parent);
        }
        return new SurveyView(*sheet.provider, sheet.survey, sheet.onDismiss, parent);
    }
    // The form takes its dialog's Escape and close as its own Cancel.
    QWidget *operator()(const FeedbackSheet &sheet) const {
        return new FeedbackView(sheet.provider, sheet.onDismiss, parent);
    }
};

} // namespace

QWidget *makeMainWindowSheet(const MainWindowController::Sheet &sheet, QWidget *parent) {
    return std::visit(SheetContent{parent}, sheet);
}

void SheetDismissalLock::install(QWidget *dialog) {
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    dialog->installEventFilter(new SheetDismissalLock(dialog));
}

void SheetDismissalLock::release(QWidget *dialog) {
    const QList<SheetDismissalLock *> locks = dialog->findChildren<SheetDismissalLock *>(Qt::FindDirectChildrenOnly);
    if (locks.isEmpty()) {
        return;
    }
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
        // Close events start out accepted and the filter keeps this one from the dialog, so it
        // must be refused here.
        event->ignore();
        return true;
    }
    // QDialog answers Escape with reject(), not a close event, so the key needs its own check.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        return true;
    }
    return false;
}

} // namespace hv
