#pragma once

#include "Models/Membership.h"
#include "Models/RecordCopies.h"
#include "Models/WorkspaceFeature.h"
#include "Models/WorkspaceSettings.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace hv {

// One workspace of the service: its identity, owner, name and image, default hourly rate, settings, the
// features and plan it is on, and its members. Decoded workspaces always hold their texts (empty when the
// service sent none); only a workspace rebuilt from the store can lack them.
struct Workspace {
    using Feature = WorkspaceFeature;
    using Subscription = WorkspaceSubscription;
    using Settings = WorkspaceSettings;

    QString id;
    QString organizationId;
    std::optional<QString> name;
    std::optional<QString> imageUrl;
    // The amount of the default hourly rate as text, such as "2500.0".
    std::optional<QString> hourlyRateAmount;
    std::optional<QString> hourlyRateCurrency;
    Settings settings;
    QSet<Feature> features;
    Subscription featureSubscriptionType = Subscription::free;
    // Carried and stored; no rule of the client reads it.
    bool accessEnabled = false;
    QList<Membership> memberships;

    HV_RECORD_COPIES(Workspace);

    static Workspace fromJson(const QJsonObject &object);

    // Reported with the usage events; a workspace from the store has no members and counts 0.
    qsizetype memberCount() const { return memberships.size(); }
    qsizetype activeMemberCount() const { return countOf(Membership::Status::active); }
    qsizetype inactiveMemberCount() const { return countOf(Membership::Status::inactive); }
    qsizetype pendingMemberCount() const { return countOf(Membership::Status::pending); }

    // The amount text of an hourly rate: the shortest decimal that reads back as the same number, with ".0"
    // on whole numbers.
    static QString amountText(double amount);

private:
    qsizetype countOf(Membership::Status status) const;
};

} // namespace hv
