/*
 * Keeps the configuration in force and decides when a new document is downloaded. fetchConfig asks
 * shouldFetchConfig, downloads the body and hands it to parse, which picks the current user's
 * switches and stores both the configuration and a download record. Reads go through config(),
 * which fills m_config on first use from the defaults, the local document or built-in values. Code
 * that changes the configuration must set m_config before it calls saveConfig, since that writes
 * whatever config() returns.
 */
#include "Services/RemoteConfigService.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/NetworkManager.h"

#include <QFile>
#include <QPointer>

#include <mutex>

// The fallback document lives in the resources of this static library, which the linker keeps only when asked.
static void initializeRemoteConfigResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // hv.
    Q_INIT_RESOURCE(RemoteConfig);
}

namespace hv {

namespace {

const QString decodingProblem = QStringLiteral("Problem with decoding RemoteConfigItem data");

// The downloaded body and the local document both pass through here, so they are accepted or
// rejected by the same rules.
RemoteConfigService::RemoteConfigItem decodedDocument(const QByteArray &data) {
    return RemoteConfigService::RemoteConfigItem::fromJson(parseJsonObject(data));
}

} // namespace

QString RemoteConfigService::configURL(ServerConfigurationManager::Environment environment) {
    if (environment == ServerConfigurationManager::Environment::prod) {
        return QStringLiteral("https://") + QString::fromUtf8(BuildInfo::remoteConfigProductionHost) +
               QStringLiteral("/downloads/hourvane_config_macos.json");
    }
    return QStringLiteral("https://") + QString::fromUtf8(BuildInfo::remoteConfigStagingHost) +
           QStringLiteral("/appledev/hourvane_config_macos_stage.json");
}

RemoteConfigService::RemoteConfigService(QString documentURL, UserDefaults &defaults, QString localConfigPath,
                                         QObject *parent)
    : QObject(parent), m_configURL(std::move(documentURL)), m_defaults(defaults),
      m_localConfigPath(std::move(localConfigPath)),
      m_network(std::make_unique<NetworkManager>(std::optional<NetworkSettings>(NetworkSettings{}))) {
    // The flag is shared by all instances, so a second service does not register the resources
    // again.
    static std::once_flag initialized;
    std::call_once(initialized, initializeRemoteConfigResources);
}

// Defined here because the header only forward-declares NetworkManager, and destroying the
// unique_ptr needs the complete type.
RemoteConfigService::~RemoteConfigService() = default;

QCoro::Task<bool> RemoteConfigService::fetchConfig() {
    if (!shouldFetchConfig()) {
        co_return false;
    }
    const QPointer<RemoteConfigService> self(this);
    // A plain read of a public document, without credentials. The pipeline never answers from its disk cache, so
    // every download is fresh from the host.
    const Endpoint endpoint{.method = Endpoint::Method::get,
                            .isAuthorized = false,
                            .loggedPath = m_configURL,
                            .externalBaseURL = m_configURL};
    QByteArray body;
    try {
        QCoro::Task<QByteArray> download = m_network->request<QByteArray>(endpoint);
        body = co_await std::move(download);
    } catch (const HourvaneError &) {
        // The next trigger tries again: nothing was recorded.
        co_return false;
    }
    // The service may have been destroyed while the download was suspended, and parse writes its
    // members, so the pointer is checked first.
    if (!self) {
        co_return false;
    }
    parse(body);
    co_return true;
}

const RemoteConfigService::ConfigItem &RemoteConfigService::config() {
    if (!m_config) {
        m_config = firstConfig();
    }
    return *m_config;
}

void RemoteConfigService::resetUserConfig() {
    // The stored configuration is the starting point, not m_config. With nothing stored, the
    // configuration in memory and the download record stay as they are.
    const auto stored = m_defaults.codable<ConfigItem>(QString::fromLatin1(remoteConfigKey));
    if (!stored) {
        return;
    }
    m_config = ConfigItem{stored->minimumAppVersion, stored->features, UserConfig::default_()};
    saveConfig();
    saveDownloadRecord();
}

std::optional<QString> RemoteConfigService::currentUserId() const {
    // Until a provider is installed the std::function is empty, and calling it would throw; that
    // case counts as nobody signed in.
    return m_userId ? m_userId() : std::nullopt;
}

// The interval of 18000 seconds is five hours: after a download at 09:00:00 the same user is due
// again at 14:00:00 exactly, but not at 13:59:59. A change of user makes the download due at once,
// whatever the record's age.
bool RemoteConfigService::shouldFetchConfig() const {
    const auto record =
        m_defaults.codable<DateTimeLastDownloadedConfigData>(QString::fromLatin1(lastDownloadedConfigKey));
    if (!record) {
        return true;
    }
    const auto current = currentUserId();
    if (!current || *current != record->userId.value_or(QString())) {
        return true;
    }
    // A record from the future is not due yet.
    return fetchInterval <= double(record->dateTime.msecsTo(Clock::now())) / 1000.0;
}

void RemoteConfigService::parse(const QByteArray &jsonData) {
    RemoteConfigItem item;
    try {
        // Decoding goes into a local item, so a rejected document leaves m_config, the stored
        // configuration and the download record as they were.
        item = decodedDocument(jsonData);
    } catch (const HourvaneError &) {
        Logger::log(decodingProblem, Logger::Level::error);
        return;
    }
    UserConfig user = UserConfig::default_();
    // The id is read after the download, so it names the user signed in now, not the one at the
    // request. Nothing suspends from here to saveDownloadRecord. A user without an entry gets the
    // default switches.
    if (const auto id = currentUserId()) {
        user = item.usersConfig.value(*id, user);
    }
    m_config = ConfigItem{item.minimumAppVersion, item.featureFlags, user};
    saveConfig();
    saveDownloadRecord();
}

// The stored configuration's flags are taken only where the local document knows the flag, so a flag that was
// dropped from the client does not come back from an old configuration.
RemoteConfigService::ConfigItem RemoteConfigService::firstConfig() const {
    const auto data = m_defaults.dataForKey(QString::fromLatin1(remoteConfigKey));
    if (!data) {
        return loadConfigFromLocalFile();
    }
    FeatureFlag features;
    try {
        const JsonReader stored(parseJsonObject(*data));
        const QJsonObject cached = stored.objectValue(QStringLiteral("features"));
        QJsonObject merged = loadConfigFromLocalFile().toJson().value(QStringLiteral("features")).toObject();
        for (auto it = cached.constBegin(); it != cached.constEnd(); ++it) {
            if (merged.contains(it.key())) {
                merged.insert(it.key(), it.value());
            }
        }
        features = FeatureFlag::fromJson(merged);
    } catch (const HourvaneError &) {
        // Unreadable stored data gives way to the local document as a whole: its version and user
        // switches are not used either.
        return loadConfigFromLocalFile();
    }
    // The flags were read on their own above, so the version and user switches are taken from a
    // second, complete read, each with its own fallback.
    const auto whole = m_defaults.codable<ConfigItem>(QString::fromLatin1(remoteConfigKey));
    return ConfigItem{whole ? whole->minimumAppVersion : defaultConfig().minimumAppVersion, features,
                      whole ? whole->user : UserConfig::default_()};
}

RemoteConfigService::ConfigItem RemoteConfigService::loadConfigFromLocalFile() const {
    QFile file(m_localConfigPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return defaultConfig();
    }
    const QByteArray data = file.readAll();
    // readAll reports no failure by its result, which may be cut short, so the file's error state
    // is checked before the data is decoded.
    if (file.error() != QFileDevice::NoError) {
        return defaultConfig();
    }
    try {
        const RemoteConfigItem item = decodedDocument(data);
        // Entries under "usersConfig" in the local document are not applied; the default switches
        // stand in for them.
        return ConfigItem{item.minimumAppVersion, item.featureFlags, UserConfig::default_()};
    } catch (const HourvaneError &) {
        Logger::log(decodingProblem, Logger::Level::error);
        return defaultConfig();
    }
}

RemoteConfigService::ConfigItem RemoteConfigService::defaultConfig() {
    return ConfigItem{QStringLiteral("1.0.0"), FeatureFlag::default_(), UserConfig::default_()};
}

void RemoteConfigService::saveConfig() {
    m_defaults.setCodable(std::optional(config()), QString::fromLatin1(remoteConfigKey));
}

void RemoteConfigService::saveDownloadRecord() {
    const auto id = currentUserId();
    // With nobody signed in the record becomes empty, so the next shouldFetchConfig finds none and
    // allows a download.
    const std::optional<DateTimeLastDownloadedConfigData> record =
        id ? std::optional(DateTimeLastDownloadedConfigData{Clock::now(), *id}) : std::nullopt;
    m_defaults.setCodable(record, QString::fromLatin1(lastDownloadedConfigKey));
}

} // namespace hv
