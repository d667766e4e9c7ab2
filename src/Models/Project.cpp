#include "Models/Project.h"

#include "ExtensionsAndHelpers/DurationText.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

namespace {
struct BadgeGroup {
    QColor (*color)();
    std::array<const char *, 5> hexes; // unused places stay null
};

// Each group's first two texts are its palette values; the others come from earlier palettes.
const BadgeGroup badgeGroups[] = {
    {colors::projectPink, {"#E91E63", "#EC407A", "#E71E63", "#D63864"}},
    {colors::projectPurple, {"#AB47BC", "#BA68C8", "#9C27B0", "#9031AA"}},
    {colors::projectIndigo, {"#5C6BC0", "#7986CB", "#3F51B5", "#3F55B2", "#4350AF"}},
    {colors::projectBlue, {"#1976D2", "#1E88E5"}},
    {colors::projectLightBlue, {"#039BE5", "#29B6F6", "#03A9F4", "#11ABF1", "#4BA6EE"}},
    {colors::projectTeal, {"#009688", "#26A69A", "#429488"}},
    {colors::projectGreen, {"#689F38", "#7CB342", "#8BC34A", "#8CC255", "#97C15C"}},
    {colors::projectDeepOrange, {"#FF5722", "#FF7043", "#FD552D", "#EC6337"}},
    {colors::projectBrown, {"#8D6E63", "#A1887F", "#795548", "#795549", "#74574A"}},
};
} // namespace

QColor Project::badgeColorForHex(const std::optional<QString> &hex) {
    if (!hex) {
        return colors::gray999999();
    }
    const QString upper = hex->toUpper();
    for (const BadgeGroup &group : badgeGroups) {
        for (const char *candidate : group.hexes) {
            if (candidate && upper == QLatin1String(candidate)) {
                return group.color();
            }
        }
    }
    // A text too short to hold three channels ("", "#FFF") is no colour of its own.
    if (upper.size() < 7) {
        return colors::gray999999();
    }
    return colorFromHex(upper);
}

Project Project::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    const std::optional<QJsonObject> rate = json.lenientObject(QStringLiteral("hourlyRate"));
    const std::optional<QJsonObject> estimate = json.lenientObject(QStringLiteral("estimate"));

    Project project;
    project.workspaceId = json.optionalString(QStringLiteral("workspaceId")).value_or(QString());
    project.client = json.optionalRecord<Client>(QStringLiteral("client"));
    if (!project.client) {
        const auto clientId = trimmedOrNil(json.optionalString(QStringLiteral("clientId")));
        if (clientId) {
            if (const auto clientName = trimmedOrNil(json.optionalString(QStringLiteral("clientName")))) {
                project.client = Client{*clientId, *project.workspaceId, *clientName, false};
            }
        }
    }
    project.color = json.optionalString(QStringLiteral("color"));
    project.id = json.string(QStringLiteral("id"));
    project.name = json.optionalString(QStringLiteral("name"));
    project.billable = json.optionalBool(QStringLiteral("billable")).value_or(false);
    project.badgeColor = badgeColorForHex(project.color);

    HourlyRate hourlyRate{-1, QString()};
    if (rate) {
        const JsonReader rateJson(*rate, json.pathOf(QStringLiteral("hourlyRate")));
        hourlyRate.amount = rateJson.optionalInteger(QStringLiteral("amount")).value_or(-1);
        hourlyRate.currency = rateJson.optionalString(QStringLiteral("currency")).value_or(QString());
    }
    project.hourlyRate = hourlyRate;

    Estimate projectEstimate;
    if (estimate) {
        const JsonReader estimateJson(*estimate, json.pathOf(QStringLiteral("estimate")));
        projectEstimate.estimate = estimateJson.optionalString(QStringLiteral("estimate")).value_or(QString());
        projectEstimate.type = estimateJson.optionalString(QStringLiteral("type")).value_or(QString());
    }
    project.estimate = projectEstimate;

    project.isPublic = json.optionalBool(QStringLiteral("public")).value_or(true);
    project.archived = json.optionalBool(QStringLiteral("archived")).value_or(false);
    return project;
}

bool operator==(const Project &a, const Project &b) {
    return a.id == b.id && a.workspaceId == b.workspaceId && a.client == b.client && a.name == b.name &&
           a.billable == b.billable && a.color == b.color && a.hourlyRate == b.hourlyRate && a.estimate == b.estimate &&
           a.isPublic == b.isPublic && a.archived == b.archived;
}

Project::Task Project::Task::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    const QString estimateText = json.string(QStringLiteral("estimate"));
    Task task;
    task.id = json.string(QStringLiteral("id"));
    task.workspaceId = json.optionalString(QStringLiteral("workspaceId")).value_or(QString());
    task.projectId = json.string(QStringLiteral("projectId"));
    task.name = json.string(QStringLiteral("name"));
    task.billable = json.optionalBool(QStringLiteral("billable")).value_or(false);
    task.estimateInHours = estimateText.isEmpty() ? 0 : hours(estimateText);
    task.status = json.enumValue<Status>(QStringLiteral("status"));
    task.assigneeIds = json.optionalStringList(QStringLiteral("assigneeIds")).value_or(QStringList());
    task.userGroupIds = json.optionalStringList(QStringLiteral("userGroupIds")).value_or(QStringList());
    return task;
}

HV_RECORD_COPIES_DEFAULTED(Project);

} // namespace hv
