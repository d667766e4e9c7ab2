#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Models/DurationFormat.h"
#include "Scenes/Shell/StatusItem.h"
#include "Services/RunningTimeEntryManager.h"

namespace hv {

void MainWindowController::updateStatusItem() {
    DataProvider *provider = dataProvider();
    RunningTimeEntryManager *manager = provider ? &runningTimeEntryManager(*provider) : nullptr;
    if (m_statusItem) {
        // Signed in, a timer either runs or can be started.
        m_statusItem->setStartStopEnabled(provider != nullptr);
        m_statusItem->setTimerRunning(manager && manager->isRunning());
    }
    if (!manager || !manager->entry()) {
        resetStatusItem();
        return;
    }
    const TimeEntry &entry = *manager->entry();
    const bool isBreak = manager->pomodoro() == RunningTimeEntryManager::PomodoroState::break_;
    const double elapsed = double(entry.start.msecsTo(Clock::now())) / 1000.0;
    const QString time = isBreak ? format(DurationStatusFormat::noHour, manager->pomodoroBreakTime() * 60 - elapsed,
                                          provider->numberFormat())
                                 : format(AppSharedData::statusBarTimeFormat(), elapsed, provider->numberFormat());
    const QString project = entry.project ? entry.project->name.value_or(QString()) : QString();
    const std::optional<QColor> color = entry.project ? std::optional(entry.project->badgeColor) : std::nullopt;
    setStatusItem(time, isBreak, project, color);
}

void MainWindowController::resetStatusItem() {
    setStatusItem(QString(), false, QString(), std::nullopt);
}

void MainWindowController::setStatusItem(const QString &time, bool isBreak, const QString &project,
                                         const std::optional<QColor> &color) {
    if (!m_statusItem) {
        return;
    }
    const StatusItemTitle::Preferences preferences{
        .timerEnabled = AppSharedData::statusBarTimerEnabled(),
        .projectEnabled = AppSharedData::statusBarProjectEnabled(),
        .projectColorEnabled = AppSharedData::statusBarProjectColorEnabled(),
        .appType = GlobalSettings::appType,
    };
    m_statusItem->setTitle(StatusItemTitle::make(time, isBreak, project, color, preferences, m_statusItem->fontSize()));
}

} // namespace hv
