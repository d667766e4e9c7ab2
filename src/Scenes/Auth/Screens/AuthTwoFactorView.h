#pragma once

#include "Scenes/Auth/Screens/AuthTwoFactorStore.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView+TextField.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace hv {

class AuthButton;
class ScreenTasks;

// The sheet in which the user types or pastes the six-character code that the service sent to an address. A
// complete code is checked at once; the answer goes to onSuccess. "Resend code" asks for another code, behind
// the captcha when the server wants one. The message line under the boxes says that a code was sent, or why a
// code was refused.
class AuthTwoFactorView : public QWidget {
    Q_OBJECT
public:
    using FieldCoordinator = AuthTwoFactorFieldCoordinator;

    using Message = AuthTwoFactorStore::Message;

    static constexpr int fixedWidth = 320;

    AuthTwoFactorView(std::shared_ptr<AuthProvider> provider, QString email, std::optional<AuthResponse> authResponse,
                      std::function<void(AuthResponse)> onSuccess, std::function<void()> onCancel,
                      QWidget *parent = nullptr);

    // Checks a code, unless a check is still running: the boxes may be completed again while it runs.
    void verify(const QString &code);
    void resendCode();

    AuthTwoFactorStore &store() const { return *m_store; }
    FieldCoordinator &fieldCoordinator() { return m_fieldCoordinator; }
    const std::optional<Message> &message() const { return m_store->message(); }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *emailLine() const { return m_emailLine; }
    AuthButton *resendButton() const { return m_resend; }
    AuthButton *cancelButton() const { return m_cancel; }
    ScreenTasks *tasks() const { return m_tasks; }

private:
    void showMessage();

    FieldCoordinator m_fieldCoordinator;
    AuthTwoFactorStore *m_store;
    std::function<void()> m_onCancel;

    QLabel *m_emailLine;
    QLabel *m_messageLabel;
    AuthButton *m_resend;
    AuthButton *m_cancel;
    ScreenTasks *m_tasks;
};

} // namespace hv
