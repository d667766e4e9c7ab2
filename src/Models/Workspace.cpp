#include "Models/Workspace.h"

#include "ExtensionsAndHelpers/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hv {

QString Workspace::amountText(double amount) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (std::isfinite(amount) && !text.contains(u'.') && !text.contains(u'e')) {
        text += QStringLiteral(".0");
    }
    return text;
}

qsizetype Workspace::countOf(Membership::Status status) const {
    return std::count_if(memberships.cbegin(), memberships.cend(),
                         [status](const Membership &membership) { return membership.status == status; });
}

Workspace Workspace::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // A rate that is not an object counts as no rate; it never fails the workspace.
    const auto rateObject = reader.lenientObject(QStringLiteral("hourlyRate"));
    const std::optional<JsonReader> rate =
        rateObject ? std::optional(JsonReader(*rateObject, QStringLiteral("hourlyRate"))) : std::nullopt;

    Workspace workspace;
    workspace.id = reader.string(QStringLiteral("id"));
    workspace.settings = reader.has(QStringLiteral("workspaceSettings"))
                             ? reader.record<Settings>(QStringLiteral("workspaceSettings"))
                             : Settings::defaultSettings();
    workspace.settings.workspaceId = workspace.id;
    workspace.organizationId = reader.string(QStringLiteral("vuroOrganizationId"));
    workspace.name = reader.optionalString(QStringLiteral("name")).value_or(QString());
    workspace.imageUrl = reader.optionalString(QStringLiteral("imageUrl")).value_or(QString());
    const auto amount = rate ? rate->optionalNumber(QStringLiteral("amount")) : std::nullopt;
    workspace.hourlyRateAmount = amount ? amountText(*amount) : QString();
    workspace.hourlyRateCurrency =
        (rate ? rate->optionalString(QStringLiteral("currency")) : std::nullopt).value_or(QString());
    workspace.features = featureSet(reader.optionalStringList(QStringLiteral("features")).value_or(QStringList()));
    workspace.featureSubscriptionType =
        reader.optionalEnum<Subscription>(QStringLiteral("featureSubscriptionType")).value_or(Subscription::free);
    workspace.accessEnabled = reader.optionalBool(QStringLiteral("accessEnabled")).value_or(false);
    workspace.memberships =
        reader.optionalRecords<Membership>(QStringLiteral("memberships")).value_or(QList<Membership>());
    return workspace;
}

HV_RECORD_COPIES_DEFAULTED(Workspace);

} // namespace hv
