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
    auto exchanging = manager->exchangeNative(workspace.id, token);
    co_return co_await exchanging;
}

} // namespace

QCoro::Task<> AuthCoordinator::select(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                                      Provider provider) {
    QPointer<AuthCoordinator> self(this);
    auto booting = AuthProvider::make(workspace.url);
    auto workspaceProvider = co_await booting;
    ensureAlive(self);
    if (workspace.requireSSO) {
        setSubdomainNavItem(SubdomainNavItem(workspaceProvider, info, workspace));
        co_return;
    }
    auto entering = enter(workspace, info, response, workspaceProvider, provider);
    co_await entering;
}

QCoro::Task<> AuthCoordinator::enter(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                                     Provider provider, Provider globalProvider) {
    const AuthResponse::Payload &payload = response.payload();
    const auto *exchange = std::get_if<AuthResponse::Exchange>(&payload);
    if (exchange && workspace.hasInvitation()) {
        auto completing = completeInvitation(workspace, info, *exchange, provider, globalProvider);
        co_await completing;
        co_return;
    }
    const bool hasAccess = std::holds_alternative<AuthResponse::Access>(payload) ||
                           std::holds_alternative<AuthResponse::SpecificAccess>(payload);
    if (!hasAccess && !(exchange && workspace.isRegional())) {
        // An exchange token for a workspace of the global region; a sub-domain verification, which the e-mail
        // code confirms first.
        invalidState();
    }
    auto finishing = finishSignIn(workspace, info, response, provider, globalProvider);
    co_await finishing;
}

QCoro::Task<> AuthCoordinator::finishSignIn(Organization::Workspace workspace, AuthUserInfo info, AuthResponse response,
                                            Provider provider, Provider globalProvider) {
    QPointer<AuthCoordinator> self(this);
    std::optional<AuthResponse::Access> access = response.accessPayload();
    auto carrying = carriedOver(workspace, response.token(), globalProvider);
    const Token token = co_await carrying;
    ensureAlive(self);
    if (workspace.hasInvitation()) {
        auto accepting = provider->acceptRegionalInvitation(workspace.id, token, info.name);
        access = co_await accepting;
        ensureAlive(self);
    } else if (token.kind() == Token::Kind::vuro) {
        const auto manager = provider->sharedNetworkManager();
        const std::optional<QString> localToken = access ? std::optional(access->token) : std::nullopt;
        const std::optional<QString> localRefreshToken = access ? std::optional(access->refreshToken) : std::nullopt;
        auto login = manager->loginWithVuroExchange(token.value(), localToken, localRefreshToken);
        access = co_await login;
        ensureAlive(self);
    } else if (!access) {
        invalidState(); // no access to sign in with
    }
    auto succeeding = succeed(Result{.workspaceId = workspace.id, .access = *access, .provider = provider});
    co_await succeeding;
}

QCoro::Task<> AuthCoordinator::completeInvitation(Organization::Workspace workspace, AuthUserInfo info,
                                                  AuthResponse::Exchange exchange, Provider provider,
                                                  Provider globalProvider) {
    if (!info.hasAcceptedTerms) {
        setCreateAccountNavItem(CreateAccountNavItem(provider, globalProvider, exchange, info, workspace));
        co_return;
    }
    QPointer<AuthCoordinator> self(this);
    auto carrying = carriedOver(workspace, Token::exchange(exchange.token), globalProvider);
    const Token token = co_await carrying;
    ensureAlive(self);
    auto accepting = provider->acceptRegionalInvitation(workspace.id, token, info.name);
    const AuthResponse::Access access = co_await accepting;
    ensureAlive(self);
    auto succeeding = succeed(Result{.workspaceId = workspace.id, .access = access, .provider = provider});
    co_await succeeding;
}

} // namespace hv
