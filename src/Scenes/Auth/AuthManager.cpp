/*
 * Wraps two multi-step sign-in exchanges so that a screen can await each as a single call. The
 * code request first obtains a captcha answer if the front end demands one, then sends the request
 * and sorts failures into alerts and cancellation. The SAML2 sign-in turns the three possible
 * outcomes of the web sign-in into one AuthResponse.
 */
#include "Scenes/Auth/AuthManager.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/CaptchaService.h"
#include "Scenes/Auth/SamlService.h"

namespace hv {

AuthManager::AuthManager(std::shared_ptr<AuthProvider> loginManager)
    : AuthManager(std::move(loginManager), AlertService::shared()) {}

// The alert service is kept as a plain pointer, so it must outlive this object and any sendCode()
// still running.
AuthManager::AuthManager(std::shared_ptr<AuthProvider> loginManager, AlertService &alertService)
    : m_loginManager(std::move(loginManager)), m_alertService(&alertService) {}

QCoro::Task<> AuthManager::sendCode(QString email) const {
    // Everything needed later is copied into the coroutine's frame before the first wait, so the
    // rest runs without reading this object's members.
    const auto provider = m_loginManager;
    AlertService *const alerts = m_alertService;
    const NetworkSettings settings = provider->networkSettings();
    std::optional<Captcha> captcha;
    if (settings.captcha && settings.captcha->enabled) {
        CaptchaService service(*settings.captcha, settings.frontendURL);
        captcha = co_await service.request();
        if (!captcha) {
            // Leaves before the provider is called, so no code is requested without the required
            // answer.
            throw Error::cancel;
        }
    }
    try {
        co_await provider->sendCode(email, captcha, std::nullopt);
    } catch (const HourvaneError &error) {
        // No code comes after too many attempts: the user is told so, and the screen stays where it is.
        if (error.isServerError(HourvaneError::Server::tooManyRequests)) {
            alerts->show(error, std::nullopt, localized("Too many attempts."));
            // A sibling handler does not catch what this one throws, so the catch-all below is not
            // entered.
            throw Error::cancel;
        }
        alerts->show(error);
    } catch (...) {
        throw Error::cancel;
    }
}

QCoro::Task<AuthResponse> AuthManager::samlSignIn(LoginConfiguration::SAML2 configuration,
                                                  std::optional<QString> invitationWorkspaceId) const {
    const auto provider = m_loginManager;
    const QString subdomainName = provider->networkSettings().subdomainName;
    try {
        SamlService service(std::move(configuration), subdomainName, std::move(invitationWorkspaceId));
        const SamlService::Result result = co_await service.request();
        if (const auto *access = std::get_if<SamlService::Access>(&result)) {
            // The token from the web sign-in is not returned directly: it is traded for a new
            // access first, and a failure of that call passes through the same handlers.
            const AuthResponse::Access refreshed = co_await provider->refreshToken(access->token);
            co_return AuthResponse(refreshed);
        }
        if (const auto *exchange = std::get_if<SamlService::Exchange>(&result)) {
            co_return AuthResponse(AuthResponse::Exchange{.token = exchange->token, .defaultUsername = QString()});
        }
        // The two checks above have ruled out the other outcomes; std::get would throw if the
        // result held a different alternative.
        const auto &verification = std::get<SamlService::SubdomainVerification>(result);
        co_return AuthResponse(
            AuthResponse::SubdomainVerification{.token = verification.token, .email = verification.email});
    } catch (const HourvaneError &) {
        // Comes before the general handler so that the error keeps its kind instead of becoming
        // unknown.
        throw;
    } catch (const std::exception &error) {
        throw HourvaneError::unknown(QString::fromUtf8(error.what()));
    }
}

} // namespace hv
