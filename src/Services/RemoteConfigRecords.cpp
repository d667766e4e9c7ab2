/*
 * Converts the remote configuration's records to and from JSON. The downloaded document holds the
 * switches of many users by id, while the stored configuration holds those of one user under
 * different key names, so neither form can be read as the other. Readers report a missing or wrong
 * member by an exception, which leaves the caller without a half-filled record. Writers put out
 * the keys that their own readers demand, even when the value is empty.
 */
#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Services/RemoteConfigService.h"

namespace hv {

namespace {

// The flag set only has to be there; what it holds is not read.
FeatureFlag presentFlags(const JsonReader &reader, const QString &key) {
    if (!reader.contains(key)) {
        reader.fail(key, QStringLiteral("is missing"));
    }
    // The value's kind plays no part, since FeatureFlag::fromJson ignores its argument: a number
    // under the key reads the same as an object.
    return FeatureFlag::fromJson(reader.object().value(key));
}

} // namespace

const FeatureFlag &FeatureFlag::default_() {
    // The static is built on the first call and lives until the process ends, so the returned
    // reference may be kept.
    static const FeatureFlag flags;
    return flags;
}

FeatureFlag FeatureFlag::fromJson(const QJsonValue &) {
    return {};
}

QJsonObject FeatureFlag::toJson() const {
    return {};
}

const UserConfig &UserConfig::default_() {
    static const UserConfig config;
    return config;
}

UserConfig UserConfig::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // The fallback is taken from default_(), so the initial value in the struct is the one place
    // that decides it.
    return {reader.optionalBool(QStringLiteral("additionalLogs")).value_or(default_().additionalLogs)};
}

QJsonObject UserConfig::toJson() const {
    return {{QStringLiteral("additionalLogs"), additionalLogs}};
}

RemoteConfigService::RemoteConfigItem RemoteConfigService::RemoteConfigItem::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    RemoteConfigItem item;
    item.minimumAppVersion = reader.string(QStringLiteral("minimumAppVersion"));
    item.featureFlags = presentFlags(reader, QStringLiteral("featureFlags"));
    const JsonReader users = reader.nested(QStringLiteral("usersConfig"));
    for (auto it = users.object().constBegin(); it != users.object().constEnd(); ++it) {
        // An exception from one user's record leaves the loop and the whole function, so one bad
        // entry rejects the document for the other users too.
        item.usersConfig.insert(it.key(), users.record<UserConfig>(it.key()));
    }
    return item;
}

QJsonObject RemoteConfigService::RemoteConfigItem::toJson() const {
    QJsonObject users;
    for (auto it = usersConfig.cbegin(); it != usersConfig.cend(); ++it) {
        users.insert(it.key(), it.value().toJson());
    }
    // Without users, "usersConfig" is still written as an empty object, because fromJson asks for
    // that key.
    return {{QStringLiteral("minimumAppVersion"), minimumAppVersion},
            {QStringLiteral("featureFlags"), featureFlags.toJson()},
            {QStringLiteral("usersConfig"), users}};
}

RemoteConfigService::ConfigItem RemoteConfigService::ConfigItem::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    return {reader.string(QStringLiteral("minimumAppVersion")), presentFlags(reader, QStringLiteral("features")),
            reader.record<UserConfig>(QStringLiteral("user"))};
}

QJsonObject RemoteConfigService::ConfigItem::toJson() const {
    return {{QStringLiteral("minimumAppVersion"), minimumAppVersion},
            {QStringLiteral("features"), features.toJson()},
            {QStringLiteral("user"), user.toJson()}};
}

RemoteConfigService::DateTimeLastDownloadedConfigData
RemoteConfigService::DateTimeLastDownloadedConfigData::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // The time is required, as the age of a download cannot be told without it; the user id may be
    // absent.
    if (!reader.has(QStringLiteral("dateTime"))) {
        reader.fail(QStringLiteral("dateTime"), QStringLiteral("is missing"));
    }
    return {JsonCoding<QDateTime>::decode(object.value(QStringLiteral("dateTime"))),
            reader.optionalString(QStringLiteral("userId"))};
}

QJsonObject RemoteConfigService::DateTimeLastDownloadedConfigData::toJson() const {
    QJsonObject object{{QStringLiteral("dateTime"), JsonCoding<QDateTime>::encode(dateTime)}};
    // A record without a user leaves the key out instead of writing null, and reading it back
    // gives no user again.
    if (userId) {
        object.insert(QStringLiteral("userId"), *userId);
    }
    return object;
}

} // namespace hv
