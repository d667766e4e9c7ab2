#pragma once

#include "Models/AuthResponse.h"
#include "Scenes/Auth/AuthManager.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Auth/OAuthService.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class NetworkManager;
class SignInTasks;

// The work of the first sign-in screen: the front end it signs in at (the configured one, booted when the
// screen first appears, or the developer's choice), the e-mail code request and the Google, Microsoft and Apple
// sign-ins. Failures are shown as alerts; the screen stays. Main thread only.
class AuthStore : public QObject {
    Q_OBJECT
public:
    using Provider = std::shared_ptr<AuthProvider>;
    enum class ProviderSignIn { google, microsoft, apple };

    // Where the sign-in goes on: a web sign-in's answer, or the code entry of an address a code was sent to.
    struct Shell {
        std::function<void(AuthResponse, Provider)> onSuccess;
        std::function<void(QString email, Provider)> onPasswordless;
    };

    // Without a provider, one for the configured front end, not booted yet.
    AuthStore(Provider provider, std::optional<QString> subtitle, Shell shell, QObject *parent = nullptr);

    const Provider &provider() const { return m_provider; }
    // Whether the provider's front end was booted here, so that a code can be asked for at once.
    bool hasAuthManager() const { return m_authManager.has_value(); }
    // The developer's front end; none on the configured one.
    const std::optional<QString> &subtitle() const { return m_subtitle; }
    const SignInTasks &tasks() const { return *m_tasks; }

    // Each starts a task and returns at once.
    void useServer(const QString &frontendURL);
    void continueWithEmail(const QString &email);
    // Shows its pages over the window that is active now; nothing starts without one.
    void signIn(ProviderSignIn kind);
    // A front end the developer booted; it takes effect at once.
    void applyDeveloperEnvironment(std::shared_ptr<NetworkManager> networkManager);

signals:
    void subtitleChanged();

private:
    void setServer(Provider provider, std::optional<QString> subtitle);
    QCoro::Task<bool> bootConfiguredServer(QString frontendURL, bool reportFailure);
    QCoro::Task<> sendCode(QString email);
    QCoro::Task<> signInWith(ProviderSignIn kind, QPointer<QWidget> window);

    Provider m_provider;
    std::optional<AuthManager> m_authManager;
    std::optional<QString> m_subtitle;
    Shell m_shell;
    QPointer<OAuthService> m_oAuthService;
    SignInTasks *m_tasks;
};

} // namespace hv
