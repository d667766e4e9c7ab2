#include "ExtensionsAndHelpers/HourvaneError.h"

#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

HourvaneError::HourvaneError(Kind kind) : HourvaneError(kind, std::nullopt, QString()) {}

HourvaneError::HourvaneError(Kind kind, std::optional<Server> server, QString text)
    : m_kind(kind), m_server(server), m_text(std::move(text)) {}

HourvaneError HourvaneError::server(Server code, const QString &message) {
    return {Kind::server, code, message};
}

HourvaneError HourvaneError::unknown(const QString &message) {
    return {Kind::unknown, std::nullopt, message};
}

HourvaneError HourvaneError::noTimeEntryCustomFieldEntered(const QString &name) {
    return {Kind::noTimeEntryCustomFieldEntered, std::nullopt, name};
}

HourvaneError HourvaneError::decoding(const QString &detail) {
    HourvaneError error(Kind::cantCreateObjectFromJSON);
    error.m_detail = detail;
    return error;
}

HourvaneError HourvaneError::withCause(Cause cause) const {
    HourvaneError error = *this;
    error.m_cause = cause;
    return error;
}

HourvaneError HourvaneError::fromServerBody(const QJsonObject &body) {
    const JsonReader reader(body);
    // The most specific code wins; a later key is read only when the earlier ones gave nothing.
    std::optional<qint64> code = reader.optionalInteger(QStringLiteral("rateLimitCode"));
    if (!code) {
        code = reader.optionalInteger(QStringLiteral("status"));
    }
    if (!code) {
        code = reader.integer(QStringLiteral("code"));
    }
    const QString message = reader.string(QStringLiteral("message"));
    if (const auto server = enumFromRaw<Server>(*code)) {
        return HourvaneError::server(*server, message);
    }
    return unknown(message);
}

std::optional<HourvaneError::Server> HourvaneError::serverCode() const {
    return m_server;
}

QString HourvaneError::message() const {
    switch (m_kind) {
    case Kind::server:
    case Kind::unknown:
        return m_text;
    case Kind::noTimeEntryCustomFieldEntered:
        return stringWithFormat(localized("message.specificCustomFieldRequired"), {m_text});
    case Kind::somethingWentWrong:
        return localized("Something went wrong");
    case Kind::badBaseUrl:
        return localized("There is a problem with login configuration.");
    case Kind::cantCreateObjectFromJSON:
        return localized("Can't create object from JSON");
    case Kind::missingDataInResponse:
        return localized("Missing fields in response.");
    case Kind::serverCaptchaInputException:
    case Kind::noEntryProjectEntered:
    case Kind::noEntryTaskEntered:
    case Kind::projectNotFound:
        return QStringLiteral("UnknownError");
    case Kind::noTokenSaved:
        return localized("There was a problem with your session, please log in again");
    case Kind::tokenExpired:
        return localized("Your session has expired, please log in again");
    case Kind::noEntryDescriptionEntered:
        return localized("Please enter description to save this time entry");
    case Kind::noEntryTagEntered:
        return localized("Please include at least one tag to save this time entry");
    case Kind::noRunningTimer:
        return localized("No running timer. Please wait for synchronization.");
    case Kind::noProjectId:
        return localized("Something went wrong.");
    case Kind::someDataAreMissing:
        return localized("There was a problem with data synchronization, please log in again.");
    case Kind::someFieldsAreRequired:
        return localized("Some fields are required, please enter them before saving");
    case Kind::loginCanceled:
        return localized("Login canceled");
    case Kind::noInternetConnection:
        return localized("No internet connection");
    case Kind::cancelled:
        return QString();
    }
    return QString();
}

bool HourvaneError::requiresSignIn() const {
    return isServerError(Server::authenticationFailed) || isServerError(Server::invalidToken) ||
           m_kind == Kind::noTokenSaved || m_kind == Kind::tokenExpired || isServerError(Server::vuroSessionIdRevoked);
}

bool HourvaneError::isServerError(Server code) const {
    return m_kind == Kind::server && m_server == code;
}

HourvaneError HourvaneError::replacingMessages(Server firstCode, const QString &firstMessage, Server secondCode,
                                               const QString &secondMessage) const {
    if (m_kind != Kind::server) {
        return *this;
    }
    if (m_server == firstCode) {
        return server(firstCode, firstMessage);
    }
    if (m_server == secondCode) {
        return server(secondCode, secondMessage);
    }
    return *this;
}

const char *HourvaneError::what() const noexcept {
    if (m_what.isEmpty()) {
        const QString text = m_detail.isEmpty() ? message() : message() + QStringLiteral(" (") + m_detail + ')';
        m_what = text.toUtf8();
    }
    return m_what.constData();
}

HourvaneError::HourvaneError(const HourvaneError &) noexcept = default;
HourvaneError::HourvaneError(HourvaneError &&) noexcept = default;
HourvaneError &HourvaneError::operator=(const HourvaneError &) noexcept = default;
HourvaneError &HourvaneError::operator=(HourvaneError &&) noexcept = default;
HourvaneError::~HourvaneError() = default;

} // namespace hv
