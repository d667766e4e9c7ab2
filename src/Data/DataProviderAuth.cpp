/*
 * Token checks and exchanges go through the network manager. A failed validation is logged
 * together with whether each token is stored, and is passed on to the caller when it calls for a
 * new sign-in.
 */
#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/NetworkManager.h"

namespace hv {

namespace {

// Says whether a token is stored, never what it is.
QString presence(const std::optional<QString> &token) {
    // An empty stored token counts as none.
    return token && !token->isEmpty() ? QStringLiteral("saved (not shown)") : QStringLiteral("no token saved");
}

} // namespace

QCoro::Task<> DataProvider::validateAuthentication() {
    if (!isReachable()) {
        co_return;
    }
    const SessionGuard guard(this);
    // C++ does not allow co_await inside a catch block, so the error is carried out of it here and
    // handled below.
    std::optional<HourvaneError> failure;
    try {
        co_await m_networkManager->ensureValidToken();
    } catch (const HourvaneError &error) {
        failure = error;
    }
    if (!failure) {
        co_return;
    }
    guard.check();
    Logger::log(QStringLiteral("TOKEN: AppSharedData: Problem with token"), Logger::Level::error);
    const NetworkManager::TokenProvider provider = guard->networkManager()->tokenProvider();
    std::optional<QString> accessToken;
    // Either function of the provider may be unset; its token then stays empty and is logged as
    // not saved.
    if (provider.accessToken) {
        accessToken = co_await provider.accessToken();
    }
    std::optional<QString> refreshToken;
    if (provider.refreshToken) {
        refreshToken = co_await provider.refreshToken();
    }
    guard.check();
    Logger::log(QStringLiteral("TOKEN: Access token: ") + presence(accessToken), Logger::Level::debug);
    Logger::log(QStringLiteral("TOKEN: Refresh token: ") + presence(refreshToken), Logger::Level::debug);
    // Other failures end here after logging, so a normal return does not prove that the token is
    // valid.
    if (failure->requiresSignIn()) {
        throw *failure;
    }
}

QCoro::Task<Token> DataProvider::vuroExchangeToken(QString workspaceId) {
    return m_networkManager->exchangeNative(std::move(workspaceId));
}

QCoro::Task<> DataProvider::deleteServerTokens() {
    return m_networkManager->deleteServerTokens();
}

} // namespace hv
