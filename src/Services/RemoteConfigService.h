#pragma once

#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Networking/ServerConfigurationManager.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class NetworkManager;

// The feature-flag set of the remote configuration. It declares no flags: it is written as an empty object, and
// any value reads as it, so a document may carry flags this client does not know.
struct FeatureFlag {
    static const FeatureFlag &default_();
    static FeatureFlag fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    friend bool operator==(const FeatureFlag &, const FeatureFlag &) = default;
};

// The switches of one user. "additionalLogs" absent or null reads as false; a value that is not a Boolean fails.
struct UserConfig {
    bool additionalLogs = false;

    // The switches of every user without an entry of their own.
    static const UserConfig &default_();
    static UserConfig fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    friend bool operator==(const UserConfig &, const UserConfig &) = default;
};

// The remote configuration: the lowest application version still allowed, the feature flags and the signed-in
// user's switches. The document comes from a file host chosen by the build's environment, at most once every
// fetchInterval seconds for the same user; the last accepted configuration is kept in the defaults, and without
// one the configuration comes from the application's "LocalConfig" document, then from built-in values. A
// download that fails or brings anything but the document changes nothing. One instance lives for the process.
// Main thread only.
class RemoteConfigService : public QObject {
    Q_OBJECT

public:
    // The downloaded document; the application's "LocalConfig" resource has the same form. A member that is
    // missing or of the wrong kind rejects the whole document; members not listed are ignored.
    struct RemoteConfigItem {
        QString minimumAppVersion;
        FeatureFlag featureFlags;
        // By the service's user id.
        QMap<QString, UserConfig> usersConfig;

        static RemoteConfigItem fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
        friend bool operator==(const RemoteConfigItem &, const RemoteConfigItem &) = default;
    };

    // The configuration in force, kept under "RemoteConfig".
    struct ConfigItem {
        QString minimumAppVersion;
        FeatureFlag features;
        UserConfig user;

        static ConfigItem fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
        friend bool operator==(const ConfigItem &, const ConfigItem &) = default;
    };

    // The last accepted download and the user it was made for, kept under "DateTimeLastDownloadedConfiguration".
    struct DateTimeLastDownloadedConfigData {
        QDateTime dateTime;
        std::optional<QString> userId;

        static DateTimeLastDownloadedConfigData fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
        friend bool operator==(const DateTimeLastDownloadedConfigData &,
                               const DateTimeLastDownloadedConfigData &) = default;
    };

    // Yields the signed-in user's id, or nothing.
    using UserIdProvider = std::function<std::optional<QString>()>;

    static constexpr const char *remoteConfigKey = "RemoteConfig";
    static constexpr const char *lastDownloadedConfigKey = "DateTimeLastDownloadedConfiguration";
    static constexpr const char *localConfigResource = ":/LocalConfig.json";
    // The least age of the last download before the same user downloads again.
    static constexpr double fetchInterval = 18000;

    // The document's address for an environment: the production document in prod, the staging one otherwise.
    static QString configURL(ServerConfigurationManager::Environment environment);

    // The document's address, the defaults and the fallback document are for tests to replace.
    explicit RemoteConfigService(QString documentURL = configURL(ServerConfigurationManager::environment()),
                                 UserDefaults &defaults = UserDefaults::shared(),
                                 QString localConfigPath = QString::fromLatin1(localConfigResource),
                                 QObject *parent = nullptr);
    ~RemoteConfigService() override;

    // Downloads and applies the document when no download is recorded, nobody is signed in, the signed-in user is
    // not the recorded one, or fetchInterval has passed. True when an answer body was received and looked at,
    // whether or not it was the document; false when the download was skipped or failed.
    QCoro::Task<bool> fetchConfig();

    // Built on the first read from the stored configuration, else the local document, else built-in values.
    const ConfigItem &config();
    bool additionalLogs() { return config().user.additionalLogs; }

    // At sign-out: the stored configuration with the default user switches, stored again, and the download
    // record renewed for whoever the user id provider yields now (removed when nobody).
    void resetUserConfig();

    // The shell installs it after every sign-in and at a restored sign-in; a later one replaces it.
    void setUserId(UserIdProvider userId) { m_userId = std::move(userId); }

private:
    bool shouldFetchConfig() const;
    std::optional<QString> currentUserId() const;
    void parse(const QByteArray &jsonData);
    ConfigItem firstConfig() const;
    ConfigItem loadConfigFromLocalFile() const;
    static ConfigItem defaultConfig();
    void saveConfig();
    void saveDownloadRecord();

    QString m_configURL;
    UserDefaults &m_defaults;
    QString m_localConfigPath;
    // Sends the one download through the request pipeline, with no service settings and no credentials.
    std::unique_ptr<NetworkManager> m_network;
    UserIdProvider m_userId;
    std::optional<ConfigItem> m_config;
};

} // namespace hv
