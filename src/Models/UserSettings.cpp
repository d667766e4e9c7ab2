#include "Models/UserSettings.h"

#include "ExtensionsAndHelpers/JsonReader.h"

#include <QTimeZone>

namespace hv {

namespace {
template <typename T> void take(T &field, const std::optional<T> &value) {
    if (value) {
        field = *value;
    }
}
} // namespace

UserSettings UserSettings::defaultSettings() {
    UserSettings settings;
    settings.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    return settings;
}

UserSettings UserSettings::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    UserSettings s = defaultSettings();
    take(s.dashboardPinToTop, reader.optionalBool(QStringLiteral("dashboardPinToTop")));
    take(s.dashboardSelection, reader.optionalString(QStringLiteral("dashboardSelection")));
    take(s.dashboardViewType, reader.optionalString(QStringLiteral("dashboardViewType")));
    take(s.dateFormat, reader.optionalEnum<DateFormat>(QStringLiteral("dateFormat")));
    take(s.groupSimilarEntriesDisabled, reader.optionalBool(QStringLiteral("groupSimilarEntriesDisabled")));
    take(s.isCompactViewOn, reader.optionalBool(QStringLiteral("isCompactViewOn")));
    take(s.longRunning, reader.optionalBool(QStringLiteral("longRunning")));
    take(s.multifactorEnabled, reader.optionalBool(QStringLiteral("multifactorEnabled")));
    take(s.myStartOfDay, reader.optionalString(QStringLiteral("myStartOfDay")));
    take(s.projectPickerSpecialFilter, reader.optionalBool(QStringLiteral("projectPickerSpecialFilter")));
    take(s.sendNewsletter, reader.optionalBool(QStringLiteral("sendNewsletter")));
    take(s.summaryReportSettingGroup, reader.optionalString(QStringLiteral("summaryReportSettingGroup")));
    take(s.summaryReportSettingsSubgroup, reader.optionalString(QStringLiteral("summaryReportSettingsSubgroup")));
    take(s.timeFormat, reader.optionalEnum<TimeFormat>(QStringLiteral("timeFormat")));
    take(s.timeTrackingManual, reader.optionalBool(QStringLiteral("timeTrackingManual")));
    take(s.timeZone, reader.optionalString(QStringLiteral("timeZone")));
    take(s.weekStart, reader.optionalEnum<DayOfTheWeek>(QStringLiteral("weekStart")));
    take(s.weeklyUpdates, reader.optionalBool(QStringLiteral("weeklyUpdates")));
    return s;
}

HV_RECORD_COPIES_DEFAULTED(UserSettings);

} // namespace hv
