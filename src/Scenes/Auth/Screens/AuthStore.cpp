/*
 * Runs the first sign-in screen's work as coroutines handed to one SignInTasks object: booting a
 * front end, asking for an e-mail code and signing in through a web page. The provider and the
 * auth manager are replaced together in setServer(), and the manager exists only after that has
 * run. A coroutine can outlive the store, so it checks a QPointer to it after waiting and before
 * it touches members again. The provider a sign-in used is passed on to the shell with its result.
 */
#include "Scenes/Auth/Screens/AuthStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/SignInHosts.h"
#include "Scenes/Auth/SignInTasks.h"

#include <QApplication>

namespace hv {

namespace {

// Drops the result, as useServer() has nobody to give it to. The task is a parameter, so it lives
// in this coroutine's frame while it is awaited.
QCoro::Task<> withoutResult(QCoro::Task<bool> task) {
    co_await std::move(task);
}

AuthStore::Provider defaultProvider() {
    return std::make_shared<AuthProvider>(
        std::make_shared<NetworkManager>(SignInHosts::shared().configuredFrontendURL()));
}

// A plain function that passes on the provider's task without waiting for it. The caller has to
// keep the provider alive until that task is done, which signInWith() does with its own shared
// pointer.
QCoro::Task<LoginConfiguration::OAuth> configurationOf(const AuthProvider &provider, AuthStore::ProviderSignIn kind) {
    switch (kind) {
    case AuthStore::ProviderSignIn::google:
        return provider.googleConfiguration();
    case AuthStore::ProviderSignIn::microsoft:
        return provider.microsoftConfiguration();
    case AuthStore::ProviderSignIn::apple:
        break;
    }
    return provider.appleConfiguration();
}

} // namespace

// m_authManager starts empty even when a provider is passed in; only setServer() fills it.
AuthStore::AuthStore(Provider provider, std::optional<QString> subtitle, Shell shell, QObject *parent)
    : QObject(parent), m_provider(provider ? std::move(provider) : defaultProvider()), m_subtitle(std::move(subtitle)),
      m_shell(std::move(shell)), m_tasks(new SignInTasks(this)) {}

// The provider is set first because the manager is built from it. The signal comes last, so a
// listener reading subtitle() gets the new value, and it is left out when the text is the same:
// going from no subtitle to no subtitle changes the server silently.
void AuthStore::setServer(Provider provider, std::optional<QString> subtitle) {
    m_provider = std::move(provider);
    m_authManager.emplace(m_provider);
    if (subtitle == m_subtitle) {
        return;
    }
    m_subtitle = std::move(subtitle);
    emit subtitleChanged();
}

void AuthStore::useServer(const QString &frontendURL) {
    m_tasks->run([this, frontendURL] { return withoutResult(bootConfiguredServer(frontendURL, false)); });
}

// Gives true only once the new server is in place; on a failure the previous provider and manager
// stay as they were. With reportFailure false, as from useServer(), a failed boot shows nothing,
// while sendCode() asks for the alert because the user is waiting for an answer. The URL is taken
// by value, as the caller's string may be gone before the boot ends.
QCoro::Task<bool> AuthStore::bootConfiguredServer(QString frontendURL, bool reportFailure) {
    QPointer<AuthStore> self(this);
    const auto client = std::make_shared<NetworkManager>(frontendURL);
    try {
        QCoro::Task<> booting = client->boot();
        co_await std::move(booting);
    } catch (const HourvaneError &error) {
        if (reportFailure) {
            AlertService::shared().show(error);
        }
        co_return false;
    } catch (...) {
        if (reportFailure) {
            AlertService::shared().show(HourvaneError(HourvaneError::Kind::somethingWentWrong));
        }
        co_return false;
    }
    // The store may have been destroyed during the boot. False also tells a waiting caller to
    // stop.
    if (!self) {
        co_return false;
    }
    setServer(std::make_shared<AuthProvider>(client), std::nullopt);
    co_return true;
}

void AuthStore::applyDeveloperEnvironment(std::shared_ptr<NetworkManager> networkManager) {
    // The URL has to be read before the next line moves the pointer away and leaves networkManager
    // null.
    const QString frontendURL = networkManager->settings().frontendURL;
    setServer(std::make_shared<AuthProvider>(std::move(networkManager)), frontendURL);
}

void AuthStore::continueWithEmail(const QString &email) {
    m_tasks->run([this, email] { return sendCode(email); });
}

QCoro::Task<> AuthStore::sendCode(QString email) {
    QPointer<AuthStore> self(this);
    if (!m_authManager) {
        // Without a booted server no code can be asked for: boot it now, and stay here when that fails.
        QCoro::Task<bool> booting = bootConfiguredServer(SignInHosts::shared().configuredFrontendURL(), true);
        const bool booted = co_await std::move(booting);
        if (!booted || !self) {
            co_return;
        }
    }
    // Copies, because setServer() can replace both members while the request is under way. The
    // code entry then gets the provider that belongs to the manager the code was asked from.
    const AuthManager manager = *m_authManager;
    const Provider provider = m_provider;
    try {
        QCoro::Task<> request = manager.sendCode(email);
        co_await std::move(request);
    } catch (AuthManager::Error) {
        co_return;
    }
    if (self) {
        m_shell.onPasswordless(email, provider);
    }
}

// The active window is taken now, at the click, and not when the pages come up, by which time
// another window may be active. The QPointer turns null if that window is destroyed.
void AuthStore::signIn(ProviderSignIn kind) {
    m_tasks->run(
        [this, kind, window = QPointer<QWidget>(QApplication::activeWindow())] { return signInWith(kind, window); });
}

QCoro::Task<> AuthStore::signInWith(ProviderSignIn kind, QPointer<QWidget> window) {
    if (!window) {
        co_return;
    }
    QPointer<AuthStore> self(this);
    const Provider provider = m_provider;
    try {
        QCoro::Task<LoginConfiguration::OAuth> loading = configurationOf(*provider, kind);
        const LoginConfiguration::OAuth configuration = co_await std::move(loading);
        // Either may have gone while the configuration loaded, and the service needs both: the
        // window to show its page over and the store as its parent.
        if (!self || !window) {
            co_return;
        }
        if (!m_oAuthService) {
            m_oAuthService = new OAuthService(window, nullptr, this);
        }
        const QPointer<OAuthService> service = m_oAuthService;
        const OAuthService::Provider kindOfPage =
            kind == ProviderSignIn::apple ? OAuthService::Provider::apple : OAuthService::Provider::oAuth;
        QCoro::Task<OAuthService::Response> page =
            service->request(configuration, provider->networkSettings(), kindOfPage);
        const OAuthService::Response answer = co_await std::move(page);
        // Both branches below either fill this or throw, so it holds a value where it is
        // dereferenced.
        std::optional<AuthResponse> response;
        if (kind == ProviderSignIn::apple) {
            QCoro::Task<AuthResponse> exchange = provider->appleSignIn(answer.code, false);
            response = co_await std::move(exchange);
        } else {
            const auto loginType = kind == ProviderSignIn::google ? OAuthLoginType::google : OAuthLoginType::microsoft;
            QCoro::Task<AuthResponse> exchange = provider->exchangeSSOCode(
                answer.state, answer.nonce, answer.redirectUri, answer.code, std::nullopt, loginType);
            response = co_await std::move(exchange);
        }
        // A finished sign-in is dropped when the store is gone, since the shell's callbacks went
        // with it. Otherwise the provider read at the start is passed on, even if another server
        // was chosen meanwhile.
        if (self) {
            m_shell.onSuccess(*response, provider);
        }
    } catch (const HourvaneError &error) {
        // Closing the page is the user's own choice and shows no alert. The alerts use no member
        // of the store, so they need no check that it still exists.
        if (error.kind() != HourvaneError::Kind::loginCanceled) {
            AlertService::shared().show(error);
        }
    } catch (...) {
        AlertService::shared().show(HourvaneError(HourvaneError::Kind::somethingWentWrong));
    }
}

} // namespace hv
