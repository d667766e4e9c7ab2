/*
 * Offers the sign-in calls of one front end on top of a shared NetworkManager. Most methods copy
 * the shared pointer, await the matching client call and return its answer unchanged. make()
 * builds a provider for another address after a host check and a boot, and the configuration
 * methods read the server's login settings anew on each call. Failures travel to the caller as
 * exceptions; sendCode() rewords them on the way.
 */
#include "Scenes/Auth/AuthProvider.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/SignInHosts.h"

namespace hv {

namespace {

using Lookup = std::optional<LoginConfiguration::OAuth> LoginSettings::*;

// The lookup is a pointer to a member of LoginSettings, which lets one function serve several
// sign-in services: with &LoginSettings::google, settings.*lookup reads settings.google. The
// client is passed by value so that the coroutine's frame keeps it alive during the request.
QCoro::Task<LoginConfiguration::OAuth> configuration(std::shared_ptr<NetworkManager> manager, Lookup lookup) {
    const LoginSettings settings = co_await manager->getLoginSettings();
    const std::optional<LoginConfiguration::OAuth> found = settings.*lookup;
    if (!found) {
        throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
    }
    co_return *found;
}

} // namespace

AuthProvider::AuthProvider(std::shared_ptr<NetworkManager> networkManager)
    : m_networkManager(std::move(networkManager)) {}

// The settings belong to the network client, so the reference is good only while something keeps
// that client alive. Copy them before a wait, as AuthManager does.
const NetworkSettings &AuthProvider::networkSettings() const {
    return m_networkManager->settings();
}

QCoro::Task<std::shared_ptr<AuthProvider>> AuthProvider::make(QString frontendURL) {
    // Must stay ahead of creating and booting the client, because boot() is what contacts the
    // address.
    if (!SignInHosts::shared().admits(frontendURL)) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    auto manager = std::make_shared<NetworkManager>(frontendURL);
    co_await manager->boot();
    // Needs the settings of the booted client, so it follows boot(). If boot() throws, SignInHosts
    // is not given them and no provider is made.
    SignInHosts::shared().addNamedBy(manager->settings());
    co_return std::make_shared<AuthProvider>(std::move(manager));
}

// Walks the preferences once and keeps their order. With preferences google, saml2, native and no
// saml2 configuration, the result is google, native. An identifier listed twice appears twice, and
// empty preferences give an empty list.
QList<LoginConfiguration> AuthProvider::loginConfigurations(const LoginSettings &settings) {
    using I = LoginConfiguration::Identifier;
    QList<LoginConfiguration> result;
    for (const I identifier : settings.preferences) {
        // There is no default branch, so an identifier without a case adds nothing; a new sign-in
        // method needs its own case here.
        switch (identifier) {
        case I::native:
            // The native method takes no configuration, so being listed is enough.
            result.append(LoginConfiguration::native());
            break;
        case I::oAuth2:
            if (settings.oAuth) {
                result.append(LoginConfiguration::oAuth(*settings.oAuth));
            }
            break;
        case I::saml2:
            if (settings.saml2) {
                result.append(LoginConfiguration::saml(*settings.saml2));
            }
            break;
        case I::google:
            if (settings.google) {
                result.append(LoginConfiguration::google(*settings.google));
            }
            break;
        case I::microsoft:
            if (settings.microsoft) {
                result.append(LoginConfiguration::microsoft(*settings.microsoft));
            }
            break;
        case I::apple:
            if (settings.apple) {
                result.append(LoginConfiguration::apple(*settings.apple));
            }
            break;
        }
    }
    return result;
}

QCoro::Task<QList<LoginConfiguration>> AuthProvider::loginConfigurations() const {
    // The local copy holds the client across the wait, so this provider may be released meanwhile.
    // The forwarding methods below do the same for the same reason.
    const auto manager = m_networkManager;
    const LoginSettings settings = co_await manager->getLoginSettings();
    co_return loginConfigurations(settings);
}

QCoro::Task<LoginConfiguration::OAuth> AuthProvider::googleConfiguration() const {
    // Not a coroutine itself: it hands back the helper's task, whose frame owns its own copy of
    // the client pointer.
    return configuration(m_networkManager, &LoginSettings::google);
}

QCoro::Task<LoginConfiguration::OAuth> AuthProvider::microsoftConfiguration() const {
    return configuration(m_networkManager, &LoginSettings::microsoft);
}

QCoro::Task<LoginConfiguration::OAuth> AuthProvider::appleConfiguration() const {
    return configuration(m_networkManager, &LoginSettings::apple);
}

// The strings are taken by value because a coroutine keeps its parameters in its frame; references
// could dangle once the caller moves on.
QCoro::Task<AuthResponse::Access> AuthProvider::acceptTerms(QString exchangeToken, QString userName,
                                                            QString organizationName) const {
    const auto manager = m_networkManager;
    co_return co_await manager->acceptTerms(exchangeToken, userName, organizationName);
}

QCoro::Task<AuthResponse::Access> AuthProvider::signUpVuroAccount(QString exchangeToken, QString vuroOrganizationId,
                                                                  QString workspaceName, bool acceptTerms) const {
    const auto manager = m_networkManager;
    co_return co_await manager->signUpVuroAccount(exchangeToken, vuroOrganizationId, workspaceName, acceptTerms);
}

QCoro::Task<AuthResponse::Access> AuthProvider::createVuroOrganization(QString exchangeToken, QString name) const {
    const auto manager = m_networkManager;
    co_return co_await manager->createVuroOrganization(exchangeToken, name);
}

// The workspace id picks the target and the answer is a new token; the work is done by the
// client's exchangeNative().
QCoro::Task<Token> AuthProvider::vuroExchange(QString workspaceId, Token token) const {
    const auto manager = m_networkManager;
    co_return co_await manager->exchangeNative(workspaceId, token);
}

QCoro::Task<AuthUserInfo::WithWorkspace> AuthProvider::invitation(QString id) const {
    const auto manager = m_networkManager;
    co_return co_await manager->getInvitation(id);
}

QCoro::Task<AuthResponse> AuthProvider::acceptInvitation(QString id) const {
    const auto manager = m_networkManager;
    co_return co_await manager->acceptInvitation(id);
}

QCoro::Task<AuthResponse::Access> AuthProvider::acceptRegionalInvitation(QString workspaceId, Token token,
                                                                         std::optional<QString> name) const {
    const auto manager = m_networkManager;
    // The final false says that the terms were not accepted with this call. The next method makes
    // the same request with true, so a change to one usually concerns both.
    co_return co_await manager->acceptRegionalInvitation(workspaceId, token, name, false);
}

QCoro::Task<AuthResponse::Access>
AuthProvider::acceptRegionalInvitationAcceptingTerms(QString workspaceId, Token token,
                                                     std::optional<QString> name) const {
    const auto manager = m_networkManager;
    co_return co_await manager->acceptRegionalInvitation(workspaceId, token, name, true);
}

QCoro::Task<> AuthProvider::declineRegionalInvitation(QString workspaceId, Token token) const {
    const auto manager = m_networkManager;
    co_await manager->declineRegionalInvitation(workspaceId, token);
}

QCoro::Task<AuthUserInfo::WithOrganizationsAndRegions> AuthProvider::memberships(Token token) const {
    const auto manager = m_networkManager;
    co_return co_await manager->getUserMemberships(token);
}

QCoro::Task<> AuthProvider::sendCode(QString email, std::optional<Captcha> captcha,
                                     std::optional<AuthResponse> response) const {
    const auto manager = m_networkManager;
    try {
        co_await manager->sendVerificationCode(email, captcha, response);
    } catch (const HourvaneError &error) {
        // Callers receive the reworded error, so AuthManager::sendCode() tests the kind of this
        // one, not of the error first caught. Exceptions of other types pass unchanged.
        throw NetworkManager::withSignInWording(error);
    }
}

// Errors of the validation keep the client's wording, unlike those of sendCode().
QCoro::Task<AuthResponse> AuthProvider::validateCode(QString email, QString code,
                                                     std::optional<AuthResponse> response) const {
    const auto manager = m_networkManager;
    co_return co_await manager->validateVerificationCode(email, code, response);
}

// The two optional values are forwarded as they are, so std::nullopt reaches the client as an
// absent value.
QCoro::Task<AuthResponse> AuthProvider::exchangeSSOCode(QString state, QString nonce, QString redirectURI, QString code,
                                                        std::optional<QString> invitationWorkspace,
                                                        std::optional<OAuthLoginType> loginType) const {
    const auto manager = m_networkManager;
    co_return co_await manager->exchangeSSOCode(state, nonce, redirectURI, code, invitationWorkspace, loginType);
}

QCoro::Task<AuthResponse::Access> AuthProvider::refreshToken(QString refreshToken) const {
    const auto manager = m_networkManager;
    co_return co_await manager->refreshToken(refreshToken);
}

QCoro::Task<AuthResponse> AuthProvider::appleSignIn(QString authorizationCode, bool isNative) const {
    const auto manager = m_networkManager;
    co_return co_await manager->loginWithApple(authorizationCode, isNative);
}

// Finds the link by searching the translated sentence for the separately translated link text. In
// the English wording the link starts at 16 and is 12 long. The two translations must therefore
// agree letter for letter, including case, or the sentence is shown without a link.
AuthProvider::TermsOfUseText AuthProvider::termsOfUseText() {
    TermsOfUseText terms{.text = localized("I agree to VURO Terms of Use"), .link = std::nullopt};
    const QString linkText = localized("Terms of Use");
    // Yields the first match, counted in UTF-16 units as QString does, or -1 if there is none.
    const qsizetype start = terms.text.indexOf(linkText, 0, Qt::CaseSensitive);
    // An empty search text is found at position 0, so without the second test an empty translation
    // would produce a link of length zero.
    if (start >= 0 && !linkText.isEmpty()) {
        terms.link = TermsOfUseText::Link{
            .start = start, .length = linkText.size(), .url = QUrl(QString::fromUtf8(BuildInfo::termsOfUseUrl))};
    }
    return terms;
}

} // namespace hv
