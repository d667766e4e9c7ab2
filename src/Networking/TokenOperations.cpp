/*
 * Obtains, exchanges and revokes the tokens of a session, and uploads analytics events. Calls that
 * post a credential build their endpoint with credentialEndpoint and pass it to request, which
 * yields the decoded answer. getVuroExchangeToken and uploadAnalyticsEvents fill in an Endpoint
 * directly and leave its authorisation at the default. The one-argument exchangeNative and
 * deleteServerTokens first wait for stored tokens, so they watch through a QPointer whether the
 * manager still exists before they use it again.
 */
#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QJsonArray>
#include <QPointer>

namespace hv {

namespace {

// Calls without the access token whose body carries a credential, so they are never sent in the clear.
Endpoint credentialEndpoint(Endpoint::Method method, QString path, const QJsonObject &body) {
    // The two flags are set together here, so a new call with a token in its body should be built
    // by this function and not by hand, where one of them is easily forgotten.
    return {
        .method = method,
        .path = std::move(path),
        .isAuthorized = false,
        .carriesCredential = true,
        .body = jsonData(body),
    };
}

// Wraps the exchange token as a Token and writes out its parameters as an object, which
// signUpVuroAccount and createVuroOrganization nest under "limboTokenRequest".
QJsonObject limboToken(const QString &exchangeToken) {
    return jsonObject(Token::exchange(exchangeToken).parameters());
}

} // namespace

// The text is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could outlive the caller's string while the request is suspended. The other coroutines
// here do the same.
QCoro::Task<AuthResponse::Access> NetworkManager::refreshToken(QString refreshToken) {
    const Endpoint endpoint = credentialEndpoint(Endpoint::Method::post, QStringLiteral("/auth/token/refresh"),
                                                 {{QStringLiteral("refreshToken"), refreshToken}});
    co_return co_await request<AuthResponse::Access>(endpoint);
}

QCoro::Task<AuthResponse::Access> NetworkManager::acceptTerms(QString exchangeToken, QString userName,
                                                              QString organizationName) {
    // The terms are part of every call here, while signUpVuroAccount adds them on request.
    const Endpoint endpoint = credentialEndpoint(Endpoint::Method::post, QStringLiteral("/auth/terms"),
                                                 {{QStringLiteral("exchangeToken"), exchangeToken},
                                                  {QStringLiteral("userName"), userName},
                                                  {QStringLiteral("organizationName"), organizationName},
                                                  {QStringLiteral("terms"), acceptedTerms()}});
    co_return co_await request<AuthResponse::Access>(endpoint);
}

QCoro::Task<AuthResponse::Access> NetworkManager::signUpVuroAccount(QString exchangeToken, QString vuroOrganizationId,
                                                                    QString workspaceName, bool acceptTerms) {
    // Only the first preferred language is sent: a list of "de" and "fr" gives "de". The check for
    // an empty list must stay, since first() may not be called on one; "en" is used then.
    const QStringList languages = preferredLanguages();
    QJsonObject body{{QStringLiteral("vuroOrganizationId"), vuroOrganizationId},
                     {QStringLiteral("workspaceName"), workspaceName},
                     {QStringLiteral("lang"), languages.isEmpty() ? QStringLiteral("en") : languages.first()},
                     {QStringLiteral("limboTokenRequest"), limboToken(exchangeToken)}};
    // Without acceptance the key is left out altogether, not sent as false or empty.
    if (acceptTerms) {
        body.insert(QStringLiteral("terms"), acceptedTerms());
    }
    const Endpoint endpoint =
        credentialEndpoint(Endpoint::Method::post, QStringLiteral("/auth/signup-vuro-account"), body);
    co_return co_await request<AuthResponse::Access>(endpoint);
}

QCoro::Task<AuthResponse::Access> NetworkManager::createVuroOrganization(QString exchangeToken, QString name) {
    const Endpoint endpoint =
        credentialEndpoint(Endpoint::Method::post, QStringLiteral("/auth/create-vuro-organization"),
                           {{QStringLiteral("vuroOrganizationName"), name},
                            {QStringLiteral("limboTokenRequest"), limboToken(exchangeToken)}});
    co_return co_await request<AuthResponse::Access>(endpoint);
}

QCoro::Task<ExchangeTokenResponse> NetworkManager::exchangeToken(QString refreshToken) {
    const Endpoint endpoint = credentialEndpoint(Endpoint::Method::post, QStringLiteral("/auth/token/exchange"),
                                                 {{QStringLiteral("refreshToken"), refreshToken}});
    co_return co_await request<ExchangeTokenResponse>(endpoint);
}

QCoro::Task<ExchangeTokenResponse> NetworkManager::getVuroExchangeToken(QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/vuro/exchange"),
        .parameters = {{QStringLiteral("workspaceId"), workspaceId}},
    };
    co_return co_await request<ExchangeTokenResponse>(endpoint);
}

