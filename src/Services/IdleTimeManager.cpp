/*
 * Turns a span without input into a prompt about the running entry. A timer check compares the
 * session's idle time with the threshold; once it is exceeded, the check raises m_shouldShowWindow
 * and stops its own timer. The next accepted input takes over: it measures the span from
 * m_lastActivity, has the entries reloaded and opens the prompt if the entry still fits. Changed
 * settings and the running-entry manager's signals lead to updateMonitoring() or stopMonitoring(),
 * which switch timer and input monitor together.
 */
#include "Services/IdleTimeManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"
#include "Services/RunningTimeEntryManager.h"

namespace hv {

namespace {

// A function-local static is built on first use, so a factory may be installed at any point of
// start-up.
IdleTimePrompt::Factory &installedFactory() {
    static IdleTimePrompt::Factory factory;
    return factory;
}

double secondsBetween(const QDateTime &from, const QDateTime &to) {
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

void IdleTimePrompt::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

const IdleTimePrompt::Factory &IdleTimePrompt::factory() {
    return installedFactory();
}

IdleTimeManager::IdleTimeManager(DataProvider &provider, GlobalSettings::AppType appType)
    : QObject(&provider), m_provider(&provider), m_appType(appType),
      m_enabled(false, QString::fromLatin1(idleModeEnabledKey), provider.defaults()),
      m_interval(10.0, QString::fromLatin1(idleModeTimeKey), provider.defaults()), m_lastActivity(Clock::now()) {
    updateMonitoring();
}

// The prompt is deleted at once, since nothing is left to wait for its closing. The hook holds a
// bare pointer to this manager and must be emptied. When the provider itself is being destroyed,
// m_provider is already null here and its services are not touched.
IdleTimeManager::~IdleTimeManager() {
    stopTimer();
    removeEventMonitors();
    delete m_windowController.data();
    if (m_provider) {
        m_provider->services().disableIdleDetection = {};
    }
}

IdleTimeManager &idleTimeManager(DataProvider &provider) {
    auto *manager = provider.findChild<IdleTimeManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new IdleTimeManager(provider);
        provider.services().disableIdleDetection = [manager] { manager->setEnabled(false); };
        RunningTimeEntryManager &running = runningTimeEntryManager(provider);
        // Connected only when the manager is made, so repeated calls add no second connection. For
        // either signal the monitoring slot is connected first and runs before the prompt is
        // checked.
        QObject::connect(&running, &RunningTimeEntryManager::updateIdleMonitoring, manager,
                         &IdleTimeManager::updateMonitoring);
        QObject::connect(&running, &RunningTimeEntryManager::stopIdleMonitoring, manager,
                         &IdleTimeManager::stopMonitoring);
        for (auto changed :
             {&RunningTimeEntryManager::updateIdleMonitoring, &RunningTimeEntryManager::stopIdleMonitoring}) {
            QObject::connect(&running, changed, manager, &IdleTimeManager::closePromptOfEndedEntry);
        }
    }
    return *manager;
}

void IdleTimeManager::setEnabled(bool enabled) {
    m_enabled.setWrappedValue(enabled);
    updateMonitoring();
}

void IdleTimeManager::setInterval(double minutes) {
    m_interval.setWrappedValue(minutes);
    updateMonitoring();
}

std::optional<TimeEntry> IdleTimeManager::runningEntry() const {
    if (!m_provider) {
        return std::nullopt;
    }
    return runningTimeEntryManager(*m_provider).entry();
}

// Calling this while monitoring already runs starts it over: the monitor is replaced, the timer
// follows the present entry's start and m_lastActivity moves to now.
void IdleTimeManager::updateMonitoring() {
    if (m_appType == GlobalSettings::AppType::Standalone && enabled() && runningEntry()) {
        startMonitoring();
    } else {
        stopMonitoring();
    }
}

void IdleTimeManager::startMonitoring() {
    installEventMonitors();
    startTimer();
}

void IdleTimeManager::stopMonitoring() {
    removeEventMonitors();
    stopTimer();
}

void IdleTimeManager::installEventMonitors(InputActivityMonitor::Hearing hearing) {
    removeEventMonitors();
    m_eventMonitor = InputActivityMonitor::instance().addMonitor(
        [self = QPointer(this)] {
            if (self) {
                self->handleUserActivity();
            }
        },
        hearing);
}

void IdleTimeManager::removeEventMonitors() {
    m_eventMonitor.reset();
}

void IdleTimeManager::startTimer() {
    if (m_appType == GlobalSettings::AppType::AppStore) {
        stopMonitoring();
        return;
    }
    stopTimer();
    // On the running entry's seconds: the check wakes the main loop when the entry's tick does.
    const std::optional<TimeEntry> entry = runningEntry();
    m_timer = secondsTimer(
        entry ? entry->start : Clock::now(),
        [self = QPointer(this)] {
            if (self) {
                self->checkIdleTime();
            }
        },
        this);
    // Without later input, an idle span is measured from this moment.
    m_lastActivity = Clock::now();
}

void IdleTimeManager::stopTimer() {
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
}

void IdleTimeManager::checkIdleTime() {
    if (m_appType == GlobalSettings::AppType::AppStore) {
        stopMonitoring();
        return;
    }
    const std::optional<TimeEntry> entry = runningEntry();
    // With an interval of 10 the threshold is 600 seconds: an entry started 480 seconds ago is not
    // tested, even if the input has rested for 900.
    if (!entry || !(threshold() < secondsBetween(entry->start, Clock::now()))) {
        m_shouldShowWindow = false;
        return;
    }
    IdleTime &source = IdleTime::instance();
    const std::optional<double> idle = source.idleTime();
    if (!idle) {
        m_shouldShowWindow = false;
        // Asked every second while an entry runs: the reason is worth one line, not one a second.
        if (!source.isAvailable() && !std::exchange(m_unavailableLogged, true)) {
            Logger::log(QStringLiteral("Idle time cannot be detected in this session (%1); idle detection does "
                                       "nothing")
                            .arg(source.unavailableReason()),
                        Logger::Level::warning);
        }
        return;
    }
    // The raised flag waits for handleUserActivity(), and no further check is needed until then.
    if (threshold() < *idle) {
        m_shouldShowWindow = true;
        stopTimer();
        // The prompt is due at the user's return, so the monitor must not take its second to hear it.
        if (m_eventMonitor) {
            installEventMonitors(InputActivityMonitor::Hearing::firstInputPromptly);
        }
    }
}

void IdleTimeManager::handleUserActivity() {
    const QDateTime now = Clock::now();
    // A rejected input leaves m_lastActivity alone: of inputs at 0, 0.3 and 0.6 seconds the second
    // is dropped and the third accepted, as it is measured from the first. This also limits how
    // often the monitoring is rebuilt below.
    if (secondsBetween(m_lastActivity, now) < 0.5) {
        return;
    }
    if (!enabled()) {
        stopMonitoring();
        return;
    }
    // While a prompt is open the timer stays off and m_lastActivity stands still. The first
    // accepted input after it has closed reaches updateMonitoring() again.
    if (m_windowController) {
        stopTimer();
        return;
    }
    if (m_shouldShowWindow) {
        // Lowered before the reload starts, so that input arriving meanwhile cannot launch a
        // second confirmation. The start is copied before m_lastActivity moves: last input at
        // 10:00:00 and return at 10:14:30 give 870 seconds.
        m_shouldShowWindow = false;
        const QDateTime idleStart = m_lastActivity;
        const double idleDuration = secondsBetween(idleStart, now);
        m_lastActivity = now;
        launch([this, idleStart, idleDuration] { return confirmIdleSpan(idleStart, idleDuration); }, this);
        return;
    }
    m_lastActivity = now;
    updateMonitoring();
}

// Another device may have stopped or replaced the entry during the span, so the entries are reloaded first.
QCoro::Task<> IdleTimeManager::confirmIdleSpan(QDateTime idleStart, double idleDuration) {
    // The manager may be deleted while the reload is suspended, so after the wait no member may be
    // used before self is checked.
    const QPointer<IdleTimeManager> self(this);
    const QPointer<DataProvider> provider = m_provider;
    // Offline the span is dropped. The timer stays stopped until the next accepted input restarts
    // the monitoring.
    if (!provider || !provider->reachability().isReachable()) {
        co_return;
    }
    try {
        QCoro::Task<> reloading = provider->reloadTimeEntries();
        co_await std::move(reloading);
    } catch (const std::exception &) {
        // The prompt goes by the running entry as it stands.
    }
    if (!self) {
        co_return;
    }
    const std::optional<TimeEntry> entry = runningEntry();
    // An entry begun during the span was not running when the idleness started: with idleness from
    // 10:00 and an entry from 10:05 no prompt opens, and the checks stopped by checkIdleTime()
    // resume.
    if (entry && entry->start < idleStart) {
        showIdleWindow(*entry, idleStart, idleDuration);
    } else {
        startTimer();
    }
}

void IdleTimeManager::showIdleWindow(const TimeEntry &timeEntry, const QDateTime &idleStartDate, double idleDuration) {
    if (m_windowController || !m_provider || !IdleTimePrompt::factory()) {
        return;
    }
    // Kept so that closePromptOfEndedEntry() can tell this entry from a successor.
    m_promptEntryId = timeEntry.id;
    m_windowController = IdleTimePrompt::factory()(*m_provider, timeEntry, idleStartDate, idleDuration);
    if (m_windowController) {
        m_windowController->showInFront();
    }
}

void IdleTimeManager::closePromptOfEndedEntry() {
    if (!m_windowController) {
        return;
    }
    const std::optional<TimeEntry> entry = runningEntry();
    // Only the id is compared, so an edit of the running entry leaves the prompt open. An answer
    // may itself end the entry, and must not lose its prompt halfway.
    if ((entry && entry->id == m_promptEntryId) || m_windowController->isAnswering()) {
        return;
    }
    // Letting the prompt go closes its window.
    clearWindowController();
}

void IdleTimeManager::clearWindowController() {
    if (m_windowController) {
        // The prompt itself may be the caller, so it is deleted only once control is back in the
        // event loop. The pointer is cleared right away, which lets a new prompt open before that.
        m_windowController->deleteLater();
    }
    m_windowController = nullptr;
}

} // namespace hv
