/*
 * Runs a single loop that sleeps for one period, decides whether a reminder is due and posts it.
 * The loop reads m_config afresh at each pass, but its period is fixed when it starts, so a new
 * interval needs startReminders(). Changes to the configuration go through setConfig(), which also
 * writes the list of all users' configurations back to the defaults.
 */
#include "Services/RemindersManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Platform/UserNotificationCenter.h"
#include "Services/NotificationDelivery.h"
#include "Services/RunningTimeEntryManager.h"

#include <QTimeZone>

namespace hv {

RemindersManager::RemindersManager(DataProvider &provider) : QObject(&provider), m_provider(&provider) {
    UserDefaults &defaults = provider.defaults();
    const QString key = QString::fromLatin1(reminderDataKey);
    // Must be read before the first setConfig(), which writes the whole list: other users'
    // configurations would be lost otherwise.
    m_allConfigs = defaults.codable<QList<Config>>(key).value_or(QList<Config>());
    const QString userId = provider.user().id;
    // Migrated settings win over a stored configuration of the same user, which the save below
    // then replaces.
    std::optional<Config> chosen = Config::migrated(userId, defaults);
    if (!chosen) {
        const auto own = std::find_if(m_allConfigs.cbegin(), m_allConfigs.cend(),
                                      [&userId](const Config &config) { return config.userId == userId; });
        if (own != m_allConfigs.cend()) {
            chosen = *own;
        } else {
            chosen = Config::make(provider, Calendar::current());
            // Not stored: at the next start the saved default is found as the user's own
            // configuration and no longer follows the working days.
            m_isDefault = true;
        }
    }
    setConfig(std::move(*chosen));
    // The working days come with the session's first loads, after the main screen has made the reminders.
    connect(&provider, &DataProvider::workspaceChanged, this, &RemindersManager::followWorkingDays);
    startReminders();
}

RemindersManager::~RemindersManager() {
    cancelReminders();
    if (m_provider) {
        // The hook holds a bare pointer to this manager, so it must not outlive it.
        m_provider->services().disableReminders = {};
    }
}

RemindersManager &reminderManager(DataProvider &provider) {
    auto *manager = provider.findChild<RemindersManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new RemindersManager(provider);
        provider.services().disableReminders = [manager] { manager->disable(); };
    }
    return *manager;
}

void RemindersManager::setConfig(Config config) {
    m_config = std::move(config);
    saveConfig();
}

void RemindersManager::saveConfig() {
    if (!m_provider) {
        return;
    }
    const QString userId = m_provider->user().id;
    // Removing before appending keeps one configuration for the user, even if the stored list held
    // several. m_config must carry this user's id, or the constructor will not find it next time.
    m_allConfigs.removeIf([&userId](const Config &config) { return config.userId == userId; });
    m_allConfigs.append(m_config);
    m_provider->defaults().setCodable(std::optional(m_allConfigs), QString::fromLatin1(reminderDataKey));
}

// A workspace record read afresh holds no working days until their own request has answered: an empty list never
// replaces the days known.
void RemindersManager::followWorkingDays() {
    if (!m_isDefault || !m_provider) {
        return;
    }
    const QList<DayOfTheWeek> &workingDays = m_provider->workspace().settings.workingDays;
    std::set<DayOfTheWeek> days(workingDays.begin(), workingDays.end());
    if (days.empty() || days == m_config.days) {
        return;
    }
    // The loop needs no restart, because shouldRemind() reads the days at each check.
    Config following = m_config;
    following.days = std::move(days);
    setConfig(std::move(following));
}

void RemindersManager::update(const Config &config) {
    // Any update counts as the user's choice, even one that changes nothing, and ends the
    // following of the working days.
    m_isDefault = false;
    const Config old = m_config;
    setConfig(config);
    // New days or hours apply from the next check without restarting the sleep; a restart would
    // put the next reminder off by a whole period.
    if (old.isEnabled != config.isEnabled || old.timeInterval != config.timeInterval) {
        startReminders();
    }
}

void RemindersManager::disable() {
    // Unlike update(), this keeps m_isDefault, so an untouched default goes on following the
    // working days.
    Config off = m_config;
    off.isEnabled = false;
    setConfig(std::move(off));
}

void RemindersManager::cancelReminders() {
    if (m_notificationTask) {
        m_notificationTask->cancel();
        m_notificationTask.reset();
    }
}

