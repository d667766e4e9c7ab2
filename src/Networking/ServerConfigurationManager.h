#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace hv {

// Which deployment of the service this build talks to. The build fixes the environment and the front end
// (CMake: HV_ENVIRONMENT, HV_FRONTEND_URL); the front end's boot document gives every other server address.
class ServerConfigurationManager {
public:
    enum class Environment { dev, feat, stage, prod };

    // The build's "Configuration": "ENVIRONMENT" and "FRONTEND_URL"; other keys are ignored.
    using Configuration = QMap<QString, QString>;

    // Both are read once, on first use; a build whose value is missing or unusable stops the process with
    // "No AppEnvironment Found", "Invalid AppEnvironment" or "No Frontend URL Found".
    static Environment environment();
    static QString frontendURL();

    // The build's configuration, read afresh each time; a front end in HOURVANE_FRONTEND_URL stands in for the
    // build's, and one that frontendOverride refuses leaves no front end but "REFUSED_FRONTEND_URL".
    static Configuration configuration();
    // The message that the start stops with, on standard error, before anything is shown or asked: the first of
    // environment() and frontendURL() that cannot be read.
    static std::optional<QString> startError(const Configuration &configuration);
    // The front end that a value of HOURVANE_FRONTEND_URL gives: an https address, or a plain http one on this
    // machine (as every plain-http request is); nothing for any other value.
    static std::optional<QString> frontendOverride(const QString &value);

    // The reading rules on a given configuration: the value, or the message the process stops with.
    // The environment is compared in lower case, so "Stage" means stage; the front end is taken as it is, and a
    // refused one names the value and what would be taken.
    static std::variant<Environment, QString> environment(const Configuration &configuration);
    static std::variant<QString, QString> frontendURL(const Configuration &configuration);
};

template <> struct RawValues<ServerConfigurationManager::Environment> {
    using E = ServerConfigurationManager::Environment;
    static constexpr std::array cases{std::pair{E::dev, "dev"}, std::pair{E::feat, "feat"},
                                      std::pair{E::stage, "stage"}, std::pair{E::prod, "prod"}};
};

} // namespace hv
