#pragma once

#include "Models/AuthResponse.h"
#include "Models/AuthUserInfo.h"
#include "Models/Captcha.h"
#include "Models/LoginConfiguration.h"
#include "Models/Token.h"
#include "Networking/LoginSettings.h"
#include "Networking/NetworkSettings.h"
#include "Networking/OAuthLoginType.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace hv {

class NetworkManager;

// The sign-in service of one front end: everything that runs before a session exists (the sign-in screens and
// coordinator, the invitation links of the shell, the workspace switch) talks to the service through it. Each
// operation awaits one REST operation of its network client and hands the answer on; only the list of sign-in
// methods, the provider look-ups and the wording of two failures of the code request are its own.
//
// Providers are shared by reference (std::shared_ptr) between the screens, the navigation items and the
// sign-in result. An operation keeps the network client alive until it ends, so a provider may be released
// while one of its calls runs.
class AuthProvider {
public:
    using OAuthLoginType = hv::OAuthLoginType;

    // The sign-up sentence with its link to the terms of use.
    struct TermsOfUseText {
        QString text;
        // Where the link text stands in `text`; absent when a translation words the sentence without it.
        struct Link {
            qsizetype start = 0;
            qsizetype length = 0;
            QUrl url;
            friend bool operator==(const Link &, const Link &) = default;
        };
        std::optional<Link> link;
    };

    explicit AuthProvider(std::shared_ptr<NetworkManager> networkManager);

    // A provider for another front end, after its boot document was loaded. A front end that the sign-in must
    // not hand tokens to (SignInHosts) is refused with somethingWentWrong before anything is sent; a failing
    // boot is thrown as it came.
    static QCoro::Task<std::shared_ptr<AuthProvider>> make(QString frontendURL);

    NetworkManager &networkManager() const { return *m_networkManager; }
    // The settings of the front end the sign-in talks to: its addresses, captcha and sub-domain.
    const NetworkSettings &networkSettings() const;
    std::shared_ptr<NetworkManager> sharedNetworkManager() const { return m_networkManager; }

    // The sign-in methods in the server's order; a preference whose configuration is missing is left out.
    QCoro::Task<QList<LoginConfiguration>> loginConfigurations() const;
    static QList<LoginConfiguration> loginConfigurations(const LoginSettings &settings);
    // The provider's configuration, listed among the preferences or not; cantCreateObjectFromJSON without one.
    QCoro::Task<LoginConfiguration::OAuth> googleConfiguration() const;
    QCoro::Task<LoginConfiguration::OAuth> microsoftConfiguration() const;
    QCoro::Task<LoginConfiguration::OAuth> appleConfiguration() const;

    QCoro::Task<AuthResponse::Access> acceptTerms(QString exchangeToken, QString userName,
                                                  QString organizationName) const;
    QCoro::Task<AuthResponse::Access> signUpVuroAccount(QString exchangeToken, QString vuroOrganizationId,
                                                        QString workspaceName, bool acceptTerms) const;
    QCoro::Task<AuthResponse::Access> createVuroOrganization(QString exchangeToken, QString name) const;
    QCoro::Task<Token> vuroExchange(QString workspaceId, Token token) const;
    QCoro::Task<AuthUserInfo::WithWorkspace> invitation(QString id) const;
    QCoro::Task<AuthResponse> acceptInvitation(QString id) const;
    QCoro::Task<AuthResponse::Access> acceptRegionalInvitation(QString workspaceId, Token token,
                                                               std::optional<QString> name) const;
    QCoro::Task<AuthResponse::Access> acceptRegionalInvitationAcceptingTerms(QString workspaceId, Token token,
                                                                             std::optional<QString> name) const;
    QCoro::Task<> declineRegionalInvitation(QString workspaceId, Token token) const;
    QCoro::Task<AuthUserInfo::WithOrganizationsAndRegions> memberships(Token token) const;
    // Fails for the codes 1020 and 403 with the messages a person who is not registered, or not admitted,
    // should read.
    QCoro::Task<> sendCode(QString email, std::optional<Captcha> captcha, std::optional<AuthResponse> response) const;
    QCoro::Task<AuthResponse> validateCode(QString email, QString code, std::optional<AuthResponse> response) const;
    QCoro::Task<AuthResponse> exchangeSSOCode(QString state, QString nonce, QString redirectURI, QString code,
                                              std::optional<QString> invitationWorkspace,
                                              std::optional<OAuthLoginType> loginType) const;
    QCoro::Task<AuthResponse::Access> refreshToken(QString refreshToken) const;
    QCoro::Task<AuthResponse> appleSignIn(QString authorizationCode, bool isNative) const;

    static TermsOfUseText termsOfUseText();

private:
    std::shared_ptr<NetworkManager> m_networkManager;
};

} // namespace hv
