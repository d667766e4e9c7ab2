/*
 * Runs the check of a sign-in code and the request for a new one as coroutines on m_tasks, and
 * reports the outcome through signals, alerts and the success callback. verify starts check, which
 * ends either in m_onSuccess or in showCheckFailure; resendCode starts resend, which puts the
 * captcha before the request. Both coroutines guard against the store being destroyed while they
 * wait: each keeps its own reference to the provider and looks at a QPointer before it touches a
 * member again.
 */
#include "Scenes/Auth/Screens/AuthTwoFactorStore.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/SignInSteps.h"
#include "Scenes/Auth/SignInTasks.h"

#include <QPointer>

#include <algorithm>
#include <initializer_list>

namespace hv {

namespace {

using Server = HourvaneError::Server;
using signInSteps::alert;

bool isAny(const HourvaneError &error, std::initializer_list<Server> codes) {
    return std::any_of(codes.begin(), codes.end(), [&error](Server code) { return error.isServerError(code); });
}

} // namespace

AuthTwoFactorStore::AuthTwoFactorStore(std::shared_ptr<AuthProvider> provider, QString email,
                                       std::optional<AuthResponse> authResponse,
                                       std::function<void(AuthResponse)> onSuccess, QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_email(std::move(email)),
      m_authResponse(std::move(authResponse)), m_onSuccess(std::move(onSuccess)), m_tasks(new SignInTasks(this)) {}

void AuthTwoFactorStore::setMessage(std::optional<Message> message) {
    m_message = std::move(message);
    emit messageChanged();
}

void AuthTwoFactorStore::verify(const QString &code) {
    if (m_checking) {
        return;
    }
    // Set before the task starts, so a second call is dropped from this moment; check clears it
    // once the answer is in.
    m_checking = true;
    m_tasks->run([this, code] { return check(code); });
}

QCoro::Task<> AuthTwoFactorStore::check(QString code) {
    QPointer<AuthTwoFactorStore> self(this);
    const auto provider = m_provider;
    std::optional<AuthResponse> response;
    std::optional<HourvaneError> failure;
    try {
        QCoro::Task<AuthResponse> validation = provider->validateCode(m_email, code, m_authResponse);
        response = co_await std::move(validation);
    } catch (const HourvaneError &error) {
        // Copied out of the handler, so that the test of self and the reset of m_checking below
        // serve both outcomes.
        failure = error;
    } catch (...) {
        // Only the service's refusals are told; the code stays as typed.
    }
    if (!self) {
        co_return;
    }
    // Reset before the outcome is told, so whoever reacts to codeRefused or to the success can
    // start another check at once.
    m_checking = false;
    if (failure) {
        showCheckFailure(*failure);
    } else if (response) {
        // The sign-in may end this step from inside.
        const auto onSuccess = m_onSuccess;
        onSuccess(*response);
    }
}

void AuthTwoFactorStore::showCheckFailure(const HourvaneError &error) {
    // Sent for each HourvaneError, before the kind is looked at, so the boxes are emptied even
    // where no message follows.
    emit codeRefused();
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

void AuthTwoFactorStore::resendCode() {
    m_tasks->run([this] { return resend(); });
}

QCoro::Task<> AuthTwoFactorStore::resend() {
    QPointer<AuthTwoFactorStore> self(this);
    const auto provider = m_provider;
    QCoro::Task<signInSteps::CaptchaStep> solving = signInSteps::solveCaptcha(provider->networkSettings());
    const signInSteps::CaptchaStep step = co_await std::move(solving);
    // A cancelled captcha ends here with no request made, and the message on screen stays as it
    // was.
    if (step.cancelled || !self) {
        co_return;
    }
    const std::optional<Captcha> captcha = step.answer;
    // Taken away before the request, so an old refusal or "Code sent" does not stand while the new
    // request runs or after it fails.
    setMessage(std::nullopt);
    try {
        QCoro::Task<> request = provider->sendCode(m_email, captcha, m_authResponse);
        co_await std::move(request);
    } catch (const HourvaneError &error) {
        // The alert uses nothing of the store, so it needs no look at self.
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
