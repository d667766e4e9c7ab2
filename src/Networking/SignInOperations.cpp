#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QJsonArray>
#include <QTimeZone>

namespace hv {

namespace {

// The token of the sign-in answer so far, or an empty object before the first answer.
QJsonObject tokenDictionary(const std::optional<AuthResponse> &response) {
    return response ? jsonObject(response->token().parameters()) : QJsonObject();
}

// Sign-in calls run before a session exists; what they carry is a credential all the same.
Endpoint signInEndpoint(Endpoint::Method method, QString path, std::optional<QByteArray> body) {
    return {
        .method = method,
        .path = std::move(path),
        .isAuthorized = false,
        .carriesCredential = true,
        .body = std::move(body),
    };
}

} // namespace

QString NetworkManager::timeZoneName() {
    return QString::fromLatin1(QTimeZone::systemTimeZoneId()).section(u' ', 0, 0);
}

QCoro::Task<LoginSettings> NetworkManager::getLoginSettings() {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/system-settings/login-settings"),
        .isAuthorized = false,
    };
    co_return co_await request<LoginSettings>(endpoint);
}

QCoro::Task<> NetworkManager::sendVerificationCode(QString email, std::optional<Captcha> captcha,
                                                   std::optional<AuthResponse> response) {
    QJsonObject body = tokenDictionary(response);
    body.insert(QStringLiteral("terms"), QJsonArray());
    if (captcha) {
        body.insert(QStringLiteral("captchaValue"), jsonObject(captcha->parameters()));
    }
    Endpoint endpoint =
        signInEndpoint(Endpoint::Method::post,
                       QStringLiteral("/auth/verification/code/") + percentEncodedPathSegment(email), jsonData(body));
    endpoint.loggedPath = QStringLiteral("/auth/verification/code/{email}");
    co_await request(endpoint);
}

QCoro::Task<AuthResponse> NetworkManager::validateVerificationCode(QString email, QString code,
                                                                   std::optional<AuthResponse> response) {
    Endpoint endpoint = signInEndpoint(Endpoint::Method::post, QStringLiteral("/auth/verification/code/validate"),
                                       jsonData(tokenDictionary(response)));
    endpoint.parameters = {{QStringLiteral("email"), email},
                           {QStringLiteral("code"), code},
                           {QStringLiteral("canCreateVuroOrganization"), QStringLiteral("true")}};
    co_return co_await request<AuthResponse>(endpoint);
}

QCoro::Task<bool> NetworkManager::validateVerification(QString value) {
    Endpoint endpoint =
        signInEndpoint(Endpoint::Method::get,
                       QStringLiteral("/auth/verification/validate/") + percentEncodedPathSegment(value), std::nullopt);
    endpoint.loggedPath = QStringLiteral("/auth/verification/validate/{value}");
    co_return co_await request<bool>(endpoint);
}

QCoro::Task<AuthResponse> NetworkManager::exchangeSSOCode(QString state, QString nonce, QString redirectURI,
                                                          QString code, std::optional<QString> invitationWorkspace,
                                                          std::optional<OAuthLoginType> loginType) {
    QJsonObject body{{QStringLiteral("state"), state},
                     {QStringLiteral("nonce"), nonce},
                     {QStringLiteral("redirectURI"), redirectURI},
                     {QStringLiteral("code"), code}};
    if (invitationWorkspace) {
        body.insert(QStringLiteral("invitationWorkspace"), *invitationWorkspace);
    }
    if (loginType) {
        body.insert(QStringLiteral("loginType"), rawValue(*loginType));
    }
    try {
        const Endpoint endpoint =
            signInEndpoint(Endpoint::Method::post, QStringLiteral("/auth/sso/code"), jsonData(body));
        co_return co_await request<AuthResponse>(endpoint);
    } catch (const HourvaneError &error) {
        throw withSignInWording(error);
    }
}

HourvaneError NetworkManager::withSignInWording(const HourvaneError &error) {
    return error.replacingMessages(
        HourvaneError::Server::accountNotRegistered,
        localized("Thank you for attempting to log in. If your email is registered, we will send a secure login "
                  "link shortly."),
        HourvaneError::Server::forbidden, localized("You don't have permission to perform this action."));
}

QCoro::Task<AuthResponse> NetworkManager::loginWithApple(QString authorizationCode, bool includeClientId) {
    QJsonObject body{{QStringLiteral("authorizationCode"), authorizationCode},
                     {QStringLiteral("canCreateVuroOrganization"), true},
                     {QStringLiteral("timeZone"), timeZoneName()}};
    if (includeClientId) {
        body.insert(QStringLiteral("clientId"), appIdentifier());
    }
    const Endpoint endpoint = signInEndpoint(Endpoint::Method::post, QStringLiteral("/auth/sso/apple"), jsonData(body));
    co_return co_await request<AuthResponse>(endpoint);
}

} // namespace hv
