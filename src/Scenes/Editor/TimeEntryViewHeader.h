#pragma once

#include <QWidget>

class QLabel;

namespace hv {

class TimeEntryViewState;

// The editor's first row: the title (the configured one, else the kind of entry), an optional subtitle, and
// the marks of an approval request, of a change the service has not received, and of a lock that holds for
// this user. It reads the entry as the editor was opened with it, so editing the form never changes it.
class TimeEntryViewHeader : public QWidget {
    Q_OBJECT
public:
    explicit TimeEntryViewHeader(TimeEntryViewState *state, QWidget *parent = nullptr);

    QString title() const;
    // What a reader names the editor's window: the title, the built-in one where the configured title is blank.
    QString windowName() const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *approvalMark() const { return m_approval; }
    QLabel *unsynchronizedMark() const { return m_unsynchronized; }
    QLabel *lockMark() const { return m_lock; }

    // Shows the marks that hold now: the user's roles may have changed.
    void refresh();

private:
    void applyTheme();

    TimeEntryViewState *m_state;
    QLabel *m_approval = nullptr;
    QLabel *m_unsynchronized = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_lock = nullptr;
};

} // namespace hv
