/*
 * Decodes the full user from the service's JSON and encodes it again as the body of the settings
 * update. Both directions go field by field under the same key names, and the nested records
 * convert themselves, so a call on the user runs down through settings, memberships and rates.
 * Optional fields carry the difference between absent and present all the way: reading leaves a
 * missing one disengaged, and the put helpers then skip it. A field added to a record must
 * therefore appear in both its fromJson and its toJson, or its value is lost in the update.
 */
#include "Models/FullUser.h"

#include "ExtensionsAndHelpers/JsonReader.h"

#include <QJsonArray>

namespace hv {

namespace {
// An absent field leaves its key out: the service reads a null as a value of its own.
void put(QJsonObject &object, const QString &key, const std::optional<QString> &value) {
    if (value) {
        object.insert(key, *value);
    }
}
// The four plain overloads are not templates, so they win over the template below for their exact
// types. Without this one, an optional bool would go to the template and fail to compile, as a
// bool has no toJson. A present false is still written, because the test asks whether there is a
// value, not whether it is true.
void put(QJsonObject &object, const QString &key, const std::optional<bool> &value) {
    if (value) {
        object.insert(key, *value);
    }
}
// Kept apart from the double overload so that the number enters the JSON as an integer; a double
// holds whole numbers exactly only up to 2^53.
void put(QJsonObject &object, const QString &key, const std::optional<qint64> &value) {
    if (value) {
        object.insert(key, *value);
    }
}
void put(QJsonObject &object, const QString &key, const std::optional<double> &value) {
    if (value) {
        object.insert(key, *value);
    }
}
// Takes the nested records, which encode themselves. A record that is present but has no field set
// still writes its key with an empty object; only an absent record leaves the key out.
template <typename T> void put(QJsonObject &object, const QString &key, const std::optional<T> &value) {
    if (value) {
        object.insert(key, value->toJson());
    }
}
} // namespace

// Goes with HV_RECORD_COPIES(Settings) inside the struct; the two must be kept or removed
// together.
HV_NESTED_RECORD_COPIES_DEFAULTED(FullUser, Settings);

FullUser::HourlyRate FullUser::HourlyRate::fromJson(const QJsonObject &object) {
    // Fills the aggregate's single field by position. The amount stays optional, so a rate without
    // one does not turn into a rate of 0.
    return {JsonReader(object).optionalNumber(QStringLiteral("amount"))};
}

QJsonObject FullUser::HourlyRate::toJson() const {
    QJsonObject object;
    put(object, QStringLiteral("amount"), amount);
    return object;
}

FullUser::Membership FullUser::Membership::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Membership membership;
    // Both rates are optional records: a membership without a costRate keeps it disengaged, and
    // toJson then leaves that key out instead of sending an empty rate.
    membership.costRate = reader.optionalRecord<HourlyRate>(QStringLiteral("costRate"));
    membership.hourlyRate = reader.optionalRecord<HourlyRate>(QStringLiteral("hourlyRate"));
    membership.membershipStatus = reader.optionalString(QStringLiteral("membershipStatus"));
    membership.membershipType = reader.optionalString(QStringLiteral("membershipType"));
    membership.targetId = reader.optionalString(QStringLiteral("targetId"));
    membership.userId = reader.optionalString(QStringLiteral("userId"));
    return membership;
}

QJsonObject FullUser::Membership::toJson() const {
    QJsonObject object;
    // The put overload follows from the field's type: the two rates go through the template and
    // their own toJson, the texts straight into the object. The keys must match those in fromJson
    // letter for letter.
    put(object, QStringLiteral("costRate"), costRate);
    put(object, QStringLiteral("hourlyRate"), hourlyRate);
    put(object, QStringLiteral("membershipStatus"), membershipStatus);
    put(object, QStringLiteral("membershipType"), membershipType);
    put(object, QStringLiteral("targetId"), targetId);
    put(object, QStringLiteral("userId"), userId);
    return object;
}

FullUser::Settings::SummaryReport FullUser::Settings::SummaryReport::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // The values are matched to the fields by position. Both are optional texts, so reordering
    // group and subgroup in the struct would swap them here without a compile error.
    return {reader.optionalString(QStringLiteral("group")), reader.optionalString(QStringLiteral("subgroup"))};
}

QJsonObject FullUser::Settings::SummaryReport::toJson() const {
    QJsonObject object;
    put(object, QStringLiteral("group"), group);
    put(object, QStringLiteral("subgroup"), subgroup);
    return object;
}

