#include "Scenes/Auth/Screens/AuthTwoFactorView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthControlWrapperView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace hv {

namespace {

using Server = HourvaneError::Server;
using screenParts::alert;

QLabel *loginLogo() {
    QSvgRenderer renderer(QStringLiteral(":/icons/logo-login.svg"));
    const QSize size = renderer.defaultSize();
    constexpr qreal ratio = 2;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    auto *logo = new QLabel();
    logo->setPixmap(pixmap);
    logo->setAlignment(Qt::AlignHCenter);
    return logo;
}

bool isAny(const HourvaneError &error, std::initializer_list<Server> codes) {
    return std::any_of(codes.begin(), codes.end(), [&error](Server code) { return error.isServerError(code); });
}

} // namespace

AuthTwoFactorView::AuthTwoFactorView(std::shared_ptr<AuthProvider> provider, QString email,
                                     std::optional<AuthResponse> authResponse,
                                     std::function<void(AuthResponse)> onSuccess, std::function<void()> onCancel,
                                     QWidget *parent)
    : QWidget(parent), m_provider(std::move(provider)), m_email(std::move(email)),
      m_authResponse(std::move(authResponse)), m_onSuccess(std::move(onSuccess)), m_onCancel(std::move(onCancel)) {
    setFixedWidth(fixedWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 32, 20, 32);
    layout->setSpacing(16);
    layout->addWidget(loginLogo());

    m_emailLine = screenParts::text(localized("Your verification code was sent to") + u' ' + m_email, 13,
                                    screenParts::Tone::secondary);
    layout->addWidget(screenParts::column({screenParts::text(localized("Check your email"), 26), m_emailLine}, 8));

    auto *boxes = new QWidget();
    auto *row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    for (HourvaneBaseTextField *field : m_fieldCoordinator.fields()) {
        auto *box = new AuthControlWrapperView(field, true);
        box->setFixedWidth(36);
        row->addWidget(box);
    }
    row->addStretch(1);
    m_messageLabel = screenParts::text(QString(), 11);
    m_messageLabel->hide();
    layout->addWidget(screenParts::column({boxes, m_messageLabel}, 0));

    m_resend = new AuthButton(localized("Resend code"), AuthButton::Style::plain);
    layout->addWidget(m_resend, 0, Qt::AlignHCenter);
    m_cancel = new AuthButton(localized("Cancel"), AuthButton::Style::bordered);
    layout->addWidget(m_cancel);

    m_tasks = new ScreenTasks(this);
    connect(m_resend, &QPushButton::clicked, this, &AuthTwoFactorView::resendCode);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_onCancel(); });
    controlTheme::follow(this, [this] { setMessage(m_message); });
    onFirstAppear(this, [this] {
        m_fieldCoordinator.onSendCode = [this](const QString &code) { verify(code); };
        QTimer::singleShot(200, m_fieldCoordinator.fields().first(),
                           [field = m_fieldCoordinator.fields().first()] { field->setFocus(Qt::OtherFocusReason); });
    });
}

void AuthTwoFactorView::setMessage(std::optional<Message> message) {
    m_message = std::move(message);
    m_messageLabel->setVisible(m_message.has_value());
    if (!m_message) {
        return;
    }
    m_messageLabel->setText(m_message->text);
    QPalette colors = m_messageLabel->palette();
    colors.setColor(QPalette::WindowText,
                    m_message->tone == Message::Tone::red ? controlTheme::systemRed() : controlTheme::controlAccent());
    m_messageLabel->setPalette(colors);
}

void AuthTwoFactorView::verify(const QString &code) {
    if (m_checking) {
        return;
    }
    m_checking = true;
    m_tasks->run([this, code] { return check(code); });
}

QCoro::Task<> AuthTwoFactorView::check(QString code) {
    QPointer<AuthTwoFactorView> self(this);
    const auto provider = m_provider;
    std::optional<AuthResponse> response;
    std::optional<HourvaneError> failure;
    try {
        QCoro::Task<AuthResponse> validation = provider->validateCode(m_email, code, m_authResponse);
        response = co_await std::move(validation);
    } catch (const HourvaneError &error) {
        failure = error;
    } catch (...) {
        // Only the service's refusals are told; the boxes keep the code.
    }
    if (!self) {
        co_return;
    }
    m_checking = false;
    if (failure) {
        showCheckFailure(*failure);
    } else if (response) {
        // The sign-in may close this sheet from inside.
        const auto onSuccess = m_onSuccess;
        onSuccess(*response);
    }
}

void AuthTwoFactorView::showCheckFailure(const HourvaneError &error) {
    m_fieldCoordinator.clear();
    if (isAny(error, {Server::twoFAIncorrectCode, Server::verificationInvalidCode})) {
        setMessage(Message{localized("That code isn’t valid. Please try again."), Message::Tone::red});
    } else if (isAny(error, {Server::twoFAExpiredCode, Server::verificationExpiredCode})) {
        setMessage(Message{localized("That code has expired."), Message::Tone::red});
    } else if (isAny(error, {Server::verificationAccountLocked, Server::verificationAccountLockedForSignup})) {
        return;
    } else if (error.isServerError(Server::workspaceLockedDueToTransfer)) {
        alert(localized("Workspace locked"), error.message());
    } else {
        alert(localized("Something went wrong"), error.message());
    }
}

void AuthTwoFactorView::resendCode() {
    m_tasks->run([this] { return resend(); });
}

QCoro::Task<> AuthTwoFactorView::resend() {
    QPointer<AuthTwoFactorView> self(this);
    const auto provider = m_provider;
    QCoro::Task<screenParts::CaptchaStep> solving = screenParts::solveCaptcha(provider->networkManager().settings());
    const screenParts::CaptchaStep step = co_await std::move(solving);
    if (step.cancelled || !self) {
        co_return;
    }
    const std::optional<Captcha> captcha = step.answer;
    setMessage(std::nullopt);
    try {
        QCoro::Task<> request = provider->sendCode(m_email, captcha, m_authResponse);
        co_await std::move(request);
    } catch (const HourvaneError &error) {
        alert(localized("Something went wrong"),
              error.isServerError(Server::tooManyRequests)
                  ? localized("Can't find your email? Check your spam or wait for 30 sec in order to resend the email.")
                  : error.message());
        co_return;
    } catch (const std::exception &error) {
        alert(localized("Something went wrong"), QString::fromUtf8(error.what()));
        co_return;
    }
    if (self) {
        setMessage(Message{localized("Code sent"), Message::Tone::accent});
    }
}

} // namespace hv
