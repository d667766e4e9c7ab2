/*
 * Holds the one time entry that is running and carries out its start, stop, continue and discard
 * against the data provider. The operations are coroutines guarded by Exclusive, and their outcome
 * reaches the rest of the application through setRunning or clearRunning, which handle the timer,
 * the indicators and the monitoring signals. While an entry runs, a timer steps the Pomodoro and
 * redraws the time. The manager or its provider can be destroyed while an operation is suspended,
 * so members are used after a wait on the strength of QPointer checks.
 */
#include "Services/RunningTimeEntryManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/TaskTimer.h"

#include <exception>

namespace hv {

namespace {

// Tells a failure to write the local store from other failures. stop and discard let the entry run
// on after such a failure, and clear it after others.
bool isStoreWriteFailure(const AttemptFailure &attempted) {
    const std::optional<HourvaneError> error = attempted.error<HourvaneError>();
    return error && error->cause() == HourvaneError::Cause::storeWrite;
}

} // namespace

// Marks one start, stop, continue or discard as under way for as long as its coroutine lives, and refuses a second.
class RunningTimeEntryManager::Exclusive {
public:
    // A refused operation throws from this constructor, so its destructor does not run and the
    // flag of the operation already under way stays set.
    explicit Exclusive(RunningTimeEntryManager &manager) : m_manager(&manager) {
        if (manager.m_operationUnderWay) {
            Logger::log(QStringLiteral("Another change of the running entry is under way; this one is refused"),
                        Logger::Level::info);
            throw HourvaneError(HourvaneError::Kind::cancelled);
        }
        manager.m_operationUnderWay = true;
    }
    // A copy would clear the flag when it is destroyed, while the original operation is still
    // running.
    Exclusive(const Exclusive &) = delete;
    Exclusive &operator=(const Exclusive &) = delete;
    ~Exclusive() {
        // The guard lives in a coroutine frame and can outlast the manager; the pointer is then
        // null and there is no flag left to clear.
        if (m_manager) {
            m_manager->m_operationUnderWay = false;
        }
    }

private:
    QPointer<RunningTimeEntryManager> m_manager;
};

// The provider becomes the QObject parent: it deletes the manager with itself, and it is where
// runningTimeEntryManager looks for an existing one.
RunningTimeEntryManager::RunningTimeEntryManager(DataProvider &provider)
    : QObject(&provider), m_provider(&provider),
      m_pomodoroTimerEnabled(false, QString::fromLatin1(pomodoroTimerEnabledKey), provider.defaults()),
      m_pomodoroTimerTime(25.0, QString::fromLatin1(pomodoroTimerTimeKey), provider.defaults()),
      m_pomodoroBreakEnabled(false, QString::fromLatin1(pomodoroBreakEnabledKey), provider.defaults()),
      m_pomodoroBreakTime(5.0, QString::fromLatin1(pomodoroBreakTimeKey), provider.defaults()) {}

RunningTimeEntryManager::~RunningTimeEntryManager() {
    stopTimer();
    // A provider that goes first takes its children with it and needs no telling.
    if (m_provider) {
        // The hooks capture a plain pointer to this manager, so they are emptied here; otherwise a
        // provider that lives on would call into a destroyed object.
        DataProvider::Services &services = m_provider->services();
        services.setRunningEntry = {};
        services.clearRunningEntry = {};
        services.runningEntry = {};
        services.disablePomodoroTimer = {};
        services.disablePomodoroBreak = {};
    }
}

RunningTimeEntryManager &runningTimeEntryManager(DataProvider &provider) {
    // Looking among the direct children gives one manager for each provider. The hooks are
    // installed on creation, so later calls just return the existing manager.
    auto *manager = provider.findChild<RunningTimeEntryManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new RunningTimeEntryManager(provider);
        DataProvider::Services &services = provider.services();
        services.setRunningEntry = [manager](const TimeEntry &entry) { manager->setRunning(entry); };
        services.clearRunningEntry = [manager] { manager->clearRunning(); };
        services.runningEntry = [manager] { return manager->entry(); };
        // A locked workspace switches the Pomodoro off through the manager, so that a running manager hears it.
        services.disablePomodoroTimer = [manager] { manager->setPomodoroTimerEnabled(false); };
        services.disablePomodoroBreak = [manager] { manager->setPomodoroBreakEnabled(false); };
    }
    return *manager;
}

