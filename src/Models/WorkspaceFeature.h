#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <type_traits>

namespace hv {

// A feature that a workspace's plan enables. The service sends new features before the client knows them;
// those are dropped, never an error.
enum class WorkspaceFeature {
    addTimeForOthers,
    adminPanel,
    alerts,
    approval,
    attendanceReport,
    auditLog,
    automaticLock,
    brandedReports,
    breaks,
    bulkEdit,
    clientCurrency,
    customFields,
    customReporting,
    customSubdomain,
    decimalFormat,
    disableManualMode,
    editMemberProfile,
    excludeNonBillableFromEstimate,
    expenses,
    favoriteEntries,
    fileImport,
    forecasting,
    hidePages,
    historicRates,
    invoicing,
    invoiceEmails,
    kiosk,
    kioskPinRequired,
    kioskSessionDuration,
    laborCost,
    locations,
    managerRole,
    multiFactorAuthentication,
    projectBudget,
    projectTemplates,
    quickbooksIntegration,
    recurringEstimates,
    requiredFields,
    scheduledReports,
    scheduling,
    schedulingForecasting,
    screenshots,
    splitTimeEntry,
    sso,
    summaryEstimate,
    targetsAndReminders,
    taskRates,
    timeOff,
    timeTracking,
    unlimitedReports,
    userCustomFields,
    whoCanChangeTimeEntryBillability,
    whoCanSeeAllTimeEntries,
    whoCanSeeProjectStatus,
    whoCanSeePublicProjectsEntries,
    whoCanSeeTeamsDashboard,
    workspaceLockTimeEntries,
    workspaceTimeAudit,
    workspaceTimeRounding,
    workspaceTransfer,
    privateProjectAccess,
    billableHours,
};

// A workspace's plan. No rule of the client reads it; it is carried and stored.
enum class WorkspaceSubscription {
    basic2021,
    basicYear2021,
    standard2021,
    standardYear2021,
    pro2021,
    proYear2021,
    enterprise,
    enterpriseYear,
    enterprise2021,
    enterpriseYear2021,
    bundle2024,
    bundleYear2024,
    premium,
    premiumYear,
    special,
    specialYear,
    selfhosted,
    trial,
    free,
    free2026,
    unknown,
};

template <> struct RawValues<WorkspaceFeature> {
    using F = WorkspaceFeature;
    static constexpr std::array cases{
        std::pair{F::addTimeForOthers, "ADD_TIME_FOR_OTHERS"},
        std::pair{F::adminPanel, "ADMIN_PANEL"},
        std::pair{F::alerts, "ALERTS"},
        std::pair{F::approval, "APPROVAL"},
        std::pair{F::attendanceReport, "ATTENDANCE_REPORT"},
        std::pair{F::auditLog, "AUDIT_LOG"},
        std::pair{F::automaticLock, "AUTOMATIC_LOCK"},
        std::pair{F::brandedReports, "BRANDED_REPORTS"},
        std::pair{F::breaks, "BREAKS"},
        std::pair{F::bulkEdit, "BULK_EDIT"},
        std::pair{F::clientCurrency, "CLIENT_CURRENCY"},
        std::pair{F::customFields, "CUSTOM_FIELDS"},
        std::pair{F::customReporting, "CUSTOM_REPORTING"},
        std::pair{F::customSubdomain, "CUSTOM_SUBDOMAIN"},
        std::pair{F::decimalFormat, "DECIMAL_FORMAT"},
        std::pair{F::disableManualMode, "DISABLE_MANUAL_MODE"},
        std::pair{F::editMemberProfile, "EDIT_MEMBER_PROFILE"},
        std::pair{F::excludeNonBillableFromEstimate, "EXCLUDE_NON_BILLABLE_FROM_ESTIMATE"},
        std::pair{F::expenses, "EXPENSES"},
        std::pair{F::favoriteEntries, "FAVORITE_ENTRIES"},
        std::pair{F::fileImport, "FILE_IMPORT"},
        std::pair{F::forecasting, "FORECASTING"},
        std::pair{F::hidePages, "HIDE_PAGES"},
        std::pair{F::historicRates, "HISTORIC_RATES"},
        std::pair{F::invoicing, "INVOICING"},
        std::pair{F::invoiceEmails, "INVOICE_EMAILS"},
        std::pair{F::kiosk, "KIOSK"},
        std::pair{F::kioskPinRequired, "KIOSK_PIN_REQUIRED"},
        std::pair{F::kioskSessionDuration, "KIOSK_SESSION_DURATION"},
        std::pair{F::laborCost, "LABOR_COST"},
        std::pair{F::locations, "LOCATIONS"},
        std::pair{F::managerRole, "MANAGER_ROLE"},
        std::pair{F::multiFactorAuthentication, "MULTI_FACTOR_AUTHENTICATION"},
        std::pair{F::projectBudget, "PROJECT_BUDGET"},
        std::pair{F::projectTemplates, "PROJECT_TEMPLATES"},
        std::pair{F::quickbooksIntegration, "QUICKBOOKS_INTEGRATION"},
        std::pair{F::recurringEstimates, "RECURRING_ESTIMATES"},
        std::pair{F::requiredFields, "REQUIRED_FIELDS"},
        std::pair{F::scheduledReports, "SCHEDULED_REPORTS"},
        std::pair{F::scheduling, "SCHEDULING"},
        std::pair{F::schedulingForecasting, "SCHEDULING_FORECASTING"},
        std::pair{F::screenshots, "SCREENSHOTS"},
        std::pair{F::splitTimeEntry, "SPLIT_TIME_ENTRY"},
        std::pair{F::sso, "SSO"},
        std::pair{F::summaryEstimate, "SUMMARY_ESTIMATE"},
        std::pair{F::targetsAndReminders, "TARGETS_AND_REMINDERS"},
        std::pair{F::taskRates, "TASK_RATES"},
        std::pair{F::timeOff, "TIME_OFF"},
        std::pair{F::timeTracking, "TIME_TRACKING"},
        std::pair{F::unlimitedReports, "UNLIMITED_REPORTS"},
        std::pair{F::userCustomFields, "USER_CUSTOM_FIELDS"},
        std::pair{F::whoCanChangeTimeEntryBillability, "WHO_CAN_CHANGE_TIMEENTRY_BILLABILITY"},
        std::pair{F::whoCanSeeAllTimeEntries, "WHO_CAN_SEE_ALL_TIME_ENTRIES"},
        std::pair{F::whoCanSeeProjectStatus, "WHO_CAN_SEE_PROJECT_STATUS"},
        std::pair{F::whoCanSeePublicProjectsEntries, "WHO_CAN_SEE_PUBLIC_PROJECTS_ENTRIES"},
        std::pair{F::whoCanSeeTeamsDashboard, "WHO_CAN_SEE_TEAMS_DASHBOARD"},
        std::pair{F::workspaceLockTimeEntries, "WORKSPACE_LOCK_TIMEENTRIES"},
        std::pair{F::workspaceTimeAudit, "WORKSPACE_TIME_AUDIT"},
        std::pair{F::workspaceTimeRounding, "WORKSPACE_TIME_ROUNDING"},
        std::pair{F::workspaceTransfer, "WORKSPACE_TRANSFER"},
        std::pair{F::privateProjectAccess, "PRIVATE_PROJECT_ACCESS"},
        std::pair{F::billableHours, "BILLABLE_HOURS"},
    };
};

template <> struct RawValues<WorkspaceSubscription> {
    using S = WorkspaceSubscription;
    static constexpr std::array cases{
        std::pair{S::basic2021, "BASIC_2021"},
        std::pair{S::basicYear2021, "BASIC_YEAR_2021"},
        std::pair{S::standard2021, "STANDARD_2021"},
        std::pair{S::standardYear2021, "STANDARD_YEAR_2021"},
        std::pair{S::pro2021, "PRO_2021"},
        std::pair{S::proYear2021, "PRO_YEAR_2021"},
        std::pair{S::enterprise, "ENTERPRISE"},
        std::pair{S::enterpriseYear, "ENTERPRISE_YEAR"},
        std::pair{S::enterprise2021, "ENTERPRISE_2021"},
        std::pair{S::enterpriseYear2021, "ENTERPRISE_YEAR_2021"},
        std::pair{S::bundle2024, "BUNDLE_2024"},
        std::pair{S::bundleYear2024, "BUNDLE_YEAR_2024"},
        std::pair{S::premium, "PREMIUM"},
        std::pair{S::premiumYear, "PREMIUM_YEAR"},
        std::pair{S::special, "SPECIAL"},
        std::pair{S::specialYear, "SPECIAL_YEAR"},
        std::pair{S::selfhosted, "SELF_HOSTED"},
        std::pair{S::trial, "TRIAL"},
        std::pair{S::free, "FREE"},
        std::pair{S::free2026, "FREE_2026"},
        std::pair{S::unknown, "UNKNOWN"},
    };
    static constexpr S defaultCase = S::free;
};

inline size_t qHash(WorkspaceFeature feature, size_t seed = 0) noexcept {
    return ::qHash(std::underlying_type_t<WorkspaceFeature>(feature), seed);
}

// The features named by a list of texts, from the service or the store: unknown texts are dropped and a
// repeated text counts once.
QSet<WorkspaceFeature> featureSet(const QStringList &texts);
// The texts of a set of features, in the order of the enumeration.
QStringList featureTexts(const QSet<WorkspaceFeature> &features);

} // namespace hv
