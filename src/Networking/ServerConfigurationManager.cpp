#include "Networking/ServerConfigurationManager.h"

#include "BuildInfo.h"

#include <QHostAddress>
#include <QUrl>
#include <QtGlobal>

namespace hv {

namespace {

template <typename T> T valueOrStop(std::variant<T, QString> result) {
    if (const QString *message = std::get_if<1>(&result)) {
        qFatal("%s", qPrintable(*message));
    }
    return std::get<0>(std::move(result));
}

} // namespace

ServerConfigurationManager::Configuration ServerConfigurationManager::configuration() {
    Configuration configuration{{QStringLiteral("ENVIRONMENT"), QString::fromUtf8(BuildInfo::environment)},
                                {QStringLiteral("FRONTEND_URL"), QString::fromUtf8(BuildInfo::frontendUrl)}};
    const QString given = qEnvironmentVariable("HOURVANE_FRONTEND_URL");
    if (given.isEmpty()) {
        return configuration;
    }
    // A refused front end is never replaced by the build's: the user would talk to a service they did not choose.
    if (const auto override = frontendOverride(given)) {
        configuration.insert(QStringLiteral("FRONTEND_URL"), *override);
    } else {
        configuration.remove(QStringLiteral("FRONTEND_URL"));
        configuration.insert(QStringLiteral("REFUSED_FRONTEND_URL"), given);
    }
    return configuration;
}

std::optional<QString> ServerConfigurationManager::startError(const Configuration &configuration) {
    const auto environmentRead = environment(configuration);
    if (const QString *message = std::get_if<1>(&environmentRead)) {
        return *message;
    }
    const auto frontendRead = frontendURL(configuration);
    if (const QString *message = std::get_if<1>(&frontendRead)) {
        return *message;
    }
    return std::nullopt;
}

std::optional<QString> ServerConfigurationManager::frontendOverride(const QString &value) {
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString host = url.host();
    const bool loopback =
        host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
    if (url.scheme() == QStringLiteral("https") || (url.scheme() == QStringLiteral("http") && loopback)) {
        // The front end's paths are appended to it, each with its own "/".
        QString text = url.toString();
        while (text.endsWith(u'/')) {
            text.chop(1);
        }
        return text;
    }
    return std::nullopt;
}

std::variant<ServerConfigurationManager::Environment, QString>
ServerConfigurationManager::environment(const Configuration &configuration) {
    const auto raw = configuration.constFind(QStringLiteral("ENVIRONMENT"));
    if (raw == configuration.cend()) {
        return QStringLiteral("No AppEnvironment Found");
    }
    if (const auto environment = enumFromRaw<Environment>(raw->toLower())) {
        return *environment;
    }
    return QStringLiteral("Invalid AppEnvironment");
}

std::variant<QString, QString> ServerConfigurationManager::frontendURL(const Configuration &configuration) {
    if (const auto refused = configuration.constFind(QStringLiteral("REFUSED_FRONTEND_URL"));
        refused != configuration.cend()) {
        return std::variant<QString, QString>(
            std::in_place_index<1>,
            QStringLiteral("HOURVANE_FRONTEND_URL \"%1\" is refused: give an https address, or a plain http one "
                           "on this machine")
                .arg(*refused));
    }
    const auto url = configuration.constFind(QStringLiteral("FRONTEND_URL"));
    if (url == configuration.cend()) {
        return std::variant<QString, QString>(std::in_place_index<1>, QStringLiteral("No Frontend URL Found"));
    }
    return std::variant<QString, QString>(std::in_place_index<0>, *url);
}

ServerConfigurationManager::Environment ServerConfigurationManager::environment() {
    static const Environment value = valueOrStop(environment(configuration()));
    return value;
}

QString ServerConfigurationManager::frontendURL() {
    static const QString value = valueOrStop(frontendURL(configuration()));
    return value;
}

} // namespace hv
