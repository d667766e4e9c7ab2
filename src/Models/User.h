#pragma once

#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/RecordCopies.h"
#include "Models/UserSettings.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace hv {

// The signed-in user as the client keeps it. The service's full user record is FullUser, a record of its own.
struct User {
    using Settings = UserSettings;

    enum class Status { active, pendingEmailVerification };

    QString id;
    QString name;
    QString email;
    // May be empty.
    QString profilePicture;
    // Known only from the store; the service's answer is not read for it.
    std::optional<QString> defaultWorkspace;
    // Known only from the service; a user from the store has none.
    std::optional<Status> status;
    Settings settings = Settings::defaultSettings();

    HV_RECORD_COPIES(User);

    static User fromJson(const QJsonObject &object);

    // The start of the working day from settings.myStartOfDay ("09:00"): 9 and 0 when it cannot be read.
    qint64 startOfDayHour() const;
    qint64 startOfDayMinute() const;
};

template <> struct RawValues<User::Status> {
    static constexpr std::array cases{std::pair{User::Status::active, "ACTIVE"},
                                      std::pair{User::Status::pendingEmailVerification, "PENDING_EMAIL_VERIFICATION"}};
};

} // namespace hv
