#pragma once

#include "Scenes/_Components/SnackbarManager.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace hv {

class SnackbarView;

// Shows the manager's current message over the bottom of a view, 16 points in from its edges: the message
// slides in from the bottom edge and out to it in 0.3 s. A view without one of these shows no messages; the
// queue goes on without it.
class SnackbarViewModifier : public QObject {
    Q_OBJECT
public:
    static constexpr int inset = 16;

    SnackbarViewModifier(QWidget *content, Snackbar::Manager &manager);

    // The view of the message on screen, or of the one sliding out.
    SnackbarView *view() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currentChanged();
    void slideIn();
    void slideOut();
    QRect shownGeometry() const;
    QRect hiddenGeometry() const;

    QWidget *m_content;
    Snackbar::Manager &m_manager;
    QPointer<SnackbarView> m_view;
    QUuid m_shownId;
};

// Attaches the snackbars of the manager (the shared one unless given) to the view, for the view's lifetime.
SnackbarViewModifier *snackbar(QWidget *content, Snackbar::Manager &manager = Snackbar::manager());

} // namespace hv
