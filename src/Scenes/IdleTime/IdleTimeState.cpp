#include "Scenes/IdleTime/IdleTimeState.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/Updatable.h"
#include "Services/IdleTimeManager.h"
#include "Services/RunningTimeEntryManager.h"

#include <QCoroTask>

#include <cmath>
#include <source_location>

namespace hv {

namespace {

template <typename T> std::optional<QString> idOf(const std::optional<T> &record) {
    return record ? std::optional(record->id) : std::nullopt;
}

QStringList idsOf(const QList<Tag> &tags) {
    QStringList ids;
    for (const Tag &tag : tags) {
        ids.append(tag.id);
    }
    return ids;
}

// What an answer's task needs after the prompt may have gone. The provider was alive when the task started: the
// task is launched in its name.
struct Answer {
    QPointer<IdleTimeState> state;
    QPointer<DataProvider> provider;
    std::function<void()> onDismiss;

    void setLoading(bool isLoading) const {
        if (state) {
            state->setLoading(isLoading);
        }
    }
    void dismiss() const {
        if (onDismiss) {
            onDismiss();
        }
    }
};

// How an answer takes a refusal of one of its calls.
struct Refusal {
    // The entry the call changes: when the service no longer knows it, the prompt closes quietly. None for a
    // creation.
    std::optional<QString> entryId;
    // Where a refusal with the service's error is logged; none when it is not.
    std::optional<std::source_location> loggedAt;
};

// After an answer the service holds what matters; the synchronisation only brings the rest, and a failed one is
// left to the next. False when the session ended meanwhile.
QCoro::Task<bool> synchronizeQuietly(Answer answer) {
    try {
        QCoro::Task<> synchronizing = answer.provider->synchronize();
        co_await std::move(synchronizing);
    } catch (...) {
    }
    co_return !answer.provider.isNull();
}

// The service no longer knows the entry: it was stopped and deleted elsewhere before the change feed told us.
// Nothing is left to answer; the session lets go of the entry and learns the rest from the service.
QCoro::Task<> forgetGoneEntry(Answer answer, QString entryId) {
    RunningTimeEntryManager &running = runningTimeEntryManager(*answer.provider);
    if (running.entry() && running.entry()->id == entryId) {
        running.clearRunning();
    }
    QCoro::Task<bool> synchronizing = synchronizeQuietly(answer);
    const bool sessionLives = co_await std::move(synchronizing);
    if (!sessionLives) {
        co_return;
    }
    answer.dismiss();
    answer.setLoading(false);
}

// Every call of an answer goes through here, and so does its failure: an entry the service no longer knows
// closes the prompt quietly; any other refusal is said, and the prompt stays with the user's corrections. Gives
// the entry the call returned; none when the call failed (the loading flag is then down) or the session ended.
QCoro::Task<std::optional<TimeEntry>> send(Answer answer, QCoro::Task<TimeEntry> call, Refusal refusal) {
    QCoro::Task<Attempt<TimeEntry>> sending = attempt(std::move(call));
    const Attempt<TimeEntry> sent = co_await std::move(sending);
    if (!answer.provider) {
        co_return std::nullopt;
    }
    if (sent.succeeded()) {
        co_return sent.value;
    }
    // Only the service's errors have a message for the user, or tell that the entry is gone.
    const std::optional<HourvaneError> error = sent.error<HourvaneError>();
    if (error && refusal.loggedAt) {
        Logger::log(QStringLiteral("Error: Updating entry failed"), Logger::Level::error, *refusal.loggedAt);
    }
    if (error && refusal.entryId && error->isServerError(HourvaneError::Server::notFound)) {
        QCoro::Task<> forgetting = forgetGoneEntry(answer, *refusal.entryId);
        co_await std::move(forgetting);
        co_return std::nullopt;
    }
    if (error) {
        AlertService::shared().show(*error);
    }
    answer.setLoading(false);
    co_return std::nullopt;
}

// Ends the stopped entry on the service, then lets go of the running one here, its Pomodoro phase with it. The
// running state changes only once the service has taken the end: a refused update leaves the entry running here
// as it still runs there. An entry the idle span took from its first second would be kept as a span of nothing:
// it is discarded instead. False when the call failed or the session ended.
QCoro::Task<bool> endRunning(Answer answer, TimeEntry stopped) {
    answer.setLoading(true);
    const bool nothingLeft = stopped.start.secsTo(stopped.end.value_or(stopped.start)) < 1;
    QCoro::Task<TimeEntry> call =
        nothingLeft ? answer.provider->deleteTimeEntry(stopped) : answer.provider->updateTimeEntry(stopped);
    QCoro::Task<std::optional<TimeEntry>> ending = send(answer, std::move(call), Refusal{stopped.id, std::nullopt});
    const std::optional<TimeEntry> ended = co_await std::move(ending);
    if (!ended || !answer.provider) {
        co_return false;
    }
    // Clearing also resets the Pomodoro phase.
    runningTimeEntryManager(*answer.provider).clearRunning();
    co_return true;
}

QCoro::Task<> discard(Answer answer, TimeEntry stopped, bool shouldStop) {
    QCoro::Task<bool> ending = endRunning(answer, stopped);
    const bool ended = co_await std::move(ending);
    if (!ended) {
        co_return;
    }
    QCoro::Task<bool> synchronizing = synchronizeQuietly(answer);
    const bool sessionLives = co_await std::move(synchronizing);
    if (!sessionLives) {
        co_return;
    }
    answer.dismiss();
    if (!shouldStop) {
        const TimeEntry continued = answer.provider->makeTimeEntry({
            .type = stopped.type,
            .start = Clock::now(),
            .description = stopped.description.value_or(QString()),
            .billable = stopped.billable,
            .project = stopped.project,
            .task = stopped.task,
            .tags = stopped.tags,
            .customFields = stopped.customFields,
        });
        QCoro::Task<std::optional<TimeEntry>> starting =
            send(answer, runningTimeEntryManager(*answer.provider).start(continued), Refusal{});
        const std::optional<TimeEntry> started = co_await std::move(starting);
        if (!started || !answer.provider) {
            co_return;
        }
    }
    answer.setLoading(false);
}

QCoro::Task<> keep(Answer answer, TimeEntry corrected, std::source_location location) {
    answer.setLoading(true);
    QCoro::Task<std::optional<TimeEntry>> updating =
        send(answer, answer.provider->updateTimeEntry(corrected), Refusal{corrected.id, location});
    const std::optional<TimeEntry> updated = co_await std::move(updating);
    if (!updated || !answer.provider) {
        co_return;
    }
    // The held entry takes what the service accepted, so a later stop does not send the old details back.
    RunningTimeEntryManager &running = runningTimeEntryManager(*answer.provider);
    if (running.entry() && running.entry()->id == corrected.id) {
        running.setRunning(updated->completingRelations(corrected));
    }
    QCoro::Task<bool> synchronizing = synchronizeQuietly(answer);
    const bool sessionLives = co_await std::move(synchronizing);
    if (!sessionLives) {
        co_return;
    }
    idleTimeManager(*answer.provider).startMonitoring();
    answer.dismiss();
    answer.setLoading(false);
}

QCoro::Task<> add(Answer answer, TimeEntry stopped) {
    QCoro::Task<bool> ending = endRunning(answer, stopped);
    const bool ended = co_await std::move(ending);
    if (!ended) {
        co_return;
    }
    QCoro::Task<std::optional<TimeEntry>> starting =
        send(answer, runningTimeEntryManager(*answer.provider).start(IdleTimeState::idleEntry(stopped)), Refusal{});
    const std::optional<TimeEntry> started = co_await std::move(starting);
    if (!started || !answer.provider) {
        co_return;
    }
    if (answer.provider->reachability().isReachable()) {
        QCoro::Task<bool> synchronizing = synchronizeQuietly(answer);
        const bool sessionLives = co_await std::move(synchronizing);
        if (!sessionLives) {
            co_return;
        }
        // Starting the idle entry made the finished entry the held one; a synchronisation that failed, or that
        // found the entry in the store, leaves it there, and nothing may look as running that has ended.
        RunningTimeEntryManager &after = runningTimeEntryManager(*answer.provider);
        if (after.entry() && !after.entry()->isRunning()) {
            after.clearRunning();
        }
    } else {
        runningTimeEntryManager(*answer.provider).clearRunning();
        NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
    }
    answer.dismiss();
    answer.setLoading(false);
}

} // namespace

IdleTimeState::IdleTimeState(DataProvider &provider, TimeEntry timeEntry, QDateTime idleStartDate, double idleDuration,
                             std::function<void()> onDismiss, QObject *parent)
    : QObject(parent), m_provider(&provider), m_timeEntry(std::move(timeEntry)),
      m_idleStartDate(std::move(idleStartDate)), m_idleDuration(idleDuration),
      m_onDismiss(std::move(onDismiss)), m_corrections{m_timeEntry.description.value_or(QString()), m_timeEntry.project,
                                                       m_timeEntry.task, m_timeEntry.tags} {
    // The required fields are the workspace's.
    connect(&provider, &DataProvider::workspaceChanged, this, &IdleTimeState::changed);
}

int IdleTimeState::idleMinutes() const {
    return int(std::trunc(m_idleDuration / 60.0));
}

bool IdleTimeState::areRequiredFieldsFilled(const std::optional<Workspace::Settings> &settings) const {
    if (!settings) {
        return true;
    }
    if (settings->forceDescription && m_corrections.description.isEmpty()) {
        return false;
    }
    if (settings->forceProjects && !m_corrections.project) {
        return false;
    }
    if (settings->forceTasks && !m_corrections.task) {
        return false;
    }
    return !(settings->forceTags && m_corrections.tags.isEmpty());
}

bool IdleTimeState::isActionDisabled() const {
    return m_isLoading || !m_provider || !areRequiredFieldsFilled(m_provider->workspace().settings);
}

void IdleTimeState::setDescription(const QString &description) {
    m_corrections.description = description;
    emit changed();
}

void IdleTimeState::setProject(const std::optional<Project> &project) {
    m_corrections.project = project;
    m_corrections.task.reset();
    emit changed();
}

void IdleTimeState::setTask(const std::optional<Project::Task> &task) {
    m_corrections.task = task;
    emit changed();
}

void IdleTimeState::setTags(const QList<Tag> &tags) {
    m_corrections.tags = tags;
    emit changed();
}

void IdleTimeState::removeTag(const Tag &tag) {
    m_corrections.tags.removeIf([&tag](const Tag &chosen) { return chosen.id == tag.id; });
    emit changed();
}

void IdleTimeState::setLoading(bool isLoading) {
    m_isLoading = isLoading;
    emit changed();
}

// MARK: - The entries

TimeEntry IdleTimeState::applyingCorrections(const TimeEntry &entry) const {
    return updating(entry, [this](TimeEntry &corrected) {
        corrected.description = m_corrections.description;
        corrected.project = m_corrections.project;
        corrected.projectId = idOf(m_corrections.project);
        corrected.task = m_corrections.task;
        corrected.taskId = idOf(m_corrections.task);
        corrected.tags = m_corrections.tags;
        corrected.tagIds = idsOf(m_corrections.tags);
    });
}

TimeEntry IdleTimeState::stoppedEntry() const {
    return applyingCorrections(updating(m_timeEntry, &TimeEntry::end, std::optional(m_idleStartDate)));
}

TimeEntry IdleTimeState::correctedEntry() const {
    return applyingCorrections(m_timeEntry);
}

TimeEntry IdleTimeState::idleEntry(const TimeEntry &stopped) {
    const QDateTime now = Clock::now();
    return updating(stopped, [&](TimeEntry &idle) {
        idle.id = generateOfflineId();
        idle.description = localized("Inactive time");
        idle.start = stopped.end.value_or(now);
        idle.end = now;
    });
}

bool IdleTimeState::hasChanges() const {
    return m_corrections.description != m_timeEntry.description.value_or(QString()) ||
           idOf(m_corrections.project) != idOf(m_timeEntry.project) ||
           idsOf(m_corrections.tags) != m_timeEntry.tagIds || idOf(m_corrections.task) != m_timeEntry.taskId;
}

// MARK: - The answers

void IdleTimeState::discardIdleTime(bool shouldStop) {
    if (isActionDisabled()) {
        return;
    }
    launch([answer = Answer{this, m_provider, m_onDismiss}, stopped = stoppedEntry(),
            shouldStop] { return discard(answer, stopped, shouldStop); },
           m_provider.data());
}

void IdleTimeState::keepIdleTime() {
    if (m_isLoading || !m_provider) {
        return;
    }
    if (!hasChanges()) {
        idleTimeManager(*m_provider).startMonitoring();
        if (m_onDismiss) {
            m_onDismiss();
        }
        return;
    }
    // The failure's log line names this answer.
    const std::source_location here = std::source_location::current();
    launch([answer = Answer{this, m_provider, m_onDismiss}, corrected = correctedEntry(),
            here] { return keep(answer, corrected, here); },
           m_provider.data());
}

void IdleTimeState::addIdleTimeAsNewEntry() {
    if (isActionDisabled()) {
        return;
    }
    launch([answer = Answer{this, m_provider, m_onDismiss}, stopped = stoppedEntry()] { return add(answer, stopped); },
           m_provider.data());
}

} // namespace hv
