#include "Services/RunningTimeEntryManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Models/NumberFormat.h"
#include "Platform/UserNotificationCenter.h"
#include "Services/NotificationDelivery.h"

namespace hv {

namespace {

// The break goes on in the focus entry's project, where a required custom field holds for it too: without the focus
// entry's values its own end would be refused.
TimeEntry pomodoroBreakEntry(DataProvider &provider, const TimeEntry &stopped) {
    TimeEntry breakEntry = provider.makePomodoroBreakEntry(stopped);
    breakEntry.customFields = stopped.customFields;
    return breakEntry;
}

} // namespace

void RunningTimeEntryManager::stepPomodoro(double elapsed, const TimeEntry &held) {
    if (!pomodoroTimerEnabled()) {
        return;
    }
    // Both thresholds are strict: nothing happens at exactly the focus or break time.
    if (pomodoroBreakEnabled() && m_pomodoro == PomodoroState::break_ && pomodoroBreakTime() * 60 < elapsed) {
        m_pomodoro = PomodoroState::breakFinished;
        notifyBreakFinished(int(elapsed / 60));
        launchEndOfBreak();
        return;
    }
    if (!m_pomodoro && pomodoroTimerTime() * 60 < elapsed) {
        m_pomodoro = PomodoroState::focusFinished;
        if (held.type != TimeEntryType::breakEntry) {
            notifyFocusFinished(int(elapsed / 60));
        }
    }
}

QCoro::Task<TimeEntry> RunningTimeEntryManager::startBreak(TimeEntry stopped) {
    DataProvider &provider = requireProvider("stop()");
    TimeEntry breakEntry =
        provider.isBreakEnabled() ? provider.makeBreakEntry() : pomodoroBreakEntry(provider, stopped);
    // The break takes over where the focus entry ended, however long the service took over the stop: no
    // untracked gap between the two.
    breakEntry.start = stopped.end.value_or(breakEntry.start);
    const QPointer<RunningTimeEntryManager> self(this);
    QCoro::Task<Started> starting = create(std::move(breakEntry));
    const Started started = co_await std::move(starting);
    // The phase follows the break only when the break entry itself runs: an adopted entry is measured afresh.
    if (self && started.created) {
        m_pomodoro = PomodoroState::break_;
    }
    co_return started.entry;
}

void RunningTimeEntryManager::launchEndOfBreak() {
    launch([this]() -> QCoro::Task<> { return endBreak(); }, this);
}

// The phase changes only with a stop that happened: refused because the user starts or stops at that moment, the
// break entry may still run, and then it runs as a break.
QCoro::Task<> RunningTimeEntryManager::endBreak() {
    const QPointer<RunningTimeEntryManager> self(this);
    const std::optional<QString> breakId = m_entry ? std::optional(m_entry->id) : std::nullopt;
    try {
        QCoro::Task<TimeEntry> stopping = stop();
        co_await std::move(stopping);
    } catch (const HourvaneError &error) {
        // The notice said the break is over: a break that runs on is said too, with the reason.
        if (error.requiresSignIn()) {
            Logger::log(QStringLiteral("timerFunctionstartLocallyEarlierVersions"), Logger::Level::error);
        }
        AlertService::shared().show(error);
    }
    if (!self || (breakId && self->m_entry && self->m_entry->id == *breakId)) {
        co_return;
    }
    resetPomodoro();
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
    const QPointer<DataProvider> provider = m_provider;
    if (!provider) {
        co_return;
    }
    try {
        QCoro::Task<> refreshing = provider->refreshHeaderDurations(1);
        co_await std::move(refreshing);
    } catch (const std::exception &) {
        // The header catches up with the next reload.
    }
}

void RunningTimeEntryManager::notifyFocusFinished(int minutes) {
    notifyPomodoro("pomodoro_timer_notification", focusFinishedCategory, minutes);
}

void RunningTimeEntryManager::notifyBreakFinished(int minutes) {
    notifyPomodoro("pomodoro_break_notification", breakFinishedCategory, minutes);
}

void RunningTimeEntryManager::notifyPomodoro(const char *bodyFormatKey, const char *category, int minutes) {
    const NumberFormat format = m_provider ? m_provider->numberFormat() : NumberFormat::commaPeriod;
    UserNotificationRequest request;
    request.identifier = QString::fromLatin1(pomodoroRequestIdentifier);
    request.title = localized("Pomodoro timer");
    request.body =
        stringWithFormat(localized(bodyFormatKey), {QString::number(minutes), formatInteger(format, minutes)});
    request.categoryIdentifier = QString::fromLatin1(category);
    request.playsSound = true;
    request.triggerDelay = 1.0;
    UserNotificationCenter::current().add(request, reportDeliveryError);
}

} // namespace hv
