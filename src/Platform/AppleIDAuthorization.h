#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace hv {

// The system's own Sign in with Apple: a sheet in which the user shares an Apple ID authorisation. Each
// performRequest() ends with exactly one of the two signals, on the main loop.
class AppleIDAuthorizationController : public QObject {
    Q_OBJECT

public:
    enum class Scope { fullName, email };

    struct PersonName {
        std::optional<QString> namePrefix{};
        std::optional<QString> givenName{};
        std::optional<QString> middleName{};
        std::optional<QString> familyName{};
        std::optional<QString> nameSuffix{};
        std::optional<QString> nickname{};
    };

    struct Credential {
        // False for a credential of another kind than an Apple ID (a saved password, say).
        bool isAppleIDCredential = true;
        std::optional<QByteArray> authorizationCode;
        std::optional<PersonName> fullName;
    };

    struct Failure {
        QString localizedDescription;
        QString description;
        // An error of the authorisation itself, the user's cancellation among them.
        bool isAuthorizationError = false;
    };

    using QObject::QObject;

    virtual void performRequest(const QList<Scope> &scopes) = 0;

signals:
    void completed(const AppleIDAuthorizationController::Credential &credential);
    void failed(const AppleIDAuthorizationController::Failure &failure);
};

// Linux has no Apple ID authorisation: every request fails as an authorisation error, and the sign-in screens
// offer the browser's Sign in with Apple instead.
class UnavailableAppleIDAuthorizationController final : public AppleIDAuthorizationController {
    Q_OBJECT

public:
    using AppleIDAuthorizationController::AppleIDAuthorizationController;

    static constexpr bool isAvailable = false;

    void performRequest(const QList<Scope> &scopes) override;
};

} // namespace hv
