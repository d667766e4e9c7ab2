#pragma once

#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/RecordCopies.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// An organisation of the service, with the workspaces of it that the user can enter or is invited to. Its
// JSON form is the one this program keeps in the preferences (a list of them under
// "hourvane.userdefaults.organizations"); the service's membership answer is read by the REST operations.
struct Organization {
    struct Workspace {
        enum class Status { active, locked, accessDisabled, unknown };

        // A pending invitation; absent once the user is a member.
        struct Invitation {
            QString id;
            QString code;
            QString inviter;
            QString notificationId;
            QString userId;

            static Invitation fromJson(const QJsonObject &object);
            QJsonObject toJson() const;
            friend bool operator==(const Invitation &, const Invitation &) = default;
        };

        QString id;
        QString name;
        Status status = Status::unknown;
        QString url;
        QString imageUrl;
        bool isOnSubdomain = false;
        bool requireSSO = false;
        std::optional<Invitation> invitation;
        // The service region that holds the workspace's data; "global", in any letter case, is the global one.
        QString region;

        HV_RECORD_COPIES(Workspace);

        // The status for a text of the service: a text the client does not know is kept as `unknown`.
        static Status statusFromOptionalRawValue(const std::optional<QString> &rawValue);

        bool isRegional() const;
        bool isRegionalOrOnSubdomain() const;
        bool hasInvitation() const { return invitation.has_value(); }
        // The workspace of an accepted invitation, entered like any other.
        Workspace withoutInvitation() const;

        static Workspace fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
        friend bool operator==(const Workspace &, const Workspace &) = default;
    };

    QString id;
    QString name;
    QList<Workspace> workspaces;
    bool isAdmin = false;

    static Organization fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    friend bool operator==(const Organization &, const Organization &) = default;
};

template <> struct RawValues<Organization::Workspace::Status> {
    using S = Organization::Workspace::Status;
    static constexpr std::array cases{std::pair{S::active, "ACTIVE"}, std::pair{S::locked, "LOCKED"},
                                      std::pair{S::accessDisabled, "ACCESS_DISABLED"},
                                      std::pair{S::unknown, "unknown"}};
};

} // namespace hv
