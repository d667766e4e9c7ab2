#pragma once

#include "Platform/AppleIDAuthorization.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

struct AppleAuthorizationUserResponse {
    QString code;
    // None when the credential carries no name; empty when its name has no parts.
    std::optional<QString> fullName;
};

// The system's own Sign in with Apple. Failures are written out and logged, never reported: a screen that waits
// for its closure sees nothing happen and stays usable. Linux has no such sign-in (isAvailable is false): the
// screens use the browser's Sign in with Apple instead.
class AppleAuthHandler : public QObject {
    Q_OBJECT

public:
    using ControllerFactory = std::function<std::unique_ptr<AppleIDAuthorizationController>()>;

    // Without a factory, the system's controller.
    explicit AppleAuthHandler(QWidget *window, ControllerFactory makeController = {}, QObject *parent = nullptr);

    static constexpr bool isAvailable = UnavailableAppleIDAuthorizationController::isAvailable;

    QWidget *window() const { return m_window; }

    // Starts one authorisation asking for the full name and the e-mail; the closure, which replaces any earlier
    // one, is called on success only.
    void signIn(std::function<void(const AppleAuthorizationUserResponse &)> onSuccess);

    // A person's name in the default style: given and family name.
    static QString formatted(const AppleIDAuthorizationController::PersonName &name);

private:
    void complete(const AppleIDAuthorizationController::Credential &credential);
    void fail(const AppleIDAuthorizationController::Failure &failure);

    QPointer<QWidget> m_window;
    ControllerFactory m_makeController;
    std::function<void(const AppleAuthorizationUserResponse &)> m_onSuccess;
};

} // namespace hv
