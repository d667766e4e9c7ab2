#include "Scenes/Auth/Screens/AuthView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/DevConfigView.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/Auth/SignInHosts.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/ThirdPartyButtonStyle.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {

QPushButton *providerButton(const QString &title, const QString &icon) {
    auto *button = new QPushButton(title);
    button->setIcon(QIcon(icon));
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ThirdPartyButtonStyle::apply(button);
    return button;
}

// A hairline in the quaternary label colour, its width free.
class DividerLine final : public QWidget {
public:
    DividerLine() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        controlTheme::follow(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), controlTheme::separator()); }
};

QWidget *orDivider() {
    auto *divider = new QWidget();
    auto *row = new QHBoxLayout(divider);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(8);
    row->addWidget(new DividerLine(), 1, Qt::AlignVCenter);
    row->addWidget(screenParts::text(localized("OR"), 13, screenParts::Tone::secondary), 0, Qt::AlignVCenter);
    row->addWidget(new DividerLine(), 1, Qt::AlignVCenter);
    return divider;
}

QCoro::Task<> withoutResult(QCoro::Task<bool> task) {
    co_await std::move(task);
}

AuthView::Provider defaultProvider() {
    return std::make_shared<AuthProvider>(
        std::make_shared<NetworkManager>(SignInHosts::shared().configuredFrontendURL()));
}

} // namespace

AuthView::AuthView(QString email, Provider provider, std::optional<QString> subtitle, OnSuccess onSuccess,
                   OnPasswordless onPasswordless, QWidget *parent)
    : QWidget(parent), m_provider(provider ? std::move(provider) : defaultProvider()), m_subtitle(std::move(subtitle)),
      m_onSuccess(std::move(onSuccess)), m_onPasswordless(std::move(onPasswordless)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = makeContent();
    m_email->setText(email);
    rebuildFrame();
    m_tasks = new ScreenTasks(this);
    onFirstAppear(this, [this] { useServer(SignInHosts::shared().configuredFrontendURL()); });
    emailChanged();
}

AuthView::~AuthView() {
    delete m_devConfigSheet;
}

QWidget *AuthView::makeContent() {
    m_google = providerButton(localized("Continue with Google"), QStringLiteral(":/icons/logo-google.svg"));
    m_microsoft = providerButton(localized("Continue with Microsoft"), QStringLiteral(":/icons/logo-microsoft.svg"));
    m_apple = providerButton(localized("Continue with Apple"), QStringLiteral(":/icons/apple.logo.svg"));
    m_email = new AuthTextField(localized("Enter your email"));
    m_continue = new AuthButton(localized("Continue with email"), AuthButton::Style::prominent);
    auto *methods = screenParts::column({m_google, m_microsoft, m_apple, orDivider(), m_email, m_continue}, 12);

    auto *footer = new QWidget();
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(0);
    m_footerQuestion = screenParts::text(QString(), 13, screenParts::Tone::secondary);
    m_footerQuestion->setWordWrap(false);
    m_footerLink = new AuthButton(QString(), AuthButton::Style::plain);
    footerRow->addStretch(1);
    footerRow->addWidget(m_footerQuestion);
    footerRow->addWidget(screenParts::text(localized(" "), 13, screenParts::Tone::secondary));
    footerRow->addWidget(m_footerLink);
    footerRow->addStretch(1);

    auto *content = screenParts::column({methods, footer}, 24);
    connect(m_google, &QPushButton::clicked, this, &AuthView::signInWithGoogle);
    connect(m_microsoft, &QPushButton::clicked, this, &AuthView::signInWithMicrosoft);
    connect(m_apple, &QPushButton::clicked, this, &AuthView::signInWithApple);
    connect(m_email, &AuthTextField::textChanged, this, &AuthView::emailChanged);
    connect(m_email->field(), &QLineEdit::returnPressed, this, [this] {
        if (isValidEmail(m_email->text())) {
            continueWithEmail();
        }
    });
    connect(m_continue, &QPushButton::clicked, this, &AuthView::continueWithEmail);
    connect(m_footerLink, &QPushButton::clicked, this, [this] {
        m_isSignup = !m_isSignup;
        updateMode();
    });
    return content;
}

// The frame's subtitle and cancel link are fixed when it is made, so a change of server makes it anew around
// the same content.
void AuthView::rebuildFrame() {
    AuthScreenWrapperView *old = m_wrapper;
    if (old) {
        m_content->setParent(nullptr);
    }
    AuthScreenWrapperView::Options options{.subtitle = m_subtitle,
                                           .cancelTitle = localized("Back to cloud version?"),
                                           .onCancel = {},
                                           .onLogoHiddenMenu = [this] { toggleDevConfigView(); }};
    if (m_subtitle) {
        options.onCancel = [this] { useServer(SignInHosts::shared().configuredFrontendURL()); };
    }
    m_wrapper = new AuthScreenWrapperView(QString(), std::move(options), m_content, this);
    layout()->addWidget(m_wrapper);
    m_content->show();
    delete old;
    updateMode();
    if (m_tasks) {
        m_tasks->cover()->raise();
    }
}

void AuthView::updateMode() {
    m_wrapper->titleLabel()->setText(localized(m_isSignup ? "Get started with Hourvane" : "Log in"));
    m_footerQuestion->setText(localized(m_isSignup ? "Already have an account?" : "Don't have an account?"));
    m_footerLink->setText(localized(m_isSignup ? "Log in" : "Sign up"));
    m_footerLink->updateGeometry();
}

