#pragma once

#include "Scenes/Pickers/FormButton.h"

#include <QWidget>

class QTimer;

namespace hv {

class TimeEntryViewState;

// A button of the editor's footer: a form button, or a destructive one (red text while enabled); while busy
// it shows a small turning spinner in place of its text.
class TimeEntryViewFooterButton : public FormButton {
    Q_OBJECT
public:
    TimeEntryViewFooterButton(const QString &title, Style style, bool destructive = false, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_destructive;
    bool m_busy = false;
    int m_angle = 0;
    QTimer *m_spin = nullptr;
};

// The editor's bottom row: Delete (or Discard for a running entry) when editing, Cancel and Save, with the
// shortcuts Ctrl+Shift+C and Ctrl+Shift+S. It keeps no state: refresh() redraws it from the editor's.
class TimeEntryViewFooter : public QWidget {
    Q_OBJECT
public:
    explicit TimeEntryViewFooter(TimeEntryViewState *state, QWidget *parent = nullptr);

    // None unless the editor edits an entry.
    TimeEntryViewFooterButton *deleteButton() const { return m_delete; }
    TimeEntryViewFooterButton *cancelButton() const { return m_cancel; }
    TimeEntryViewFooterButton *saveButton() const { return m_save; }

    void refresh();

private:
    TimeEntryViewState *m_state;
    TimeEntryViewFooterButton *m_delete = nullptr;
    TimeEntryViewFooterButton *m_cancel = nullptr;
    TimeEntryViewFooterButton *m_save = nullptr;
};

} // namespace hv
