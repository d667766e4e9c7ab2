#include "Scenes/Auth/Screens/AuthSubdomainView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/CachedAsyncImage.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int logoSide = 22;

// A company's logo before the title, once it has loaded; the title alone until then and when it cannot load.
void showLogo(AuthButton *button, const std::optional<QString> &logoUrl) {
    const QUrl url(logoUrl.value_or(QString()), QUrl::StrictMode);
    if (!logoUrl || !url.isValid() || url.scheme().isEmpty()) {
        return;
    }
    auto *loader = new CachedAsyncImageLoader(
        std::make_shared<PersistentImageCache>(PersistentImageCache::Config::cacheDirectory()), button);
    QObject::connect(loader, &CachedAsyncImageLoader::imageChanged, button, [button, loader] {
        if (const auto &image = loader->image()) {
            button->setIconSize(QSize(logoSide, logoSide));
            button->setIcon(QPixmap::fromImage(
                image->scaled(QSize(logoSide, logoSide) * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            button->updateGeometry();
        }
    });
    loader->load(url);
}

// The company's OAuth2 page and the service's exchange of its code.
QCoro::Task<AuthResponse> companySignIn(QPointer<OAuthService> service, LoginConfiguration::OAuth configuration,
                                        std::shared_ptr<AuthProvider> provider,
                                        std::optional<QString> invitationWorkspace) {
    if (!service) {
        throw HourvaneError(HourvaneError::Kind::loginCanceled);
    }
    QCoro::Task<OAuthService::Response> page = service->request(
        std::move(configuration), provider->networkManager().settings(), OAuthService::Provider::oAuth);
    const OAuthService::Response answer = co_await std::move(page);
    QCoro::Task<AuthResponse> exchange = provider->exchangeSSOCode(
        answer.state, answer.nonce, answer.redirectUri, answer.code, invitationWorkspace, OAuthLoginType::oAuth2);
    AuthResponse response = co_await std::move(exchange);
    co_return response;
}

} // namespace

AuthSubdomainView::AuthSubdomainView(std::shared_ptr<AuthProvider> provider, QString subdomain, AuthUserInfo info,
                                     Organization::Workspace workspace, OnSuccess onSuccess,
                                     std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_provider(std::move(provider)), m_info(std::move(info)), m_workspace(std::move(workspace)),
      m_onSuccess(std::move(onSuccess)), m_onCancel(std::move(onCancel)) {
    auto *content = new QWidget();
    m_buttons = new QVBoxLayout(content);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(12);
    m_wrapper = screenParts::stepFrame(
        this, subdomain, m_info.email, [this] { m_onCancel(); }, content);
    m_tasks = new ScreenTasks(this);
    onFirstAppear(this, [this] {
        m_authManager.emplace(m_provider);
        m_tasks->run([this] { return loadConfigurations(); });
    });
}

QCoro::Task<> AuthSubdomainView::loadConfigurations() {
    QPointer<AuthSubdomainView> self(this);
    const auto provider = m_provider;
    QList<LoginConfiguration> loaded;
    try {
        QCoro::Task<QList<LoginConfiguration>> loading = provider->loginConfigurations();
        loaded = co_await std::move(loading);
    } catch (...) {
        AlertService::shared().show(localized("Invalid host"), localized("Host can't be found"),
                                    AlertService::Action::ok());
        co_return;
    }
    if (self) {
        m_configurations = loaded;
        showButtons();
    }
}

void AuthSubdomainView::showButtons() {
    for (const LoginConfiguration &configuration : std::as_const(m_configurations)) {
        AuthButton *button = nullptr;
        if (configuration.kind() == LoginConfiguration::Kind::oAuth) {
            button = new AuthButton(localized("Continue with OAuth"), AuthButton::Style::bordered);
            connect(button, &QPushButton::clicked, this,
                    [this, settings = *configuration.oAuthSettings()] { continueWithOAuth(settings); });
        } else if (configuration.kind() == LoginConfiguration::Kind::saml) {
            button = new AuthButton(localized("Continue with SAML"), AuthButton::Style::bordered);
            connect(button, &QPushButton::clicked, this,
                    [this, settings = *configuration.samlSettings()] { continueWithSAML(settings); });
        } else {
            continue;
        }
        showLogo(button, configuration.logoUrl());
        m_buttons->addWidget(button);
        m_buttonList.append(button);
    }
    // The step has no field: the keyboard starts on its first way in, once the ways have come up (on the next
    // turn), unless the user has put it on something else that is shown meanwhile.
    QTimer::singleShot(0, this, [this] {
        QWidget *focused = window()->focusWidget();
        if (!m_buttonList.isEmpty() && isVisible() && (!focused || !focused->isVisible() || isAncestorOf(focused))) {
            m_buttonList.first()->setFocus(Qt::TabFocusReason);
        }
    });
}

std::optional<QString> AuthSubdomainView::invitationWorkspace() const {
    return m_workspace.invitation ? std::optional<QString>(m_workspace.id) : std::nullopt;
}

void AuthSubdomainView::continueWithOAuth(const LoginConfiguration::OAuth &configuration) {
    QPointer<QWidget> window = QApplication::activeWindow();
    if (!window) {
        return;
    }
    m_tasks->run([this, configuration, window] { return signInWithOAuth(configuration, window); });
}

void AuthSubdomainView::continueWithSAML(const LoginConfiguration::SAML2 &configuration) {
    if (!m_authManager) {
        return;
    }
    m_tasks->run([this, configuration, manager = *m_authManager] { return signInWithSAML(configuration, manager); });
}

QCoro::Task<> AuthSubdomainView::signInWithOAuth(LoginConfiguration::OAuth configuration, QPointer<QWidget> window) {
    QPointer<AuthSubdomainView> self(this);
    if (!m_oAuthService) {
        m_oAuthService = new OAuthService(window, nullptr, this);
    }
    QCoro::Task<std::optional<AuthResponse>> answering = screenParts::signInAnswer(
        companySignIn(m_oAuthService, std::move(configuration), m_provider, invitationWorkspace()));
    const std::optional<AuthResponse> response = co_await std::move(answering);
    if (!response || !self) {
        co_return;
    }
    // Terms accepted before: the invitation has been answered with them.
    const Organization::Workspace workspace = m_info.hasAcceptedTerms ? m_workspace.withoutInvitation() : m_workspace;
    QCoro::Task<> finishing = finish(*response, workspace);
    co_await std::move(finishing);
}

QCoro::Task<> AuthSubdomainView::signInWithSAML(LoginConfiguration::SAML2 configuration, AuthManager manager) {
    QPointer<AuthSubdomainView> self(this);
    QCoro::Task<std::optional<AuthResponse>> answering =
        screenParts::signInAnswer(manager.samlSignIn(std::move(configuration), invitationWorkspace()));
    const std::optional<AuthResponse> response = co_await std::move(answering);
    if (!response || !self) {
        co_return;
    }
    QCoro::Task<> finishing = finish(*response, m_workspace);
    co_await std::move(finishing);
}

QCoro::Task<> AuthSubdomainView::finish(AuthResponse response, Organization::Workspace workspace) {
    QPointer<AuthSubdomainView> self(this);
    if (const auto *verification = std::get_if<AuthResponse::SubdomainVerification>(&response.payload())) {
        QCoro::Task<bool> sending = sendVerificationCode(verification->email, response);
        const bool sent = co_await std::move(sending);
        if (!sent || !self) {
            co_return;
        }
    }
    const auto onSuccess = m_onSuccess;
    onSuccess(std::move(response), std::move(workspace));
}

QCoro::Task<bool> AuthSubdomainView::sendVerificationCode(QString email, AuthResponse response) {
    const auto provider = m_provider;
    try {
        QCoro::Task<screenParts::CaptchaStep> solving =
            screenParts::solveCaptcha(provider->networkManager().settings());
        const screenParts::CaptchaStep step = co_await std::move(solving);
        if (step.cancelled) {
            co_return false;
        }
        QCoro::Task<> sending = provider->sendCode(email, step.answer, response);
        co_await std::move(sending);
    } catch (const HourvaneError &error) {
        if (!error.isServerError(HourvaneError::Server::tooManyRequests)) {
            AlertService::shared().show(error);
        }
    } catch (...) {
        co_return false;
    }
    co_return true;
}

} // namespace hv
