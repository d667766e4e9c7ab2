#include "Models/User.h"

#include "ExtensionsAndHelpers/JsonReader.h"

#include <QRegularExpression>

namespace hv {

namespace {
// A whole decimal integer with an optional sign and nothing around it.
std::optional<qint64> integerText(const QString &text) {
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!integer.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QStringList startOfDayPieces(const QString &startOfDay) {
    return startOfDay.split(u':', Qt::SkipEmptyParts);
}
} // namespace

HV_RECORD_COPIES_DEFAULTED(User);

User User::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    User user;
    user.id = reader.string(QStringLiteral("id"));
    user.name = reader.string(QStringLiteral("name"));
    user.email = reader.string(QStringLiteral("email"));
    user.profilePicture = reader.string(QStringLiteral("profilePicture"));
    if (reader.has(QStringLiteral("status"))) {
        user.status = reader.exactEnumValue<Status>(QStringLiteral("status"));
    }
    user.settings = reader.has(QStringLiteral("settings")) ? reader.record<Settings>(QStringLiteral("settings"))
                                                           : Settings::defaultSettings();
    return user;
}

qint64 User::startOfDayHour() const {
    const QStringList pieces = startOfDayPieces(settings.myStartOfDay);
    return (pieces.isEmpty() ? std::nullopt : integerText(pieces.first())).value_or(9);
}

qint64 User::startOfDayMinute() const {
    const QStringList pieces = startOfDayPieces(settings.myStartOfDay);
    return (pieces.isEmpty() ? std::nullopt : integerText(pieces.last())).value_or(0);
}

} // namespace hv