QCoro::Task<Token> NetworkManager::exchangeNative(QString workspaceId, Token token) {
    // The workspace id travels in the endpoint's parameters, apart from the body, which holds just
    // the token's own parameters. The endpoint is therefore not const, unlike the others.
    Endpoint endpoint = credentialEndpoint(Endpoint::Method::post, QStringLiteral("/vuro/exchange-native"),
                                           jsonObject(token.parameters()));
    endpoint.parameters = {{QStringLiteral("workspaceId"), workspaceId}};
    const auto response = co_await request<VuroExchangeTokenResponse>(endpoint);
    co_return Token::vuro(response.vuroExchangeToken);
}

QCoro::Task<Token> NetworkManager::exchangeNative(QString workspaceId) {
    // The manager can be destroyed while the token is awaited, and the QPointer then becomes null.
    // The check has to come before the call of the other overload, which is a member and needs a
    // living object.
    QPointer<NetworkManager> self(this);
    const QString accessToken = co_await ensureValidToken();
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    co_return co_await exchangeNative(std::move(workspaceId), Token::access(accessToken));
}

QCoro::Task<AuthResponse::Access> NetworkManager::loginWithVuroExchange(QString vuroExchangeToken,
                                                                        std::optional<QString> localAuthToken,
                                                                        std::optional<QString> localRefreshToken) {
    // Either local token may be given without the other; one that is absent has no key in the
    // body.
    QJsonObject body{{QStringLiteral("vuroExchangeToken"), vuroExchangeToken}};
    if (localAuthToken) {
        body.insert(QStringLiteral("localAuthToken"), *localAuthToken);
    }
    if (localRefreshToken) {
        body.insert(QStringLiteral("localRefreshToken"), *localRefreshToken);
    }
    const Endpoint endpoint =
        credentialEndpoint(Endpoint::Method::post, QStringLiteral("/vuro/login/exchange-native"), body);
    co_return co_await request<AuthResponse::Access>(endpoint);
}

QCoro::Task<> NetworkManager::deleteTokens(QString token, QString refreshToken) {
    // Both tokens go in the body of the DELETE, so neither becomes part of its path.
    const Endpoint endpoint =
        credentialEndpoint(Endpoint::Method::delete_, QStringLiteral("/auth/tokens"),
                           {{QStringLiteral("token"), token}, {QStringLiteral("refreshToken"), refreshToken}});
    co_await request(endpoint);
}

QCoro::Task<> NetworkManager::uploadAnalyticsEvents(QList<QJsonObject> events) {
    // The events form one array in the order given. An empty list is still sent, as an empty
    // array.
    QJsonArray array;
    for (const QJsonObject &event : events) {
        array.append(event);
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .server = Endpoint::Server::analytics,
        .path = QStringLiteral("/events/apps"),
        .body = hv::jsonData(QJsonValue(array)),
    };
    co_await request(endpoint);
}

QCoro::Task<> NetworkManager::deleteServerTokens() {
    QPointer<NetworkManager> self(this);
    // Copied into the coroutine's frame because the manager may be gone after the first read; the
    // second read then goes through this copy and not through a destroyed member.
    const TokenProvider provider = m_tokenProvider;
    // (Each read is a statement of its own: g++ miscompiles co_await inside a conditional expression.)
    std::optional<QString> accessToken;
    // A provider may lack either reader; the value then stays empty, as it does when the reader
    // finds nothing.
    if (provider.accessToken) {
        accessToken = co_await provider.accessToken();
    }
    std::optional<QString> refresh;
    if (provider.refreshToken) {
        refresh = co_await provider.refreshToken();
    }
    // One check after both reads is enough, since the manager itself is first needed again for
    // deleteTokens. A destroyed manager ends the call quietly here, whereas exchangeNative throws
    // a cancelled error.
    if (!self) {
        co_return;
    }
    if (!refresh) {
        Logger::log(QStringLiteral("TOKEN: No refresh token saved, nothing to revoke"), Logger::Level::debug);
        co_return;
    }
    // An expired access token is sent all the same: the refresh token is what keeps the session alive.
    try {
        // A missing access token is sent as an empty text, so the body has both keys in either
        // case.
        co_await deleteTokens(accessToken.value_or(QString()), *refresh);
    } catch (const HourvaneError &error) {
        // The error ends here, so the caller carries on whether or not the service revoked the
        // tokens. Exceptions of other types still reach the caller.
        Logger::log(QStringLiteral("TOKEN: Revoking the session's tokens failed: ") + error.message(),
                    Logger::Level::warning);
    }
}

} // namespace hv
