#pragma once

#include "Scenes/_Components/GroupBoxSection.h"
#include "Services/RemindersManager.h"

#include <QPointer>

#include <optional>

namespace hv {

class DataProvider;
class GroupBoxRow;
class ReminderDayStrip;
class TextFieldWithStepper;

// The Timer tab's reminder section: the reminder switch and, while it is on, the interval, the start and stop
// times of day and the weekdays. It edits a copy of the user's reminder settings, taken from the session's
// reminder manager once, and hands the whole copy to the manager at each change that alters it. Rejected input
// changes nothing and says nothing.
//
// Times are shown and read as 24-hour "HH:mm" in the current zone, whatever clock the user chose, and always
// lie on the day of the edit: a time moved past midnight comes back to today at its hour and minute.
class PreferencesTimerReminderSection : public GroupBoxSection {
    Q_OBJECT
public:
    using Config = RemindersManager::Config;

    // The reminder loop sleeps the interval's seconds as a double, and "ReminderData" keeps the minutes as a JSON
    // number: beyond 2^53 neither is exact, and a stored interval that does not read back loses every user's
    // reminder settings.
    static constexpr qint64 maximumTimeInterval = (qint64(1) << 53) / 60;
    static constexpr qint64 timeStep = 15 * 60;

    explicit PreferencesTimerReminderSection(DataProvider &provider, QWidget *parent = nullptr);

    const Config &config() const { return m_config; }

    // A typed interval: a sign at most, then digits only, from 10 to maximumTimeInterval.
    static std::optional<qint64> typedInterval(const QString &text);
    // A typed time of day by the 24-hour rules, without its seconds, on today.
    static std::optional<QDateTime> typedTime(const QString &text);
    // A date on today stays; any other becomes today at its hour and minute.
    static QDateTime rebasedOntoToday(const QDateTime &date);
    static QString timeText(const QDateTime &date);

    GroupBoxRow *switchRow() const { return m_switchRow; }
    GroupBoxRow *intervalRow() const { return m_intervalRow; }
    GroupBoxRow *startRow() const { return m_startRow; }
    GroupBoxRow *endRow() const { return m_endRow; }
    GroupBoxRow *daysRow() const { return m_daysRow; }
    TextFieldWithStepper *intervalField() const { return m_intervalField; }
    TextFieldWithStepper *startField() const { return m_startField; }
    TextFieldWithStepper *endField() const { return m_endField; }
    ReminderDayStrip *dayStrip() const { return m_dayStrip; }

signals:
    // The copy changed and went to the manager.
    void configChanged(const hv::RemindersManager::Config &config);

private:
    enum class Time { start, end };

    GroupBoxRow *makeIntervalRow();
    GroupBoxRow *makeTimeRow(Time which);
    QDateTime &time(Config &config, Time which) const;
    // Keeps the copy and hands it to the manager, when it differs from the one held.
    void change(const Config &config);
    void typeInto(TextFieldWithStepper *typed, const Config &config);
    void showConfig();

    QPointer<RemindersManager> m_manager;
    Config m_config;
    GroupBoxRow *m_switchRow = nullptr;
    GroupBoxRow *m_intervalRow = nullptr;
    GroupBoxRow *m_startRow = nullptr;
    GroupBoxRow *m_endRow = nullptr;
    GroupBoxRow *m_daysRow = nullptr;
    TextFieldWithStepper *m_intervalField = nullptr;
    TextFieldWithStepper *m_startField = nullptr;
    TextFieldWithStepper *m_endField = nullptr;
    ReminderDayStrip *m_dayStrip = nullptr;
    TextFieldWithStepper *m_typingIn = nullptr;
};

} // namespace hv