void RemindersManager::startReminders() {
    cancelReminders();
    if (!m_config.isEnabled) {
        return;
    }
    // A stored interval of zero or less ends the loop at its first pass; the sleep before it still yields.
    const double period = double(m_config.timeInterval) * 60.0;
    m_notificationTask = launch([this, period](TaskHandle task) { return remind(task, period); }, this);
}

QCoro::Task<> RemindersManager::remind(TaskHandle task, double period) {
    const QPointer<RemindersManager> self(this);
    while (!task.isCancelled()) {
        try {
            QCoro::Task<> sleeping = sleep(period, task);
            co_await std::move(sleeping);
        } catch (const CancellationError &) {
        }
        // A cancelled sleep ends up here too. Both tests come before any use of a member, since
        // the manager may be gone after the wait.
        if (task.isCancelled() || !self) {
            co_return;
        }
        // These cases end the loop for good, whereas a false shouldRemind() only skips one pass.
        if (!m_config.isEnabled || m_config.timeInterval <= 0) {
            co_return;
        }
        if (shouldRemind()) {
            showNotification();
        }
    }
}

bool RemindersManager::shouldRemind() const {
    if (!m_config.isEnabled || m_config.timeInterval <= 0) {
        return false;
    }
    if (m_provider && runningTimeEntryManager(*m_provider).isRunning()) {
        return false;
    }
    const QDateTime now = Clock::now();
    const QDateTime start = timeToday(m_config.startTime);
    const QDateTime end = timeToday(m_config.endTime);
    const auto chosen = [this](const QDateTime &date) { return m_config.days.contains(weekday(date)); };
    // A window of 09:00 to 17:00 lies within one day, so today's weekday decides.
    if (start < end) {
        return chosen(now) && isBetween(now, start, end);
    }
    // For 22:00 to 06:00 the gap runs from 06:00 to 22:00, and noon falls into it. Equal times
    // leave no gap, so such a window covers the whole day.
    if (isBetween(now, end, start)) {
        return false;
    }
    const Calendar calendar = Calendar::current();
    DateComponents lastSecond = calendar.dateComponents(now);
    lastSecond.hour = 23;
    lastSecond.minute = 59;
    lastSecond.second = 59;
    const QDateTime endOfToday = calendar.date(lastSecond).value_or(now);
    // At 23:30 on Friday the window began today and Friday must be chosen; at 02:00 on Saturday
    // this test fails and Friday is looked up below.
    if (isBetween(now, start, endOfToday)) {
        return chosen(now);
    }
    // After midnight the window belongs to the day on which it began.
    return chosen(adding(now, Calendar::Component::day, -1, calendar));
}

DayOfTheWeek RemindersManager::weekday(const QDateTime &date) {
    static const QHash<QString, DayOfTheWeek> names{
        {QStringLiteral("Mon"), DayOfTheWeek::monday},    {QStringLiteral("Tue"), DayOfTheWeek::tuesday},
        {QStringLiteral("Wed"), DayOfTheWeek::wednesday}, {QStringLiteral("Thu"), DayOfTheWeek::thursday},
        {QStringLiteral("Fri"), DayOfTheWeek::friday},    {QStringLiteral("Sat"), DayOfTheWeek::saturday}};
    // The lookup relies on English abbreviations; any text not in the table, "Sun" included, comes
    // out as Sunday.
    return names.value(string(date, QStringLiteral("EEE"), QTimeZone::systemTimeZone()), DayOfTheWeek::sunday);
}

QList<DayOfTheWeek> RemindersManager::orderedDaysOfTheWeek() const {
    const int first = m_provider ? int(m_provider->weekStart()) : int(DayOfTheWeek::monday);
    QList<DayOfTheWeek> days;
    for (int i = 0; i < 7; ++i) {
        // Days count from Monday as 0, so a week starting on Sunday (6) gives 6, 0, 1 and so on up
        // to 5.
        days.append(DayOfTheWeek((first + i) % 7));
    }
    return days;
}

void RemindersManager::showNotification() {
    UserNotificationRequest request;
    request.identifier = QString::fromLatin1(requestIdentifier);
    request.title = localized("Hourvane Reminder");
    request.body = localized("Don't forget to track time!");
    request.categoryIdentifier = QString::fromLatin1(categoryIdentifier);
    request.playsSound = true;
    request.triggerDelay = 1.0;
    // A failed delivery does not reach the loop, which goes on to its next period.
    UserNotificationCenter::current().add(request, reportDeliveryError);
}

} // namespace hv
