#pragma once

#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/TaskHandle.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <set>

#include <optional>

namespace hv {

class DataProvider;
class UserDefaults;

// The day's number in the reminder settings: Monday 1 ... Sunday 7; nothing for any other number.
constexpr int dayNumber(DayOfTheWeek day) {
    return int(day) + 1;
}
std::optional<DayOfTheWeek> dayOfTheWeek(qint64 dayNumber);

// Reminders to track time: while no timer runs, on the chosen days and strictly within the chosen hours, a
// notice every few minutes. The loop sleeps a whole period before each check, so the first reminder comes one
// period after the start. A window whose end is not after its start runs overnight and counts for the day on
// which it began.
//
// Each user of the computer keeps a configuration of their own in the defaults ("ReminderData"); the manager
// holds the signed-in user's and writes the whole list back at every change. A user's first configuration takes
// the workspace's working days as they arrive: the session starts before they are loaded. Every time is read through
// Clock and the loop sleeps on the task timer. Main thread only.
class RemindersManager : public QObject {
    Q_OBJECT
public:
    // One user's reminder settings; only the hour and minute of the two times count.
    struct Config {
        QString userId;
        bool isEnabled = false;
        QDateTime startTime;
        QDateTime endTime;
        // Minutes between checks.
        qint64 timeInterval = 10;
        std::set<DayOfTheWeek> days;

        friend bool operator==(const Config &, const Config &) = default;

        // All six keys are required; the times come back as today's at their hour and minute.
        static Config fromJson(const QJsonObject &object);
        QJsonObject toJson() const;

        // The user's default: off, from the user's start of day for the work capacity, every 10 minutes, on the
        // workspace's working days.
        static Config make(const DataProvider &provider, const Calendar &calendar);
        // The settings of the single-user keys of earlier versions, once: the keys go when they are read.
        static std::optional<Config> migrated(const QString &userId, UserDefaults &defaults);
    };

    static constexpr const char *reminderDataKey = "ReminderData";
    static constexpr const char *requestIdentifier = "HourvaneReminder";
    static constexpr const char *categoryIdentifier = "REMINDER";
    // The shortest interval the program itself writes.
    static constexpr qint64 minimumTimeInterval = 10;

    // A child of the provider, holding it weakly; use reminderManager(provider). Picks the user's
    // configuration, saves it and starts the loop.
    explicit RemindersManager(DataProvider &provider);
    ~RemindersManager() override;

    const Config &config() const { return m_config; }
    // Stores the configuration; restarts the loop when the switch or the interval changed.
    void update(const Config &config);
    // Switches reminders off; a running loop ends at its next pass.
    void disable();
    // Monday to Sunday, from the user's first day of the week.
    QList<DayOfTheWeek> orderedDaysOfTheWeek() const;
    // Ends the loop, as the sign-out does.
    void cancelReminders();
    bool isLoopRunning() const { return m_notificationTask && !m_notificationTask->isFinished(); }

    // Whether a check at the current time reminds.
    bool shouldRemind() const;
    static DayOfTheWeek weekday(const QDateTime &date);

private:
    void setConfig(Config config);
    void saveConfig();
    void followWorkingDays();
    void startReminders();
    QCoro::Task<> remind(TaskHandle task, double period);
    void showNotification();

    QPointer<DataProvider> m_provider;
    std::optional<TaskHandle> m_notificationTask;
    QList<Config> m_allConfigs;
    Config m_config;
    // The configuration is the default the manager made and the user has not changed.
    bool m_isDefault = false;
};

// The provider's reminders, made on first use; the main screen reaches them when it shows.
RemindersManager &reminderManager(DataProvider &provider);

} // namespace hv
