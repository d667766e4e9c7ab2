/*
 * Holds the working copy of a time entry while it is edited, and answers whether it may be changed
 * or saved. The public constructors delegate to one private constructor for the shared members,
 * then fill in the working copy for their own mode. Later changes copy the item, alter the copy
 * and hand it to setItem(), so one signal covers the whole change. The provider is dereferenced
 * during construction and must not be null there; afterwards it may disappear, and the queries
 * test for that.
 */
#include "Scenes/Editor/TimeEntryViewState.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

#include <algorithm>

namespace hv {

TimeEntryViewState::TimeEntryViewState(DataProvider *provider, Mode mode, Config config,
                                       std::function<void()> onDismiss, std::function<void()> onDelete, QObject *parent)
    : QObject(parent), m_provider(provider), m_mode(std::move(mode)), m_config(std::move(config)),
      m_onDismiss(std::move(onDismiss)), m_onDelete(std::move(onDelete)),
      m_requiredCustomFields(provider->requiredCustomFields()) {}

TimeEntryViewState::TimeEntryViewState(std::optional<TimeEntry> entry, DataProvider *provider, Config config,
                                       EntryCallback onSave, std::function<void()> onDismiss,
                                       std::function<void()> onDelete, QObject *parent)
    : TimeEntryViewState(provider, entry ? Mode(Mode::Edit{*entry, onSave}) : Mode(Mode::Add{onSave}),
                         std::move(config), std::move(onDismiss), std::move(onDelete), parent) {
    if (entry) {
        m_item = Item::make(*entry, *provider);
        // Matching by id against the entries still waiting to be synchronised tells whether this
        // one has yet to reach the service.
        const QList<TimeEntry> waiting = provider->unsynchronizedTimeEntries();
        m_notSynchronized = std::any_of(waiting.cbegin(), waiting.cend(), [&](const TimeEntry &unsynchronized) {
            return unsynchronized.id == entry->id;
        });
    } else {
        // Read from m_config, since the config parameter was already moved from by the delegated
        // constructor.
        m_item = m_config.initialData ? *m_config.initialData : Item::make(*provider);
    }
}

TimeEntryViewState::TimeEntryViewState(Item item, DataProvider *provider, Config config, EntryCallback onAdd,
                                       std::function<void()> onDismiss, QObject *parent)
    : TimeEntryViewState(provider, Mode(Mode::Add{std::move(onAdd)}), std::move(config), std::move(onDismiss), {},
                         parent) {
    m_item = std::move(item);
}

TimeEntryViewState::TimeEntryViewState(QList<TimeEntry> entries, DataProvider *provider, Config config,
                                       EntriesCallback onBulkAdd, std::function<void()> onDismiss, QObject *parent)
    : TimeEntryViewState(provider, Mode(Mode::BulkAdd{entries, std::move(onBulkAdd)}), std::move(config),
                         std::move(onDismiss), {}, parent) {
    if (auto first = Item::make(entries, *provider)) {
        m_item = std::move(*first);
    } else {
        // When the entries yield no common item, the form starts from a new one.
        m_item = Item::make(*provider);
    }
    m_bulkEntries = std::move(entries);
}

void TimeEntryViewState::setItem(Item item) {
    m_item = std::move(item);
    emit itemChanged();
}

void TimeEntryViewState::setLoading(bool loading) {
    // isReadOnly() and isSaveDisabled() both depend on this flag, so their answers can change with
    // the signal.
    m_isLoading = loading;
    emit loadingChanged();
}

void TimeEntryViewState::setProposal(std::optional<AddProposal> proposal) {
    m_proposal = std::move(proposal);
    emit proposalChanged();
}

bool TimeEntryViewState::isReadOnly() const {
    if (m_isLoading) {
        return true;
    }
    const std::optional<TimeEntry> entry = m_mode.editedEntry();
    if (!entry) {
        return false;
    }
    // Tested before the lock, so an approval request blocks administrators too.
    if (entry->hasApprovalRequest()) {
        return true;
    }
    // A locked entry stays editable for an administrator; once the provider is gone nobody counts
    // as one, and it is read-only.
    return entry->isLocked && !(m_provider && m_provider->isAdmin());
}

bool TimeEntryViewState::isSaveDisabled() const {
    if (m_isLoading) {
        return true;
    }
    // A running entry may always be saved: the demands apply once it stops.
    if (!m_item.duration) {
        return false;
    }
    return !m_provider || !m_item.isValid(m_provider->workspace().settings, m_requiredCustomFields);
}

std::optional<TimeEntryViewMissingField> TimeEntryViewState::firstMissingField() const {
    if (!m_provider) {
        // None here does not mean the entry can be saved: without a provider isSaveDisabled()
        // returns true for a stopped entry.
        return std::nullopt;
    }
    return m_item.firstMissingField(m_provider->workspace().settings, m_requiredCustomFields);
}

QTimeZone TimeEntryViewState::displayTimeZone() const {
    return m_provider && m_provider->isAggregatedTimeView() ? m_item.timeZone : TimeZone::current();
}

void TimeEntryViewState::dismiss() {
    if (m_onDismiss) {
        m_onDismiss();
    }
}

void TimeEntryViewState::assignCreatedProject(const Project &project, const std::function<void()> &onSuccess) {
    Item changed = m_item;
    changed.project = project;
    // The old task was chosen under the previous project, so it must not survive the switch.
    changed.task.reset();
    changed.billable = project.billable;
    setItem(std::move(changed));
    if (onSuccess) {
        onSuccess();
    }
}

void TimeEntryViewState::assignCreatedTask(const Project::Task &task, const std::function<void()> &onSuccess) {
    Item changed = m_item;
    changed.task = task;
    // With task-level billing off, the item keeps the billable value it had.
    if (m_provider && m_provider->isTaskBillableEnabled()) {
        changed.billable = task.billable;
    }
    setItem(std::move(changed));
    // Runs after setItem(), so the callback already sees the new task in item().
    if (onSuccess) {
        onSuccess();
    }
}

void TimeEntryViewState::appendCreatedTag(const Tag &tag, const std::function<void()> &onSuccess) {
    Item changed = m_item;
    changed.tags.append(tag);
    setItem(std::move(changed));
    if (onSuccess) {
        onSuccess();
    }
}

void TimeEntryViewState::closeProposal() {
    setProposal(std::nullopt);
}

} // namespace hv
