#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "Models/DateFormat.h"
#include "Models/RecordCopies.h"
#include "Models/TimeFormat.h"

#include <QJsonObject>
#include <QString>

namespace hv {

// The signed-in user's personal settings as the service reports them. The dashboard, report and newsletter
// preferences are carried and stored unchanged.
struct UserSettings {
    bool dashboardPinToTop = false;
    QString dashboardSelection = QStringLiteral("ME");
    QString dashboardViewType = QStringLiteral("BILLABILITY");
    DateFormat dateFormat = DateFormat::mm_dd_yyyy_slash;
    // True turns the grouping of similar time entries in the list off.
    bool groupSimilarEntriesDisabled = true;
    bool isCompactViewOn = false;
    bool longRunning = false;
    bool multifactorEnabled = false;
    // "HH:mm".
    QString myStartOfDay = QStringLiteral("09:00");
    bool projectPickerSpecialFilter = false;
    bool sendNewsletter = false;
    QString summaryReportSettingGroup = QStringLiteral("User");
    QString summaryReportSettingsSubgroup = QStringLiteral("Project");
    TimeFormat timeFormat = TimeFormat::hour24;
    bool timeTrackingManual = false;
    // An identifier of the time-zone database, such as "Europe/Berlin".
    QString timeZone;
    DayOfTheWeek weekStart = DayOfTheWeek::sunday;
    bool weeklyUpdates = false;
    // Seconds. The service's value comes through the store (the work-capacity request), never from this JSON.
    qint64 workCapacity = 25200;

    // The fallback of every builder, made afresh on each use: its time zone is the system's at that moment.
    static UserSettings defaultSettings();
    HV_RECORD_COPIES(UserSettings);

    static UserSettings fromJson(const QJsonObject &object);
};

} // namespace hv
