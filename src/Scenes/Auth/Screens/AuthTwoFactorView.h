#pragma once

#include "Models/AuthResponse.h"
#include "Models/Captcha.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView+TextField.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace hv {

class AuthButton;
class HourvaneError;
class ScreenTasks;

// The sheet in which the user types or pastes the six-character code that the service sent to an address. A
// complete code is checked at once; the answer goes to onSuccess. "Resend code" asks for another code, behind
// the captcha when the server wants one. The message line under the boxes says that a code was sent, or why a
// code was refused.
class AuthTwoFactorView : public QWidget {
    Q_OBJECT
public:
    using FieldCoordinator = AuthTwoFactorFieldCoordinator;

    struct Message {
        enum class Tone { accent, red };
        QString text;
        Tone tone = Tone::accent;
        friend bool operator==(const Message &, const Message &) = default;
    };

    static constexpr int fixedWidth = 320;

    AuthTwoFactorView(std::shared_ptr<AuthProvider> provider, QString email, std::optional<AuthResponse> authResponse,
                      std::function<void(AuthResponse)> onSuccess, std::function<void()> onCancel,
                      QWidget *parent = nullptr);

    // Checks a code, unless a check is still running: the boxes may be completed again while it runs.
    void verify(const QString &code);
    void resendCode();

    FieldCoordinator &fieldCoordinator() { return m_fieldCoordinator; }
    const std::optional<Message> &message() const { return m_message; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *emailLine() const { return m_emailLine; }
    AuthButton *resendButton() const { return m_resend; }
    AuthButton *cancelButton() const { return m_cancel; }
    ScreenTasks *tasks() const { return m_tasks; }

private:
    QCoro::Task<> check(QString code);
    QCoro::Task<> resend();
    void showCheckFailure(const HourvaneError &error);
    void setMessage(std::optional<Message> message);

    FieldCoordinator m_fieldCoordinator;
    std::shared_ptr<AuthProvider> m_provider;
    QString m_email;
    std::optional<AuthResponse> m_authResponse;
    std::function<void(AuthResponse)> m_onSuccess;
    std::function<void()> m_onCancel;
    std::optional<Message> m_message;
    bool m_checking = false;

    QLabel *m_emailLine;
    QLabel *m_messageLabel;
    AuthButton *m_resend;
    AuthButton *m_cancel;
    ScreenTasks *m_tasks;
};

} // namespace hv
