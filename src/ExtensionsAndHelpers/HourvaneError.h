#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

namespace hv {

// The one error of the system: the service's answers and every local failure.
class HourvaneError : public std::exception {
public:
    enum class Kind {
        server,
        somethingWentWrong,
        badBaseUrl,
        cantCreateObjectFromJSON,
        missingDataInResponse,
        serverCaptchaInputException,
        noTokenSaved,
        tokenExpired,
        noEntryDescriptionEntered,
        noEntryProjectEntered,
        noEntryTagEntered,
        noEntryTaskEntered,
        noRunningTimer,
        noProjectId,
        someDataAreMissing,
        someFieldsAreRequired,
        noTimeEntryCustomFieldEntered,
        loginCanceled,
        noInternetConnection,
        projectNotFound,
        cancelled,
        unknown,
    };

    // The codes the service sends.
    enum class Server {
        badRequest = 400,
        unauthorized = 401,
        paymentRequired = 402,
        forbidden = 403,
        notFound = 404,
        methodNotAllowed = 405,
        notAcceptable = 406,
        requestTimeOut = 408,
        tooManyRequests = 429,
        tooManyRequestsFeedbackForm = 429030,
        unexpectedException = 500,
        badInput = 501,
        authenticationFailed = 1000,
        duplicateAccount = 1001,
        timeEntryLocked = 1003,
        twoFAIncorrectCode = 1010,
        twoFAExpiredCode = 1011,
        twoFAUserNeedsToEnableTwoFA = 1012,
        twoFARequiredForWorkspace = 1013,
        twoFAUserCantDisableTwoFA = 1014,
        accountNotRegistered = 1020,
        accountIncorrectPassword = 1022,
        verificationInvalidCode = 1030,
        verificationExpiredCode = 1031,
        verificationAccountLocked = 1032,
        verificationLinkExpired = 1033,
        verificationCodeAlreadyUsed = 1034,
        verificationAccountLockedForSignup = 1035,
        subdomainVerification = 1036,
        userAlreadyVerified = 1042,
        codeAlreadyExpired = 1043,
        lockedTokenAlreadyExpired = 1050,
        lockedTokenInvalid = 1051,
        lockedTokenInvalidNotRegistered = 1052,
        surveyAlreadyCompleted = 1111,
        hTTPGeneric = 3000,
        hTTPMissingRequestParameter = 3001,
        hTTPRequestNotReadable = 3002,
        timeZoneErrorDueToPendingApprovalRequests = 4007,
        invalidToken = 4017,
        invalidPermissionForToken = 4018,
        accountNotVerified = 4019,
        workspaceLockedDueToTransfer = 4023,
        accountBlocked = 4025,
        manualModeNotEnabled = 4030,
        invitationLinkExpired = 4050,
        vuroSessionIdRevoked = 40110,
    };

    // Where a failure arose, beside its kind: the offline paths need to tell a service that could not be reached
    // and a local store that refused a write from every other failure, whatever the message says.
    enum class Cause { other, transport, storeWrite };

    HourvaneError(Kind kind); // NOLINT(google-explicit-constructor): plain cases read best as values
    static HourvaneError server(Server code, const QString &message);
    static HourvaneError unknown(const QString &message);
    static HourvaneError noTimeEntryCustomFieldEntered(const QString &name);
    // A JSON text or object that does not have the shape a record needs; the detail goes to logs only.
    static HourvaneError decoding(const QString &detail);

    // Reads the service's error body; throws the decoding error when the body is not one.
    static HourvaneError fromServerBody(const QJsonObject &body);

    Kind kind() const { return m_kind; }
    Cause cause() const { return m_cause; }
    HourvaneError withCause(Cause cause) const;
    std::optional<Server> serverCode() const;
    QString message() const;
    // A diagnostic for logs (the decoding path, for example); never shown to the user.
    QString detail() const { return m_detail; }
    bool requiresSignIn() const;
    bool isServerError(Server code) const;
    HourvaneError replacingMessages(Server firstCode, const QString &firstMessage, Server secondCode,
                                    const QString &secondMessage) const;

