#include "Scenes/Auth/AuthCoordinator.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Networking/NetworkManager.h"

namespace hv {

namespace {

void ensureAlive(const QPointer<AuthCoordinator> &self) {
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
}

// A combination of answer and workspace that the service never hands out: the entry stops without a request.
[[noreturn]] void invalidState() {
    throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
}

// The token carried over to a regional or sub-domain workspace from the server where the user signed in.
QCoro::Task<Token> carriedOver(const Organization::Workspace &workspace, Token token,
                               const AuthCoordinator::Provider &globalProvider) {
    if (!globalProvider || !workspace.isRegionalOrOnSubdomain()) {
        co_return token;
    }
    const auto manager = globalProvider->sharedNetworkManager();
    co_return co_await manager->exchangeNative(workspace.id, token);
}

} // namespace

QCoro::Task<> AuthCoordinator::select(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                                      Provider provider) {
    QPointer<AuthCoordinator> self(this);
    auto workspaceProvider = co_await AuthProvider::make(workspace.url);
    ensureAlive(self);
    if (workspace.requireSSO) {
        setSubdomainNavItem(SubdomainNavItem(std::move(workspaceProvider), std::move(info), std::move(workspace)));
        co_return;
    }
    co_await enter(std::move(workspace), std::move(info), std::move(response), std::move(workspaceProvider),
                   std::move(provider));
}

QCoro::Task<> AuthCoordinator::enter(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                                     Provider provider, Provider globalProvider) {
    const AuthResponse::Payload &payload = response.payload();
    if (std::holds_alternative<AuthResponse::Access>(payload) ||
        std::holds_alternative<AuthResponse::SpecificAccess>(payload)) {
        co_await finishSignIn(std::move(workspace), std::move(info), std::move(response), std::move(provider),
                              std::move(globalProvider));
    } else if (const auto *exchange = std::get_if<AuthResponse::Exchange>(&payload)) {
        if (workspace.hasInvitation()) {
            co_await completeInvitation(std::move(workspace), std::move(info), *exchange, std::move(provider),
                                        std::move(globalProvider));
        } else if (workspace.isRegional()) {
            co_await finishSignIn(std::move(workspace), std::move(info), std::move(response), std::move(provider),
                                  std::move(globalProvider));
        } else {
            invalidState(); // the user has an exchange token
        }
    } else {
        invalidState(); // a sub-domain verification is confirmed by the e-mail code first
    }
}

QCoro::Task<> AuthCoordinator::finishSignIn(Organization::Workspace workspace, AuthUserInfo info,
                                            AuthResponse response, Provider provider, Provider globalProvider) {
    QPointer<AuthCoordinator> self(this);
    std::optional<AuthResponse::Access> access = response.accessPayload();
    const Token token = co_await carriedOver(workspace, response.token(), globalProvider);
    ensureAlive(self);
    if (workspace.hasInvitation()) {
        access = co_await provider->acceptRegionalInvitation(workspace.id, token, info.name);
        ensureAlive(self);
    } else if (token.kind() == Token::Kind::vuro) {
        const auto manager = provider->sharedNetworkManager();
        const std::optional<QString> localToken = access ? std::optional(access->token) : std::nullopt;
        const std::optional<QString> localRefreshToken = access ? std::optional(access->refreshToken) : std::nullopt;
        access = co_await manager->loginWithVuroExchange(token.value(), localToken, localRefreshToken);
        ensureAlive(self);
    } else if (!access) {
        invalidState(); // no access to sign in with
    }
    co_await succeed(Result{.workspaceId = workspace.id, .access = *access, .provider = std::move(provider)});
}

QCoro::Task<> AuthCoordinator::completeInvitation(Organization::Workspace workspace, AuthUserInfo info,
                                                  AuthResponse::Exchange exchange, Provider provider,
                                                  Provider globalProvider) {
    if (!info.hasAcceptedTerms) {
        setCreateAccountNavItem(CreateAccountNavItem(std::move(provider), std::move(globalProvider),
                                                     std::move(exchange), std::move(info), std::move(workspace)));
        co_return;
    }
    QPointer<AuthCoordinator> self(this);
    const Token token = co_await carriedOver(workspace, Token::exchange(exchange.token), globalProvider);
    ensureAlive(self);
    const AuthResponse::Access access = co_await provider->acceptRegionalInvitation(workspace.id, token, info.name);
    ensureAlive(self);
    co_await succeed(Result{.workspaceId = workspace.id, .access = access, .provider = std::move(provider)});
}

} // namespace hv
