/*
 * Loads the sign-in methods of a workspace's server and carries an OAuth2 or SAML2 sign-in through
 * to the success callback. Both ways turn their outcome into an optional response through
 * signInAnswer() and then meet in finish(), which sends a verification code first if the response
 * asks for one. Members may disappear during a wait, so the coroutines keep copies of what they
 * need and check a QPointer before going back to the store.
 */
#include "Scenes/Auth/Screens/AuthSubdomainStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/SignInSteps.h"
#include "Scenes/Auth/SignInTasks.h"

#include <QApplication>

namespace hv {

namespace {

// The company's OAuth2 page and the service's exchange of its code.
QCoro::Task<AuthResponse> companySignIn(QPointer<OAuthService> service, LoginConfiguration::OAuth configuration,
                                        std::shared_ptr<AuthProvider> provider,
                                        std::optional<QString> invitationWorkspace) {
    // The service belongs to the store and may be gone. Ending as a cancelled login makes
    // signInAnswer() give nothing without showing an alert.
    if (!service) {
        throw HourvaneError(HourvaneError::Kind::loginCanceled);
    }
    QCoro::Task<OAuthService::Response> page =
        service->request(std::move(configuration), provider->networkSettings(), OAuthService::Provider::oAuth);
    const OAuthService::Response answer = co_await std::move(page);
    QCoro::Task<AuthResponse> exchange = provider->exchangeSSOCode(
        answer.state, answer.nonce, answer.redirectUri, answer.code, invitationWorkspace, OAuthLoginType::oAuth2);
    AuthResponse response = co_await std::move(exchange);
    co_return response;
}

// The answer of a web sign-in, or nothing after a failure, which is shown unless the user closed the page.
QCoro::Task<std::optional<AuthResponse>> signInAnswer(QCoro::Task<AuthResponse> signIn) {
    // Only a HourvaneError becomes an empty answer here; an exception of another type passes on to
    // the awaiting coroutine.
    try {
        AuthResponse response = co_await std::move(signIn);
        co_return response;
    } catch (const HourvaneError &error) {
        if (error.kind() != HourvaneError::Kind::loginCanceled) {
            AlertService::shared().show(error);
        }
    }
    co_return std::nullopt;
}

} // namespace

AuthSubdomainStore::AuthSubdomainStore(std::shared_ptr<AuthProvider> provider, AuthUserInfo info,
                                       Organization::Workspace workspace, OnSuccess onSuccess, QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_info(std::move(info)), m_workspace(std::move(workspace)),
      m_onSuccess(std::move(onSuccess)), m_tasks(new SignInTasks(this)) {}

// The manager is made before the task starts, so SAML2 is open while the methods are still loading
// and stays open if that fails.
void AuthSubdomainStore::load() {
    m_authManager.emplace(m_provider);
    m_tasks->run([this] { return loadConfigurations(); });
}

QCoro::Task<> AuthSubdomainStore::loadConfigurations() {
    QPointer<AuthSubdomainStore> self(this);
    // This copy keeps the provider alive during the request, even if the store is destroyed
    // meanwhile.
    const auto provider = m_provider;
    QList<LoginConfiguration> loaded;
    try {
        QCoro::Task<QList<LoginConfiguration>> loading = provider->loginConfigurations();
        loaded = co_await std::move(loading);
    } catch (...) {
        // Whatever went wrong, the user gets the same alert. The list keeps its former content and
        // no signal is sent.
        AlertService::shared().show(localized("Invalid host"), localized("Host can't be found"),
                                    AlertService::Action::ok());
        co_return;
    }
    if (self) {
        // Stored before the signal, because listeners read the list through configurations().
        m_configurations = loaded;
        emit configurationsChanged();
    }
}

// Tells the server which workspace's invitation the sign-in answers: a workspace with the id "w1"
// gives "w1" if it carries an invitation, and nothing if it does not.
std::optional<QString> AuthSubdomainStore::invitationWorkspace() const {
    return m_workspace.invitation ? std::optional<QString>(m_workspace.id) : std::nullopt;
}

void AuthSubdomainStore::continueWithOAuth(const LoginConfiguration::OAuth &configuration) {
    QPointer<QWidget> window = QApplication::activeWindow();
    if (!window) {
        return;
    }
    m_tasks->run([this, configuration, window] { return signInWithOAuth(configuration, window); });
}

void AuthSubdomainStore::continueWithSAML(const LoginConfiguration::SAML2 &configuration) {
    // Does nothing until load() has made the manager.
    if (!m_authManager) {
        return;
    }
    // The manager is copied into the task, so another load(), which replaces the member, cannot
    // change a sign-in already under way.
    m_tasks->run([this, configuration, manager = *m_authManager] { return signInWithSAML(configuration, manager); });
}

QCoro::Task<> AuthSubdomainStore::signInWithOAuth(LoginConfiguration::OAuth configuration, QPointer<QWidget> window) {
    QPointer<AuthSubdomainStore> self(this);
    // Made at the first OAuth2 sign-in and used again by later ones; as a child of the store it is
    // deleted with it.
    if (!m_oAuthService) {
        m_oAuthService = new OAuthService(window, nullptr, this);
    }
    QCoro::Task<std::optional<AuthResponse>> answering =
        signInAnswer(companySignIn(m_oAuthService, std::move(configuration), m_provider, invitationWorkspace()));
    const std::optional<AuthResponse> response = co_await std::move(answering);
    // A missing response means the sign-in failed or was cancelled, and signInAnswer() has already
    // dealt with the alert.
    if (!response || !self) {
        co_return;
    }
    // Terms accepted before: the invitation has been answered with them.
    const Organization::Workspace workspace = m_info.hasAcceptedTerms ? m_workspace.withoutInvitation() : m_workspace;
    QCoro::Task<> finishing = finish(*response, workspace);
    co_await std::move(finishing);
}

QCoro::Task<> AuthSubdomainStore::signInWithSAML(LoginConfiguration::SAML2 configuration, AuthManager manager) {
    QPointer<AuthSubdomainStore> self(this);
    QCoro::Task<std::optional<AuthResponse>> answering =
        signInAnswer(manager.samlSignIn(std::move(configuration), invitationWorkspace()));
    const std::optional<AuthResponse> response = co_await std::move(answering);
    if (!response || !self) {
        co_return;
    }
    // The workspace goes on just as it was given, with its invitation if it has one; only the
    // OAuth2 way takes accepted terms into account here.
    QCoro::Task<> finishing = finish(*response, m_workspace);
    co_await std::move(finishing);
}

QCoro::Task<> AuthSubdomainStore::finish(AuthResponse response, Organization::Workspace workspace) {
    QPointer<AuthSubdomainStore> self(this);
    // The pointer looks into response, so response must not be moved while it is in use.
    // sendVerificationCode() takes copies, and the move waits until the callback at the end.
    if (const auto *verification = std::get_if<AuthResponse::SubdomainVerification>(&response.payload())) {
        QCoro::Task<bool> sending = sendVerificationCode(verification->email, response);
        const bool sent = co_await std::move(sending);
        if (!sent || !self) {
            co_return;
        }
    }
    // The callback may lead to the store being destroyed, and m_onSuccess with it. Calling a local
    // copy keeps the function alive until it returns.
    const auto onSuccess = m_onSuccess;
    onSuccess(std::move(response), std::move(workspace));
}

QCoro::Task<bool> AuthSubdomainStore::sendVerificationCode(QString email, AuthResponse response) {
    const auto provider = m_provider;
    try {
        QCoro::Task<signInSteps::CaptchaStep> solving = signInSteps::solveCaptcha(provider->networkSettings());
        const signInSteps::CaptchaStep step = co_await std::move(solving);
        if (step.cancelled) {
            co_return false;
        }
        QCoro::Task<> sending = provider->sendCode(email, step.answer, response);
        co_await std::move(sending);
    } catch (const HourvaneError &error) {
        // Any HourvaneError still ends in true, so the verification goes on: too many requests
        // does so silently, the others after an alert. A closed captcha or an exception of another
        // type gives false, and finish() then stops without calling onSuccess.
        if (!error.isServerError(HourvaneError::Server::tooManyRequests)) {
            AlertService::shared().show(error);
        }
    } catch (...) {
        co_return false;
    }
    co_return true;
}

} // namespace hv