    const char *what() const noexcept override;
    // Out of line: errors are copied and destroyed in nearly every unit, which would each emit the code again.
    HourvaneError(const HourvaneError &) noexcept;
    HourvaneError(HourvaneError &&) noexcept;
    HourvaneError &operator=(const HourvaneError &) noexcept;
    HourvaneError &operator=(HourvaneError &&) noexcept;
    ~HourvaneError() override;

    friend bool operator==(const HourvaneError &a, const HourvaneError &b) {
        return a.m_kind == b.m_kind && a.m_server == b.m_server && a.m_text == b.m_text;
    }

private:
    HourvaneError(Kind kind, std::optional<Server> server, QString text);

    Kind m_kind;
    std::optional<Server> m_server;
    QString m_text; // the message of server and unknown, the field name of noTimeEntryCustomFieldEntered
    QString m_detail;
    Cause m_cause = Cause::other;
    mutable QByteArray m_what;
};

// The code's side of HourvaneError::isServerError.
inline bool matches(HourvaneError::Server code, const HourvaneError &error) {
    return error.isServerError(code);
}

template <> struct RawValues<HourvaneError::Server> {
    using S = HourvaneError::Server;
    static constexpr std::array cases{
        std::pair{S::badRequest, 400},
        std::pair{S::unauthorized, 401},
        std::pair{S::paymentRequired, 402},
        std::pair{S::forbidden, 403},
        std::pair{S::notFound, 404},
        std::pair{S::methodNotAllowed, 405},
        std::pair{S::notAcceptable, 406},
        std::pair{S::requestTimeOut, 408},
        std::pair{S::tooManyRequests, 429},
        std::pair{S::tooManyRequestsFeedbackForm, 429030},
        std::pair{S::unexpectedException, 500},
        std::pair{S::badInput, 501},
        std::pair{S::authenticationFailed, 1000},
        std::pair{S::duplicateAccount, 1001},
        std::pair{S::timeEntryLocked, 1003},
        std::pair{S::twoFAIncorrectCode, 1010},
        std::pair{S::twoFAExpiredCode, 1011},
        std::pair{S::twoFAUserNeedsToEnableTwoFA, 1012},
        std::pair{S::twoFARequiredForWorkspace, 1013},
        std::pair{S::twoFAUserCantDisableTwoFA, 1014},
        std::pair{S::accountNotRegistered, 1020},
        std::pair{S::accountIncorrectPassword, 1022},
        std::pair{S::verificationInvalidCode, 1030},
        std::pair{S::verificationExpiredCode, 1031},
        std::pair{S::verificationAccountLocked, 1032},
        std::pair{S::verificationLinkExpired, 1033},
        std::pair{S::verificationCodeAlreadyUsed, 1034},
        std::pair{S::verificationAccountLockedForSignup, 1035},
        std::pair{S::subdomainVerification, 1036},
        std::pair{S::userAlreadyVerified, 1042},
        std::pair{S::codeAlreadyExpired, 1043},
        std::pair{S::lockedTokenAlreadyExpired, 1050},
        std::pair{S::lockedTokenInvalid, 1051},
        std::pair{S::lockedTokenInvalidNotRegistered, 1052},
        std::pair{S::surveyAlreadyCompleted, 1111},
        std::pair{S::hTTPGeneric, 3000},
        std::pair{S::hTTPMissingRequestParameter, 3001},
        std::pair{S::hTTPRequestNotReadable, 3002},
        std::pair{S::timeZoneErrorDueToPendingApprovalRequests, 4007},
        std::pair{S::invalidToken, 4017},
        std::pair{S::invalidPermissionForToken, 4018},
        std::pair{S::accountNotVerified, 4019},
        std::pair{S::workspaceLockedDueToTransfer, 4023},
        std::pair{S::accountBlocked, 4025},
        std::pair{S::manualModeNotEnabled, 4030},
        std::pair{S::invitationLinkExpired, 4050},
        std::pair{S::vuroSessionIdRevoked, 40110},
    };
};

} // namespace hv