std::optional<QString> AuthView::emailError(const QString &email) {
    if (email.isEmpty() || isValidEmail(email)) {
        return std::nullopt;
    }
    return localized("Email format is not correct.");
}

void AuthView::emailChanged() {
    const QString email = m_email->text();
    m_email->setError(emailError(email));
    m_continue->setEnabled(isValidEmail(email));
}

void AuthView::setServer(Provider provider, std::optional<QString> subtitle) {
    m_provider = std::move(provider);
    m_authManager.emplace(m_provider);
    const bool frameChanges = subtitle != m_subtitle;
    m_subtitle = std::move(subtitle);
    if (frameChanges) {
        rebuildFrame();
    }
}

void AuthView::useServer(const QString &frontendURL) {
    m_tasks->run([this, frontendURL] { return withoutResult(bootConfiguredServer(frontendURL, false)); });
}

QCoro::Task<bool> AuthView::bootConfiguredServer(QString frontendURL, bool reportFailure) {
    QPointer<AuthView> self(this);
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
    if (!self) {
        co_return false;
    }
    setServer(std::make_shared<AuthProvider>(client), std::nullopt);
    co_return true;
}

void AuthView::applyDeveloperEnvironment(std::shared_ptr<NetworkManager> networkManager) {
    if (m_devConfigSheet) {
        m_devConfigSheet->close();
    }
    const QString frontendURL = networkManager->settings().frontendURL;
    setServer(std::make_shared<AuthProvider>(std::move(networkManager)), frontendURL);
}

void AuthView::continueWithEmail() {
    m_tasks->run([this, email = m_email->text()] { return sendCode(email); });
}

QCoro::Task<> AuthView::sendCode(QString email) {
    QPointer<AuthView> self(this);
    if (!m_authManager) {
        // Without a booted server no code can be asked for: boot it now, and stay here when that fails.
        QCoro::Task<bool> booting = bootConfiguredServer(SignInHosts::shared().configuredFrontendURL(), true);
        const bool booted = co_await std::move(booting);
        if (!booted || !self) {
            co_return;
        }
    }
    const AuthManager manager = *m_authManager;
    const Provider provider = m_provider;
    try {
        QCoro::Task<> request = manager.sendCode(email);
        co_await std::move(request);
    } catch (AuthManager::Error) {
        co_return;
    }
    if (self) {
        m_onPasswordless(email, provider);
    }
}

void AuthView::signInWithGoogle() {
    startSignIn(ProviderSignIn::google);
}

void AuthView::signInWithMicrosoft() {
    startSignIn(ProviderSignIn::microsoft);
}

void AuthView::signInWithApple() {
    startSignIn(ProviderSignIn::apple);
}

void AuthView::startSignIn(ProviderSignIn kind) {
    m_tasks->run(
        [this, kind, window = QPointer<QWidget>(QApplication::activeWindow())] { return signIn(kind, window); });
}

QCoro::Task<> AuthView::signIn(ProviderSignIn kind, QPointer<QWidget> window) {
    if (!window) {
        co_return;
    }
    QPointer<AuthView> self(this);
    const Provider provider = m_provider;
    try {
        LoginConfiguration::OAuth configuration;
        if (kind == ProviderSignIn::google) {
            QCoro::Task<LoginConfiguration::OAuth> loading = provider->googleConfiguration();
            configuration = co_await std::move(loading);
        } else if (kind == ProviderSignIn::microsoft) {
            QCoro::Task<LoginConfiguration::OAuth> loading = provider->microsoftConfiguration();
            configuration = co_await std::move(loading);
        } else {
            QCoro::Task<LoginConfiguration::OAuth> loading = provider->appleConfiguration();
            configuration = co_await std::move(loading);
        }
        if (!self || !window) {
            co_return;
        }
        if (!m_oAuthService) {
            m_oAuthService = new OAuthService(window, nullptr, this);
        }
        const QPointer<OAuthService> service = m_oAuthService;
        const NetworkSettings settings = provider->networkManager().settings();
        const OAuthService::Provider kindOfPage =
            kind == ProviderSignIn::apple ? OAuthService::Provider::apple : OAuthService::Provider::oAuth;
        QCoro::Task<OAuthService::Response> page = service->request(configuration, settings, kindOfPage);
        const OAuthService::Response answer = co_await std::move(page);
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
        if (self) {
            m_onSuccess(*response, provider);
        }
    } catch (const HourvaneError &error) {
        if (error.kind() != HourvaneError::Kind::loginCanceled) {
            AlertService::shared().show(error);
        }
    } catch (...) {
        AlertService::shared().show(HourvaneError(HourvaneError::Kind::somethingWentWrong));
    }
}

void AuthView::toggleDevConfigView() {
    if (m_devConfigSheet) {
        m_devConfigSheet->close();
        return;
    }
    auto *sheet = new QDialog(window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new DevConfigView(
        [self = QPointer<AuthView>(this)](std::shared_ptr<NetworkManager> client) {
            if (self) {
                self->applyDeveloperEnvironment(std::move(client));
            }
        },
        [sheet] { sheet->close(); }, sheet));
    controlTheme::follow(sheet);
    screenParts::returnKeyboardOnClose(sheet);
    m_devConfigSheet = sheet;
    sheet->show();
}

DevConfigView *AuthView::devConfigView() const {
    return m_devConfigSheet ? m_devConfigSheet->findChild<DevConfigView *>() : nullptr;
}

} // namespace hv
