#pragma once

#include "Models/AuthResponse.h"
#include "Scenes/Auth/AuthProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class HourvaneError;
class SignInTasks;

// The work of the code entry: the check of a code that was sent to an address, and the request for another,
// behind the captcha when the server wants one. The message under the code says that a code was sent, or why a
// code was refused. Main thread only.
class AuthTwoFactorStore : public QObject {
    Q_OBJECT
public:
    struct Message {
        enum class Tone { accent, red };
        QString text;
        Tone tone = Tone::accent;
        friend bool operator==(const Message &, const Message &) = default;
    };

    AuthTwoFactorStore(std::shared_ptr<AuthProvider> provider, QString email, std::optional<AuthResponse> authResponse,
                       std::function<void(AuthResponse)> onSuccess, QObject *parent = nullptr);

    const QString &email() const { return m_email; }
    const std::optional<Message> &message() const { return m_message; }
    const SignInTasks &tasks() const { return *m_tasks; }

    // Checks a code, unless a check is still running: the code may be completed again while it runs.
    void verify(const QString &code);
    void resendCode();

signals:
    void messageChanged();
    // The service refused the code: the typed one is of no more use.
    void codeRefused();

private:
    QCoro::Task<> check(QString code);
    QCoro::Task<> resend();
    void showCheckFailure(const HourvaneError &error);
    void setMessage(std::optional<Message> message);

    std::shared_ptr<AuthProvider> m_provider;
    QString m_email;
    std::optional<AuthResponse> m_authResponse;
    std::function<void(AuthResponse)> m_onSuccess;
    std::optional<Message> m_message;
    bool m_checking = false;
    SignInTasks *m_tasks;
};

} // namespace hv
