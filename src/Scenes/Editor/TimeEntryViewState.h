#pragma once

#include "Data/DataProvider.h"
#include "Models/CustomField.h"
#include "Models/TimeEntry.h"
#include "Scenes/Editor/TimeEntryView+Item.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace hv {

// The time-entry editor's state: the working copy, the mode with the opener's callback, the pending create
// proposal and the actions behind the footer. Every row and the footer
// read and write it; each change is announced by its signal, on every assignment. The editor never closes
// itself: the opener does, through onDismiss, onDelete or the mode's callback.
class TimeEntryViewState : public QObject {
    Q_OBJECT
public:
    using Item = TimeEntryViewItem;
    using Mode = TimeEntryViewMode;
    using Config = TimeEntryViewConfig;
    using AddProposal = TimeEntryViewAddProposal;
    using EntryCallback = Mode::EntryCallback;
    using EntriesCallback = Mode::EntriesCallback;

    // One day, by which an end time typed before the start is carried across midnight.
    static constexpr double dayInterval = 86400;
    // The bounds that Save holds the entry to; both are accepted.
    static constexpr double maximumDuration = 3596400;
    static constexpr int maximumDescriptionLength = 3000;

    // From the main screen: editing the entry, or adding one (from the configured copy, else a new one).
    TimeEntryViewState(std::optional<TimeEntry> entry, DataProvider *provider, Config config, EntryCallback onSave,
                       std::function<void()> onDismiss, std::function<void()> onDelete, QObject *parent = nullptr);
    // From the automatic tracker: adding one prepared entry.
    TimeEntryViewState(Item item, DataProvider *provider, Config config, EntryCallback onAdd,
                       std::function<void()> onDismiss, QObject *parent = nullptr);
    // From the automatic tracker: adding several prepared entries with one classification.
    TimeEntryViewState(QList<TimeEntry> entries, DataProvider *provider, Config config, EntriesCallback onBulkAdd,
                       std::function<void()> onDismiss, QObject *parent = nullptr);

    DataProvider *provider() const { return m_provider; }
    const Mode &mode() const { return m_mode; }
    const Config &config() const { return m_config; }
    bool notSynchronized() const { return m_notSynchronized; }
    const QList<CustomField> &requiredCustomFields() const { return m_requiredCustomFields; }
    bool hasDeleteAction() const { return bool(m_onDelete); }

    const Item &item() const { return m_item; }
    void setItem(Item item);
    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    const std::optional<AddProposal> &proposal() const { return m_proposal; }
    void setProposal(std::optional<AddProposal> proposal);

    // The entries a bulk Save still has to create: all of the mode's at first, after a save that failed
    // part-way only those the service did not create.
    const QList<TimeEntry> &bulkEntries() const { return m_bulkEntries; }

    // Nothing may be changed: while saving, and for an edited entry in an approval request or locked to a
    // user who is neither owner nor administrator. Read from the entry as opened, never from the working copy.
    bool isReadOnly() const;
    // The working copy may not be saved: while saving, and for a stopped entry that lacks a required field.
    bool isSaveDisabled() const;
    // The first part the workspace demands that the working copy lacks, running or not; none when it lacks
    // nothing.
    std::optional<TimeEntryViewMissingField> firstMissingField() const;
    // Where the form shows and reads times: the entry's own zone in the aggregated view, else the system's.
    QTimeZone displayTimeZone() const;

    // The footer's actions.
    void dismiss();
    // Asks before handing the deletion (or the discard of a running entry) to the opener.
    void confirmDelete();
    // Checks the working copy, then starts the save of the mode; refusals are alerts and change nothing. A form
    // commits the field still being typed in first.
    void save();

    // What the create forms do to the working copy; the form rows present the custom fields of a chosen
    // project and move the focus between the pickers themselves.
    void assignCreatedProject(const Project &project, const std::function<void()> &onSuccess);
    void assignCreatedTask(const Project::Task &task, const std::function<void()> &onSuccess);
    void appendCreatedTag(const Tag &tag, const std::function<void()> &onSuccess);
    void closeProposal();

    // The save operations; each starts its task and returns at once. The task outlives the editor: the
    // callback runs when the save succeeds, even after the editor has closed.
    // `edited` names the entry made offline whose edited values are created with it.
    void createEntry(const TimeEntry &entry, EntryCallback callback, std::optional<QString> edited = std::nullopt);
    void updateEntry(const TimeEntry &entry, EntryCallback callback);
    void createEntries(const QList<TimeEntry> &entries, EntriesCallback callback);

signals:
    void itemChanged();
    void loadingChanged();
    void proposalChanged();
    void bulkEntriesChanged();

private:
    TimeEntryViewState(DataProvider *provider, Mode mode, Config config, std::function<void()> onDismiss,
                       std::function<void()> onDelete, QObject *parent);
    // The refusal of the first check the working copy fails, as title and message; none when it may be saved.
    std::optional<std::pair<QString, QString>> refusal() const;
    void startSave();
    // After a bulk creation that failed part-way: keeps what was created, leaves the rest for the next Save.
    void keepCreated(const QList<TimeEntry> &originals, const QList<TimeEntry> &sent, const QList<TimeEntry> &created);
    QString failedEntriesText() const;

    static QCoro::Task<> runCreate(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider, TimeEntry entry,
                                   std::optional<QString> edited, EntryCallback callback);
    static QCoro::Task<> runUpdate(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider, TimeEntry entry,
                                   EntryCallback callback);
    static QCoro::Task<> runCreateEntries(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider,
                                          QList<TimeEntry> entries, EntriesCallback callback);
    static QCoro::Task<> finishSave(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider,
                                    std::optional<TimeEntry> saved, std::optional<QString> edited,
                                    EntryCallback callback);

    QPointer<DataProvider> m_provider;
    Mode m_mode;
    Config m_config;
    std::function<void()> m_onDismiss;
    std::function<void()> m_onDelete;
    QList<CustomField> m_requiredCustomFields;
    bool m_notSynchronized = false;
    Item m_item;
    bool m_isLoading = false;
    std::optional<AddProposal> m_proposal;
    QList<TimeEntry> m_bulkEntries;
    QList<TimeEntry> m_bulkCreated;
};

} // namespace hv
