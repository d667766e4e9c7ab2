/*
 * Builds the reminder settings of one user from three sources: stored JSON, the user's and
 * workspace's settings, or the older single-user keys in the defaults. The JSON reader and the
 * migration pass their times through timeToday and their day numbers through dayOfTheWeek, so both
 * apply the same rules. A missing member makes the JSON reader fail, whereas an incomplete set of
 * old keys gives no configuration at all. Migration consumes the old keys, so its result has to be
 * kept by the caller.
 */
#include "Services/RemindersManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/UserDefaults.h"

#include <QCborArray>

#include <algorithm>

namespace hv {

namespace {

using Config = RemindersManager::Config;

// The keys of the single-user settings of earlier versions, in the order they are removed.
const char *const oldEnabledKey = "SettingsRemindToTrackTimeEnabled";
const char *const oldIntervalKey = "SettingsRemindToTrackTimeTime";
const char *const oldStartKey = "SettingsStratTime";
const char *const oldEndKey = "SettingsEndTime";
const char *const oldDaysKey = "SettingsDaysOfWeek";

QString key(const char *name) {
    return QString::fromLatin1(name);
}

QDateTime storedTime(const JsonReader &reader, const QString &name) {
    if (!reader.has(name)) {
        reader.fail(name, QStringLiteral("is missing"));
    }
    return timeToday(JsonCoding<QDateTime>::decode(reader.object().value(name)));
}

} // namespace

// Day numbers run from 1 to 7 and the enumeration from 0 to 6: 1 gives DayOfTheWeek(0), 7 gives
// DayOfTheWeek(6), while 0 and 8 give nothing.
std::optional<DayOfTheWeek> dayOfTheWeek(qint64 number) {
    if (number < 1 || number > 7) {
        return std::nullopt;
    }
    return DayOfTheWeek(number - 1);
}

Config Config::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Config config;
    config.userId = reader.string(QStringLiteral("userId"));
    config.isEnabled = reader.boolean(QStringLiteral("isEnabledReminder"));
    config.startTime = storedTime(reader, QStringLiteral("startTime"));
    config.endTime = storedTime(reader, QStringLiteral("endTime"));
    config.timeInterval = reader.integer(QStringLiteral("timeInterval"));
    const QString daysKey = QStringLiteral("selectedDays");
    if (!reader.contains(daysKey)) {
        reader.fail(daysKey, QStringLiteral("is missing"));
    }
    for (const QJsonValue &number : reader.optionalArray(daysKey).value_or(QJsonArray())) {
        // A number outside 1 to 7 is dropped without failing the read, and a repeated one
        // collapses in the set: [1, 7, 7, 9] leaves two days.
        if (const auto day = dayOfTheWeek(JsonReader::integerValue(number, reader.pathOf(daysKey)))) {
            config.days.insert(*day);
        }
    }
    return config;
}

QJsonObject Config::toJson() const {
    QJsonArray numbers;
    // The set iterates in ascending order, so equal sets of days give equal arrays whatever order
    // they were inserted in.
    for (const DayOfTheWeek day : days) {
        numbers.append(dayNumber(day));
    }
    return {{QStringLiteral("userId"), userId},
            {QStringLiteral("isEnabledReminder"), isEnabled},
            {QStringLiteral("startTime"), JsonCoding<QDateTime>::encode(startTime)},
            {QStringLiteral("endTime"), JsonCoding<QDateTime>::encode(endTime)},
            {QStringLiteral("timeInterval"), timeInterval},
            {QStringLiteral("selectedDays"), numbers}};
}

Config Config::make(const DataProvider &provider, const Calendar &calendar) {
    const User &user = provider.user();
    const QDateTime now = Clock::now();
    const DateComponents today = calendar.dateComponents(now);
    DateComponents startOfDay;
    startOfDay.year = today.year;
    startOfDay.month = today.month;
    startOfDay.day = today.day;
    startOfDay.hour = int(user.startOfDayHour());
    startOfDay.minute = int(user.startOfDayMinute());
    startOfDay.second = 0;
    // isEnabled is not assigned below and keeps the default of its declaration.
    Config config;
    config.userId = user.id;
    // A start of day that forms no date starts the window now.
    config.startTime = calendar.date(startOfDay).value_or(now);
    // The capacity is in seconds and is split for the calendar: 27000 gives 7 hours, 30 minutes
    // and 0 seconds.
    const qint64 capacity = user.settings.workCapacity;
    DateComponents workDay;
    workDay.hour = int(capacity / 3600);
    workDay.minute = int(capacity % 3600 / 60);
    workDay.second = int(capacity % 60);
    // The window's end is counted from its start, not from midnight; if no date results, both are
    // equal and the window has no length.
    config.endTime = calendar.date(workDay, config.startTime).value_or(config.startTime);
    config.timeInterval = minimumTimeInterval;
    const QList<DayOfTheWeek> &workingDays = provider.workspace().settings.workingDays;
    config.days = std::set<DayOfTheWeek>(workingDays.begin(), workingDays.end());
    return config;
}

std::optional<Config> Config::migrated(const QString &userId, UserDefaults &defaults) {
    const auto enabled = defaults.optionalBool(key(oldEnabledKey));
    const auto interval = defaults.optionalInt(key(oldIntervalKey));
    const auto start = defaults.value<QDateTime>(key(oldStartKey));
    const auto end = defaults.value<QDateTime>(key(oldEndKey));
    const auto numbers = defaults.arrayForKey(key(oldDaysKey));
    // This check comes before the removal, so an incomplete or malformed set leaves the old keys
    // untouched. An empty day list passes and gives no days.
    if (!enabled || !interval || !start || !end || !numbers ||
        !std::all_of(numbers->begin(), numbers->end(), [](const QCborValue &n) { return n.isInteger(); })) {
        return std::nullopt;
    }
    for (const char *name : {oldEnabledKey, oldIntervalKey, oldStartKey, oldEndKey, oldDaysKey}) {
        // With the keys gone, a second call finds nothing and returns no configuration.
        defaults.removeObject(key(name));
    }
    // An old interval below the present minimum is raised to it; a longer one is kept.
    Config config{userId, *enabled, timeToday(*start), timeToday(*end), std::max(minimumTimeInterval, *interval), {}};
    for (const QCborValue &number : *numbers) {
        if (const auto day = dayOfTheWeek(number.toInteger())) {
            config.days.insert(*day);
        }
    }
    return config;
}

} // namespace hv
