/*
 * Checks and sends what the editor holds, then brings the state, the running entry and the caller
 * in line with the answer. A save passes through save, refusal and startSave, which picks
 * creation, update or bulk creation by the mode; the work then runs in a coroutine. The coroutines
 * hold the editor and the provider through QPointer, as either may go away during a wait, and look
 * at them again afterwards. Single saves end in finishSave whether they succeeded or not. A bulk
 * save that failed part-way moves the created entries out of m_bulkEntries into m_bulkCreated, so
 * that a retry sends only the rest.
 */
#include "Scenes/Editor/TimeEntryViewState.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "Data/IgnoringFailure.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/TimeFormat.h"
#include "Networking/TimeEntryRequests.h"

namespace hv {

namespace {

QCoro::Task<> refreshRunningEntry(QPointer<DataProvider> provider) {
    if (provider) {
        QCoro::Task<> refresh = ignoringFailure(provider->fetchRunningTimeEntry());
        co_await std::move(refresh);
    }
}

// Started but not awaited: the caller goes on at once, and the editor's loader can end before the
// list has been read again.
void reloadEntries(DataProvider *provider) {
    launch(
        [provider = QPointer(provider)]() -> QCoro::Task<> {
            if (provider) {
                QCoro::Task<> reload = ignoringFailure(provider->reloadTimeEntries());
                co_await std::move(reload);
            }
        },
        provider);
}

// The same moment as the service keeps it: to the second.
bool sameInstant(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b) {
    // Two missing times are equal, which lets two running entries match; a missing time never
    // equals a present one.
    if (!a || !b) {
        return !a && !b;
    }
    // Fractions are dropped, not rounded: 10:00:05.900 equals 10:00:05.000 but not 10:00:06.000.
    return a->toSecsSinceEpoch() == b->toSecsSinceEpoch();
}

} // namespace

// Checks the working copy and returns the two texts of the alert, or nothing when it may be saved.
// The checks run in order, and the first that applies decides the message.
std::optional<std::pair<QString, QString>> TimeEntryViewState::refusal() const {
    const std::optional<double> duration = m_item.duration;
    if (!m_mode.editedEntry() && duration && *duration < 0) {
        return std::pair(localized("Duration must be greater than zero seconds"),
                         localized("Time entry can't be saved"));
    }
    const QString cannotSave = localized("This entry can't be saved");
    // Reached only for an edited entry, as the check above has already returned for a new one. An
    // end at 9:00 with a start at 9:01 gives -60.
    if (duration && *duration < 0) {
        return std::pair(cannotSave, localized("Start time must be before end time"));
    }
    // A running entry has no duration, so the time since its start is measured: a start 90,500 ms
    // ago counts as 90.5 seconds.
    const double effective = duration ? *duration : double(m_item.start.msecsTo(Clock::now())) / 1000.0;
    if (effective > maximumDuration) {
        return std::pair(cannotSave, localized("Duration must be less than 999 hours"));
    }
    if (characterCount(m_item.description) > maximumDescriptionLength) {
        return std::pair(cannotSave, localized("Description too long (max length 3000 chars)"));
    }
    return std::nullopt;
}

void TimeEntryViewState::save() {
    if (const auto refused = refusal()) {
        AlertService::shared().show(refused->first, refused->second, AlertService::Action::ok());
        return;
    }
    startSave();
}

// Does not call refusal itself, so a caller other than save has to check first.
void TimeEntryViewState::startSave() {
    if (!m_provider) {
        return;
    }
    std::visit(
        [this](const auto &mode) {
            using M = std::decay_t<decltype(mode)>;
            // The branch is chosen at compile time for each mode. The last one takes whatever is
            // neither Add nor Edit, so a further mode would end up in the bulk creation unless it
            // gets a branch of its own.
            if constexpr (std::is_same_v<M, Mode::Add>) {
                createEntry(timeEntry(m_item, *m_provider), mode.callback);
            } else if constexpr (std::is_same_v<M, Mode::Edit>) {
                // The service has never seen an entry made offline: it is created with the edited values.
                if (mode.entry.hasLocalId()) {
                    // The local id goes along as the edited one, because finishSave needs it to
                    // recognise the running entry after the service has given a new id.
                    createEntry(updated(mode.entry, m_item), mode.callback, mode.entry.id);
                } else {
                    // This passes the entry as it was opened; runUpdate merges the working copy
                    // into it.
                    updateEntry(mode.entry, mode.callback);
                }
            } else {
                createEntries(m_bulkEntries, mode.callback);
            }
        },
        m_mode.value());
}

void TimeEntryViewState::confirmDelete() {
    const std::optional<TimeEntry> entry = m_mode.editedEntry();
    if (!entry) {
        return;
    }
    // The wording follows the entry as it was opened, not the working copy.
    const bool running = entry->isRunning();
    AlertService::shared().show(localized(running ? "Discard time entry" : "Delete time entry"),
                                localized(running ? "Are you sure you want to discard this time entry?"
                                                  : "Are you sure you want to delete this time entry?"),
                                AlertService::Action::ok([onDelete = m_onDelete] {
                                    if (onDelete) {
                                        onDelete();
                                    }
                                }),
                                AlertService::Action::cancel());
}

void TimeEntryViewState::createEntry(const TimeEntry &entry, EntryCallback callback, std::optional<QString> edited) {
    if (!m_provider) {
        return;
    }
    // Recorded before the attempt, so a failed save counts too.
    m_provider->track(DataAnalyticsEvent::addTimeEntryManual());
    // The entry and the callback are captured by value and passed on by value, so they live in the
    // coroutine for as long as the request takes.
    launch([self = QPointer(this), provider = m_provider, entry, edited = std::move(edited),
            callback = std::move(callback)] { return runCreate(self, provider, entry, edited, callback); },
           m_provider);
}

void TimeEntryViewState::updateEntry(const TimeEntry &entry, EntryCallback callback) {
    if (!m_provider) {
        return;
    }
    launch([self = QPointer(this), provider = m_provider, entry,
            callback = std::move(callback)] { return runUpdate(self, provider, entry, callback); },
           m_provider);
}

void TimeEntryViewState::createEntries(const QList<TimeEntry> &entries, EntriesCallback callback) {
    if (!m_provider) {
        return;
    }
    // A bulk add is recorded once, however many entries it holds.
    m_provider->track(DataAnalyticsEvent::addTimeEntryManual());
    launch([self = QPointer(this), provider = m_provider, entries,
            callback = std::move(callback)] { return runCreateEntries(self, provider, entries, callback); },
           m_provider);
}

QCoro::Task<> TimeEntryViewState::runCreate(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider,
                                            TimeEntry entry, std::optional<QString> edited, EntryCallback callback) {
    self->setLoading(true);
    // Stays empty when the creation throws, and finishSave takes that as a failed save: the form
    // keeps its values and the callback is not called.
    std::optional<TimeEntry> created;
    try {
        QCoro::Task<TimeEntry> creation = provider->createTimeEntry(entry);
        created = co_await std::move(creation);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
    } catch (const std::exception &) {
    }
    QCoro::Task<> finish = finishSave(self, provider, created, std::move(edited), std::move(callback));
    co_await std::move(finish);
}

QCoro::Task<> TimeEntryViewState::runUpdate(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider,
                                            TimeEntry entry, EntryCallback callback) {
    self->setLoading(true);
    // The working copy as it is now, not as it was when Save was pressed.
    const TimeEntry changed = updated(entry, self->item());
    std::optional<TimeEntry> saved;
    try {
        QCoro::Task<TimeEntry> update = provider->updateTimeEntry(changed);
        saved = co_await std::move(update);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
    } catch (const std::exception &) {
    }
    // The id of the opened entry is passed on, so finishSave can tell whether it is the running
    // one.
    QCoro::Task<> finish = finishSave(self, provider, saved, entry.id, std::move(callback));
    co_await std::move(finish);
}

// After a save: the running entry read again (and, for an edited entry that is the running one, the saved
// version handed to the running-entry manager), the form showing what was saved, the caller told; the loader
// ends however it went. A running entry made offline is saved through a creation, under the service's id once
// it answers: the manager takes that version too, or its next stop would work on the old copy.
QCoro::Task<> TimeEntryViewState::finishSave(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider,
                                             std::optional<TimeEntry> saved, std::optional<QString> edited,
                                             EntryCallback callback) {
    // On a failure nothing was changed at the service, so there is no running entry to read again.
    if (saved && provider) {
        QCoro::Task<> refresh = refreshRunningEntry(provider);
        co_await std::move(refresh);
    }
    // Asked a second time because the provider may have gone during the wait above.
    if (saved && provider) {
        const DataProvider::Services &services = provider->services();
        const std::optional<TimeEntry> running = services.runningEntry ? services.runningEntry() : std::nullopt;
        // The comparison uses the id from before the save. An offline entry "local-1" that comes
        // back as "77" is still "local-1" in the manager, so comparing with the saved id would
        // miss it.
        if (edited && running && running->id == *edited && services.setRunningEntry) {
            services.setRunningEntry(*saved);
        }
        if (self) {
            self->setItem(Item::make(*saved, *provider));
        }
        // The caller is told even when the editor is gone, since the entry has been saved all the
        // same.
        if (callback) {
            callback(*saved);
        }
    }
    // Checked anew, as the callback may have closed the editor.
    if (self) {
        self->setLoading(false);
    }
}

QCoro::Task<> TimeEntryViewState::runCreateEntries(QPointer<TimeEntryViewState> self, QPointer<DataProvider> provider,
                                                   QList<TimeEntry> entries, EntriesCallback callback) {
    // Thrown before the loader starts, so no loader is left running.
    if (entries.isEmpty()) {
        throw HourvaneError::unknown(localized("Time entry not set"));
    }
    self->setLoading(true);
    // The sent list has the order and length of the entries; keepCreated relies on this when it
    // uses one index for both.
    QList<TimeEntry> sent;
    for (const TimeEntry &entry : std::as_const(entries)) {
        sent.append(updatedClassification(entry, self->item()));
    }
    std::optional<QList<TimeEntry>> created;
    std::optional<HourvaneError> failure;
    try {
        QCoro::Task<QList<TimeEntry>> creation = provider->createTimeEntries(sent);
        // Either created or failure is set from here on, or neither after another standard
        // exception; in that last case only the loader ends.
        created = co_await std::move(creation);
    } catch (const TimeEntriesCreationError &error) {
        if (self) {
            // Has to run before the message is put together, because failedEntriesText lists what
            // is left in m_bulkEntries.
            self->keepCreated(entries, sent, error.created());
        }
        failure = error;
    } catch (const HourvaneError &error) {
        failure = error;
    } catch (const std::exception &) {
    }
    if (failure && provider) {
        QString message = localized("Some entries couldn't be created, please try again later.");
        if (self) {
            message += self->failedEntriesText();
        }
        AlertService::shared().show(*failure, std::nullopt, message);
        // Some entries may have been created before the failure, so the list is read again here
        // too.
        reloadEntries(provider);
    }
    if (created && provider) {
        QCoro::Task<> refresh = refreshRunningEntry(provider);
        co_await std::move(refresh);
    }
    if (created && provider) {
        // The caller gets the entries of earlier attempts as well: if 2 of 5 were created first
        // and the retry creates 3, it receives all 5.
        const QList<TimeEntry> all = (self ? self->m_bulkCreated : QList<TimeEntry>()) + *created;
        if (callback) {
            callback(all);
        }
        reloadEntries(provider);
    }
    if (self) {
        self->setLoading(false);
    }
}

void TimeEntryViewState::keepCreated(const QList<TimeEntry> &originals, const QList<TimeEntry> &sent,
                                     const QList<TimeEntry> &created) {
    // The created entries are matched to the sent ones by start and end. The flags let each sent
    // entry be used once: if two were sent for 9:00 to 10:00 and one was created, the first is
    // matched and the second remains.
    QList<bool> matched(sent.size(), false);
    for (const TimeEntry &made : created) {
        for (qsizetype i = 0; i < sent.size(); ++i) {
            if (!matched[i] && sameInstant(sent[i].start, made.start) && sameInstant(sent[i].end, made.end)) {
                matched[i] = true;
                break;
            }
        }
    }
    QList<TimeEntry> remaining;
    for (qsizetype i = 0; i < originals.size(); ++i) {
        if (!matched[i]) {
            // The original is kept, not the version that was sent, so a retry takes its
            // classification from the form as it is then. The id stays the same too, by which the
            // summary finds its line.
            remaining.append(originals[i]);
        }
    }
    // Both lists are updated before the signal, as its receivers read them straight away.
    m_bulkCreated += created;
    m_bulkEntries = std::move(remaining);
    emit bulkEntriesChanged();
}

QString TimeEntryViewState::failedEntriesText() const {
    if (!m_provider) {
        return {};
    }
    const TimeFormat format = m_provider->timeFormat();
    const QTimeZone zone = TimeZone::current();
    QString text;
    for (const TimeEntry &entry : m_bulkEntries) {
        text += QStringLiteral("\n") + string(entry.start, dateFormat(format), zone) + QStringLiteral(" - ") +
                (entry.end ? string(*entry.end, dateFormat(format), zone) : QString()) + QStringLiteral("  ") +
                entry.description.value_or(QString());
    }
    // The lines already begin with a line break, so the extra one puts an empty line between the
    // message and the list. With no entries the text stays empty and the message gets no trailing
    // breaks.
    return text.isEmpty() ? text : QStringLiteral("\n") + text;
}

} // namespace hv