// Operations call this before they take the Exclusive guard, so a missing provider fails without
// touching the flag. The returned reference does not show whether the provider is still there
// after a wait.
DataProvider &RunningTimeEntryManager::requireProvider(const char *operation) const {
    if (!m_provider) {
        Logger::log(QStringLiteral("DataProvider missing (%1)").arg(QString::fromLatin1(operation)),
                    Logger::Level::error);
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    return *m_provider;
}

void RunningTimeEntryManager::setRunning(const TimeEntry &entry) {
    if (!m_provider) {
        return;
    }
    // An update of the entry that is already ticking is taken in place, without announcing a new
    // start to screenshots or idle monitoring.
    if (m_entry && m_timer && m_entry->id == entry.id) {
        // Ticks are aligned to the start, so moving it from 10:00:00.200 to 10:00:00.700 needs a
        // new timer; other edits keep the old one.
        const bool moved = m_entry->start != entry.start;
        m_entry = entry;
        if (moved) {
            startTicking();
        }
        return;
    }
    // An entry that has an end is not running, so it neither replaces the current one nor starts a
    // timer.
    if (entry.end) {
        return;
    }
    // The entry has to be set first, because startTicking reads its start time.
    m_entry = entry;
    startTicking();
    redrawIndicators();
    emit startTakingScreenshots();
    emit updateIdleMonitoring();
    NotificationCenter::defaultCenter().post(NotificationName::updateScreenshotIndication);
}

// This may be called with no entry running, as stop and discard do before they report that; timer,
// Pomodoro and indicators are then still brought to the idle state.
void RunningTimeEntryManager::clearRunning() {
    // The entry goes before the redraw and the signals, so code that asks for the running entry in
    // response finds none.
    m_entry.reset();
    stopTimer();
    resetPomodoro();
    if (m_provider) {
        emit stopIdleMonitoring();
    }
    redrawIndicators();
    if (m_provider) {
        emit stopTakingScreenshots();
    }
    NotificationCenter::defaultCenter().post(NotificationName::updateScreenshotIndication);
}

// The ticks fall on the entry's whole seconds: the shown time changes as each second passes, and idle detection's
// check, timed from the same start, wakes the main loop when the tick does.
void RunningTimeEntryManager::startTicking() {
    // The old timer is cancelled first, so a restart does not leave two timers ticking.
    stopTimer();
    m_timer = secondsTimer(
        m_entry->start,
        [self = QPointer(this)] {
            // A tick that arrives after the manager is gone finds a null pointer and does nothing.
            if (self) {
                self->onTimer();
            }
        },
        this);
}

void RunningTimeEntryManager::stopTimer() {
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
}

void RunningTimeEntryManager::onTimer() {
    if (!m_entry) {
        stopTimer();
        return;
    }
    // The copy stays valid through stepPomodoro even if m_entry is replaced or reset meanwhile.
    const TimeEntry held = *m_entry;
    // The time is measured from the start, not by counting ticks, so a late or lost tick causes no
    // drift: 2500 ms after the start gives 2.5. A start in the future gives a negative value.
    const double elapsed = double(held.start.msecsTo(Clock::now())) / 1000.0;
    stepPomodoro(elapsed, held);
    NotificationCenter::defaultCenter().post(NotificationName::EntryCounterFiredNotification);
    redrawIndicators();
}

void RunningTimeEntryManager::redrawIndicators() {
    // The hook may be absent; the status item is told either way.
    if (MainWindowControllerHooks *controller = MainWindowControllerHooks::instance()) {
        controller->updateAppIcon();
    }
    emit updateStatusItem();
}

void RunningTimeEntryManager::keepForSynchronization(const TimeEntry &entry) {
    if (m_provider) {
        // An entry with a local id is filed to be created at the service, and one with another id
        // to be updated there.
        m_provider->storeOffline(entry, entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update);
    }
}

QCoro::Task<TimeEntry> RunningTimeEntryManager::start(TimeEntry entry) {
    requireProvider("start(_:)");
    // The guard is taken here and not in create, so an operation that already holds one can call
    // create without being refused.
    const Exclusive exclusive(*this);
    QCoro::Task<Started> creating = create(std::move(entry));
    const Started started = co_await std::move(creating);
    co_return started.entry;
}

// Tries to create the entry and, if that fails for a reason other than the local store, takes over
// the entry the service reports as running. The flag in Started is true for an entry made here and
// false for one taken over.
QCoro::Task<RunningTimeEntryManager::Started> RunningTimeEntryManager::create(TimeEntry entry) {
    const QPointer<RunningTimeEntryManager> self(this);
    const QPointer<DataProvider> provider = &requireProvider("start(_:)");
    provider->track(entry.type == TimeEntryType::breakEntry ? DataAnalyticsEvent::startBreak()
                                                            : DataAnalyticsEvent::startTracker());
    std::optional<TimeEntry> created;
    // C++ allows no co_await inside a catch handler, so the failure is noted here and the fetch
    // that answers it follows after the block.
    std::optional<HourvaneError> notKept;
    try {
        QCoro::Task<TimeEntry> creating = provider->createTimeEntry(entry);
        created = co_await std::move(creating);
    } catch (const HourvaneError &error) {
        // Answered below by the service's running entry, when there is one; a start that this computer could not
        // keep is the user's to hear of.
        if (error.cause() == HourvaneError::Cause::storeWrite) {
            notKept = error;
        }
    }
    if (!self || !provider) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    if (notKept) {
        throw *notKept;
    }
    if (created) {
        // Once the entry has an id that is not local, the local one it was started from is
        // removed, so that the same entry is not held twice.
        if (!created->hasLocalId()) {
            provider->removeLocalTimeEntry(entry);
        }
        setRunning(*created);
        emit checkScreenRecordingPermission();
        co_return Started{*created, true};
    }
    provider->removeLocalTimeEntry(entry);
    QCoro::Task<Attempt<TimeEntry>> fetching = attempt(provider->fetchRunningTimeEntry());
    const Attempt<TimeEntry> running = co_await std::move(fetching);
    if (!self || !provider) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    // Neither a new nor a running entry is to be had, so the running state is cleared before the
    // error leaves. The caller gets the failure of the fetch, not that of the creation.
    if (!running.value) {
        clearRunning();
        provider->refreshDefaultProject();
        std::rethrow_exception(running.failure);
    }
    setRunning(*running.value);
    provider->refreshDefaultProject();
    co_return Started{*running.value, false};
}

QCoro::Task<TimeEntry> RunningTimeEntryManager::stop() {
    // The entry ends when the user stops it, however long the service then takes to answer or not.
    const QDateTime stoppedAt = Clock::now();
    DataProvider &provider = requireProvider("stop()");
    const Exclusive exclusive(*this);
    provider.track(DataAnalyticsEvent::stopTracker());
    if (!m_entry) {
        clearRunning();
        throw HourvaneError(HourvaneError::Kind::noRunningTimer);
    }
    TimeEntry held = *m_entry;
    // The check comes before the first request, so an entry with a missing required field runs on
    // unchanged.
    if (const std::optional<HourvaneError> missing = provider.checkRequiredFields(held)) {
        throw *missing;
    }
    // The phase is copied now because clearRunning resets the Pomodoro before the break is decided
    // on, and ticks during the waits could change it.
    const std::optional<PomodoroState> phase = m_pomodoro;
    const QPointer<RunningTimeEntryManager> self(this);

    QCoro::Task<Attempt<TimeEntry>> fetching = attempt(provider.fetchRunningTimeEntry());
    const Attempt<TimeEntry> serviceRunning = co_await std::move(fetching);
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    // When the service is running a different entry, the held one is returned without an end, and
    // neither an update nor a clearing follows.
    if (serviceRunning.value && serviceRunning.value->id != held.id) {
        co_return held;
    }
    // Without the service's word the entry still ends, in the store, rather than being kept as running.
    held.setEnd(stoppedAt);
    // The stop is kept for synchronization and the entry is cleared here, yet the failure is still
    // thrown. An entry stopped at 17:00:00 keeps that end even if the fetch fails a minute later.
    if (!serviceRunning.succeeded()) {
        keepForSynchronization(held);
        clearRunning();
        std::rethrow_exception(serviceRunning.failure);
    }

    QCoro::Task<Attempt<TimeEntry>> updating = attempt(m_provider->updateTimeEntry(held));
    const Attempt<TimeEntry> updated = co_await std::move(updating);
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    if (!updated.succeeded()) {
        // A stop this computer could not keep is no stop: the entry runs on and the user hears why.
        if (!isStoreWriteFailure(updated)) {
            keepForSynchronization(held);
            clearRunning();
        }
        std::rethrow_exception(updated.failure);
    }
    // The stopped entry is cleared before a break may start, so the break begins with a new timer
    // and a fresh Pomodoro state.
    clearRunning();
    if (m_provider) {
        m_provider->refreshDefaultProject();
    }
    const TimeEntry &ended = *updated.value;
    // A break follows only work whose focus phase was finished at the stop; the type check keeps a
    // stopped break from starting another. The caller then receives the break, not the stopped
    // entry, and the guard is held until the break has started.
    if (pomodoroBreakEnabled() && phase == PomodoroState::focusFinished && ended.type != TimeEntryType::breakEntry) {
        QCoro::Task<TimeEntry> breaking = startBreak(ended);
        co_return co_await std::move(breaking);
    }
    co_return ended;
}

QCoro::Task<TimeEntry> RunningTimeEntryManager::continue_(TimeEntry entry) {
    DataProvider &provider = requireProvider("continue(_:)");
    const Exclusive exclusive(*this);
    provider.track(DataAnalyticsEvent::continueTimeEntry());
    // The entry running now is checked as well, since it is handed to continueTimeEntry along with
    // the one to continue.
    if (m_entry) {
        if (const std::optional<HourvaneError> missing = provider.checkRequiredFields(*m_entry)) {
            throw *missing;
        }
    }
    const QPointer<RunningTimeEntryManager> self(this);
    QCoro::Task<TimeEntry> continuing = provider.continueTimeEntry(std::move(entry), m_entry);
    // A failure leaves the coroutine here, before setRunning, so the entry held so far keeps
    // running.
    const TimeEntry continued = co_await std::move(continuing);
    if (!self || !m_provider) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    setRunning(continued);
    emit checkScreenRecordingPermission();
    m_provider->refreshDefaultProject();
    co_return continued;
}

QCoro::Task<TimeEntry> RunningTimeEntryManager::discard(std::function<void()> onRestore) {
    DataProvider &provider = requireProvider("discard(onRestore:)");
    const Exclusive exclusive(*this);
    provider.track(DataAnalyticsEvent::discardTimeEntry());
    const QPointer<RunningTimeEntryManager> self(this);
    if (!m_entry) {
        clearRunning();
        throw HourvaneError(HourvaneError::Kind::noRunningTimer);
    }
    // attempt turns an exception into a value, so the running state can be settled below before
    // the failure is passed on.
    QCoro::Task<Attempt<TimeEntry>> deleting = attempt(provider.deleteTimeEntry(*m_entry, std::move(onRestore)));
    const Attempt<TimeEntry> deleted = co_await std::move(deleting);
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    // Whatever else happens, the running state ends with the call; a discard this computer could not keep is no
    // discard, though: the entry is still stored as running, so it runs on and the user hears why.
    if (!isStoreWriteFailure(deleted)) {
        clearRunning();
    }
    // The failure is thrown after the clearing above, so when the service refuses, the caller
    // hears of it although the entry no longer runs here.
    if (!deleted.succeeded()) {
        std::rethrow_exception(deleted.failure);
    }
    if (m_provider) {
        m_provider->refreshDefaultProject();
    }
    co_return *deleted.value;
}

} // namespace hv
