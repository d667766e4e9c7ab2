#pragma once

#include "Models/LoginConfiguration.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace hv {

// The sign-in methods that the server, or the company sub-domain being signed in to, offers, and in which order.
// Read leniently: a configuration that lacks what it needs is simply absent, and every configuration present is
// active. Only a body that is no object, a "logoURL" that is no text and a "loginPreferences" that is no list of
// texts fail the read.
struct LoginSettings {
    std::optional<LoginConfiguration::OAuth> oAuth;
    std::optional<LoginConfiguration::SAML2> saml2;
    std::optional<LoginConfiguration::OAuth> google;
    std::optional<LoginConfiguration::OAuth> microsoft;
    std::optional<LoginConfiguration::OAuth> apple;
    // Without repetitions; unknown names count as the native method.
    QList<LoginConfiguration::Identifier> preferences;

    static LoginSettings fromJson(const QJsonObject &object);
    friend bool operator==(const LoginSettings &, const LoginSettings &) = default;
};

} // namespace hv
