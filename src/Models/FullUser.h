#pragma once

#include "Models/RecordCopies.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// The user as the service describes it in full, for the account preferences. Every field other than the
// settings travels unchanged from the fetched record into the settings update, so decoding keeps each listed
// key exactly as sent and encoding writes back only what was present (never a null); keys the record does not
// list are dropped.
struct FullUser {
    // A rate on a membership; unlike the project's hourly rate it has no currency.
    struct HourlyRate {
        std::optional<double> amount;

        static HourlyRate fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
    };

    // A membership as the full user lists it; not the workspace's membership record.
    struct Membership {
        std::optional<HourlyRate> costRate;
        std::optional<HourlyRate> hourlyRate;
        std::optional<QString> membershipStatus;
        std::optional<QString> membershipType;
        std::optional<QString> targetId;
        std::optional<QString> userId;

        static Membership fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
    };

    // The account settings as the service returns them. The account tab changes only dateFormat, myStartOfDay
    // and timeFormat; the other texts are the service's own and are not interpreted.
    struct Settings {
        struct SummaryReport {
            std::optional<QString> group;
            std::optional<QString> subgroup;

            static SummaryReport fromJson(const QJsonObject &object);
            QJsonObject toJson() const;
        };

        std::optional<bool> alerts;
        std::optional<bool> approval;
        std::optional<bool> collapseAllProjectLists;
        std::optional<bool> darkTheme;
        std::optional<bool> dashboardPinToTop;
        std::optional<QString> dashboardSelection;
        std::optional<QString> dashboardViewType;
        std::optional<QString> dateFormat;
        std::optional<bool> groupSimilarEntriesDisabled;
        std::optional<bool> isCompactViewOn;
        std::optional<QString> lang;
        std::optional<bool> longRunning;
        std::optional<bool> multiFactorEnabled;
        std::optional<QString> myStartOfDay;
        std::optional<bool> onboarding;
        std::optional<qint64> projectListCollapse;
        std::optional<bool> projectPickerSpecialFilter;
        std::optional<bool> pto;
        std::optional<bool> reminders;
        std::optional<bool> scheduledReports;
        std::optional<bool> scheduling;
        std::optional<bool> sendNewsletter;
        std::optional<bool> showOnlyWorkingDays;
        std::optional<SummaryReport> summaryReportSettings;
        std::optional<QString> theme;
        std::optional<QString> timeFormat;
        std::optional<bool> timeTrackingManual;
        std::optional<QString> timeZone;
        std::optional<QString> weekStart;
        std::optional<bool> weeklyUpdates;

        HV_RECORD_COPIES(Settings);

        static Settings fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
    };

    QString id;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> profilePicture;
    std::optional<QString> activeWorkspace;
    std::optional<QString> defaultWorkspace;
    std::optional<Settings> settings;
    std::optional<QList<Membership>> memberships;
    std::optional<QString> status;
    std::optional<QString> sourceType;

    static FullUser fromJson(const QJsonObject &object);
    // The body of the settings update.
    QJsonObject toJson() const;
};

} // namespace hv