// One list of the settings' keys for both directions, so a key can never be read and not written back.
#define HV_FULL_USER_SETTINGS(FLAG, TEXT, INTEGER, RECORD)                                                             \
    FLAG(alerts)                                                                                                       \
    FLAG(approval)                                                                                                     \
    FLAG(collapseAllProjectLists)                                                                                      \
    FLAG(darkTheme)                                                                                                    \
    FLAG(dashboardPinToTop)                                                                                            \
    TEXT(dashboardSelection)                                                                                           \
    TEXT(dashboardViewType)                                                                                            \
    TEXT(dateFormat)                                                                                                   \
    FLAG(groupSimilarEntriesDisabled)                                                                                  \
    FLAG(isCompactViewOn)                                                                                              \
    TEXT(lang)                                                                                                         \
    FLAG(longRunning)                                                                                                  \
    FLAG(multiFactorEnabled)                                                                                           \
    TEXT(myStartOfDay)                                                                                                 \
    FLAG(onboarding)                                                                                                   \
    INTEGER(projectListCollapse)                                                                                       \
    FLAG(projectPickerSpecialFilter)                                                                                   \
    FLAG(pto)                                                                                                          \
    FLAG(reminders)                                                                                                    \
    FLAG(scheduledReports)                                                                                             \
    FLAG(scheduling)                                                                                                   \
    FLAG(sendNewsletter)                                                                                               \
    FLAG(showOnlyWorkingDays)                                                                                          \
    RECORD(summaryReportSettings)                                                                                      \
    TEXT(theme)                                                                                                        \
    TEXT(timeFormat)                                                                                                   \
    FLAG(timeTrackingManual)                                                                                           \
    TEXT(timeZone)                                                                                                     \
    TEXT(weekStart)                                                                                                    \
    FLAG(weeklyUpdates)

// Each row of the list above expands to one assignment, and the row's kind picks the reader call.
// FLAG(alerts), for example, becomes settings.alerts =
// reader.optionalBool(QStringLiteral("alerts")). The member's name is thus also its JSON key, so
// renaming a member changes what is read and sent.
FullUser::Settings FullUser::Settings::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Settings settings;
#define HV_READ_FLAG(key) settings.key = reader.optionalBool(QStringLiteral(#key));
#define HV_READ_TEXT(key) settings.key = reader.optionalString(QStringLiteral(#key));
#define HV_READ_INTEGER(key) settings.key = reader.optionalInteger(QStringLiteral(#key));
#define HV_READ_RECORD(key) settings.key = reader.optionalRecord<SummaryReport>(QStringLiteral(#key));
    // A member declared in the struct but missing from the list is neither read nor written, so a
    // new setting needs a row there as well.
    HV_FULL_USER_SETTINGS(HV_READ_FLAG, HV_READ_TEXT, HV_READ_INTEGER, HV_READ_RECORD)
#undef HV_READ_FLAG
#undef HV_READ_TEXT
#undef HV_READ_INTEGER
#undef HV_READ_RECORD
    return settings;
}

QJsonObject FullUser::Settings::toJson() const {
    QJsonObject object;
// One macro serves all four kinds, since put is overloaded on the field's type. TEXT(lang) becomes
// put(object, QStringLiteral("lang"), lang), where the last argument is this object's member.
#define HV_WRITE(key) put(object, QStringLiteral(#key), key);
    HV_FULL_USER_SETTINGS(HV_WRITE, HV_WRITE, HV_WRITE, HV_WRITE)
#undef HV_WRITE
    return object;
}

#undef HV_FULL_USER_SETTINGS

FullUser FullUser::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    FullUser user;
    // The id is the one field without an optional, so it cannot record that the key was missing;
    // the fields below can.
    user.id = reader.string(QStringLiteral("id"));
    user.name = reader.optionalString(QStringLiteral("name"));
    user.email = reader.optionalString(QStringLiteral("email"));
    user.profilePicture = reader.optionalString(QStringLiteral("profilePicture"));
    user.activeWorkspace = reader.optionalString(QStringLiteral("activeWorkspace"));
    user.defaultWorkspace = reader.optionalString(QStringLiteral("defaultWorkspace"));
    user.settings = reader.optionalRecord<Settings>(QStringLiteral("settings"));
    // The optional around the list keeps a missing key apart from an empty array, and toJson
    // relies on that difference.
    user.memberships = reader.optionalRecords<Membership>(QStringLiteral("memberships"));
    user.status = reader.optionalString(QStringLiteral("status"));
    user.sourceType = reader.optionalString(QStringLiteral("sourceType"));
    return user;
}

QJsonObject FullUser::toJson() const {
    QJsonObject object;
    // Inserted directly, not through put, so the update carries an id whatever else is absent.
    object.insert(QStringLiteral("id"), id);
    put(object, QStringLiteral("name"), name);
    put(object, QStringLiteral("email"), email);
    put(object, QStringLiteral("profilePicture"), profilePicture);
    put(object, QStringLiteral("activeWorkspace"), activeWorkspace);
    put(object, QStringLiteral("defaultWorkspace"), defaultWorkspace);
    put(object, QStringLiteral("settings"), settings);
    // Written out by hand because put's template would call toJson on the list itself, which has
    // none. A present but empty list is sent as an empty array, while an absent one sends no key.
    if (memberships) {
        QJsonArray array;
        // Appending in list order keeps the memberships in the order in which they were decoded.
        for (const Membership &membership : *memberships) {
            array.append(membership.toJson());
        }
        object.insert(QStringLiteral("memberships"), array);
    }
    put(object, QStringLiteral("status"), status);
    put(object, QStringLiteral("sourceType"), sourceType);
    return object;
}

} // namespace hv
