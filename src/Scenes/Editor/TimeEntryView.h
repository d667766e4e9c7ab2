#pragma once

#include "Scenes/Editor/TimeEntryViewState.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace hv {

class FormOverlay;
class GroupBoxSection;
class TimeEntryFieldRows;
class TimeEntryViewBulkAddSummary;
class TimeEntryViewFooter;
class TimeEntryViewHeader;

// The time-entry editor: one column 440 wide with the header, the scrolling form and the footer. It edits a
// working copy and hands the result to the callback of its mode; the opener shows it and closes it. While a
// picker's create proposal stands, the matching create form lies over the disabled editor.
class TimeEntryView : public QWidget {
    Q_OBJECT
public:
    using Item = TimeEntryViewItem;
    using Mode = TimeEntryViewMode;
    using Config = TimeEntryViewConfig;
    using References = TimeEntryViewReferences;
    using AddProposal = TimeEntryViewAddProposal;

    static constexpr int editorWidth = 440;
    static constexpr int maximumScrollMinimumHeight = 500;

    // From the main screen: the entry to edit, or none to add one.
    TimeEntryView(std::optional<TimeEntry> entry, DataProvider *provider, Config config,
                  TimeEntryViewState::EntryCallback onSave, std::function<void()> onDismiss,
                  std::function<void()> onDelete, QWidget *parent = nullptr);
    // From the automatic tracker: one prepared entry.
    TimeEntryView(Item item, DataProvider *provider, Config config, TimeEntryViewState::EntryCallback onAdd,
                  std::function<void()> onDismiss, QWidget *parent = nullptr);
    // From the automatic tracker: several prepared entries.
    TimeEntryView(QList<TimeEntry> entries, DataProvider *provider, Config config,
                  TimeEntryViewState::EntriesCallback onBulkAdd, std::function<void()> onDismiss,
                  QWidget *parent = nullptr);

    TimeEntryViewState *state() const { return m_state; }
    TimeEntryViewHeader *header() const { return m_header; }
    TimeEntryViewFooter *footer() const { return m_footer; }
    QWidget *column() const { return m_column; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    // The sections of the form; a section the mode or the workspace leaves out is none.
    GroupBoxSection *timeSection() const { return m_timeSection; }
    TimeEntryViewBulkAddSummary *bulkAddSummary() const { return m_bulkAddSummary; }
    GroupBoxSection *detailsSection() const { return m_detailsSection; }
    GroupBoxSection *billableSection() const { return m_billableSection; }
    GroupBoxSection *customFieldSection() const { return m_customFieldSection; }
    // The rows of the form: date, time, description, pickers, tags, billable and custom fields.
    TimeEntryFieldRows *rows() const { return m_rows; }
    // The create form while one lies over the editor.
    QWidget *createForm() const { return m_createForm; }

    // The measured size of the form's content; it bounds the scroll area's minimum height.
    QSize scrollContentSize() const { return m_scrollContentSize; }
    void setScrollContentSize(QSize size);

    // Redraws the parts from the editor's state and the provider's values.
    void refresh();

protected:
    explicit TimeEntryView(TimeEntryViewState *state, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QWidget *buildHeader();
    QScrollArea *buildScrollArea();
    void buildSections(QVBoxLayout *content);
    // The rows follow the working copy on the next turn of the main loop, once for a burst of changes, so a
    // row is never rebuilt inside the signal of its own control.
    void scheduleRowsReload();
    void showProposal();
    // An editor opened on an entry that lacks what the workspace demands starts with the keyboard there.
    void focusFirstMissingField();
    // The rows that the form makes again (the task picker, the custom fields) come last in the window's chain as
    // they are made: Tab is put back in the order of the rows.
    void reloadRows();
    QWidget *makeCreateForm(const AddProposal &proposal);

    TimeEntryViewState *m_state;
    QWidget *m_column = nullptr;
    QWidget *m_headerFrame = nullptr;
    TimeEntryViewHeader *m_header = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollContent = nullptr;
    TimeEntryViewFooter *m_footer = nullptr;
    GroupBoxSection *m_timeSection = nullptr;
    TimeEntryFieldRows *m_rows = nullptr;
    bool m_rowsReloadPending = false;
    bool m_wasShown = false;
    TimeEntryViewBulkAddSummary *m_bulkAddSummary = nullptr;
    GroupBoxSection *m_detailsSection = nullptr;
    GroupBoxSection *m_billableSection = nullptr;
    GroupBoxSection *m_customFieldSection = nullptr;
    FormOverlay *m_overlay = nullptr;
    QPointer<QWidget> m_createForm;
    QSize m_scrollContentSize{0, 0};
};

} // namespace hv
