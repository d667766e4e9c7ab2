/*
 * Drives a SAML sign-in through a web window and reduces it to a token result or an error.
 * request() checks the configuration, posts the form to the identity provider and suspends on
 * m_continuation. From then on decide() judges each navigation: a redirect to the application's
 * scheme is read by readRedirect(), and a redirect to the sign-in path ends the flow if it names
 * an error. Outcomes travel as one variant, the first to arrive counts, and request() turns an
 * error into an exception.
 */
#include "Scenes/Auth/SamlService.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/WebSignInFailure.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

namespace hv {

namespace {

const QString authenticatorScheme = QStringLiteral("com-okta-authenticator");

QString permissionMessage() {
    return localized("You don't have permission to perform this action.");
}

// A JSON string, quoted and escaped.
QByteArray jsonString(const QString &text) {
    // A one-element array lets the JSON writer do the quoting, and cutting the first and last byte
    // removes the brackets: ["a\"b"] becomes "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The error code of an "error" item: a decimal 64-bit integer, with an optional sign.
std::optional<qint64> errorCode(const QString &value) {
    // Keeps out forms such as " 12" or "0x1F" before the conversion.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(value).hasMatch()) {
        return std::nullopt;
    }
    // The pattern sets no limit on length: 9223372036854775808 matches but is one above the
    // largest qint64, so ok becomes false and the value counts as no code.
    bool ok = false;
    const qint64 code = value.toLongLong(&ok);
    return ok ? std::optional(code) : std::nullopt;
}

// Whether the error names an answer of the service that ends the sign-in; the sub-domain verification does not.
std::optional<HourvaneError> errorOf(const QMap<QString, QString> &items) {
    const auto found = items.constFind(QStringLiteral("error"));
    if (found == items.cend()) {
        return std::nullopt;
    }
    const std::optional<qint64> code = errorCode(*found);
    // A value that is no number is treated like a missing error. The sub-domain verification code
    // passes too, so that readRedirect() can go on to the token and email that come with it.
    if (!code || *code == qint64(HourvaneError::Server::subdomainVerification)) {
        return std::nullopt;
    }
    const std::optional<HourvaneError::Server> server = enumFromRaw<HourvaneError::Server>(*code);
    // A number outside the known codes still ends the sign-in, with the general permission
    // message.
    if (!server) {
        return HourvaneError::unknown(permissionMessage());
    }
    return HourvaneError::server(*server,
                                 *server == HourvaneError::Server::accountNotRegistered
                                     ? localized("Thank you for attempting to log in. If your email is registered, "
                                                 "we will send a secure login link shortly.")
                                     : permissionMessage());
}

// The text with its escapes decoded once; nothing when an escape is malformed or the bytes are no UTF-8.
std::optional<QString> percentDecoded(const QString &text) {
    // QByteArray::fromPercentEncoding() reports no errors, so bad escapes must be found
    // beforehand: "%41" passes and gives "A", while "%4" and "%zz" are refused.
    static const QRegularExpression malformed(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (malformed.match(text).hasMatch()) {
        return std::nullopt;
    }
    // Stateless, because the text is complete: a sequence cut off at the end, such as "%C3" alone,
    // is an error and not the start of more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArray::fromPercentEncoding(text.toUtf8()));
    // Asked only after the result has become a QString, since decode() does its conversion at that
    // point.
    return utf8.hasError() ? std::nullopt : std::optional(decoded);
}

// An address that cannot be parsed gives an empty map, which readRedirect() reports as
// loginCanceled, like a redirect without any known item.
QMap<QString, QString> itemsOf(const QString &address) {
    const auto parsed = urlAndQueryParameters(address);
    return parsed ? parsed->parameters : QMap<QString, QString>();
}

} // namespace

SamlService::SamlService(LoginConfiguration::SAML2 config, QString subdomainName,
                         std::optional<QString> invitationWorkspaceId, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_subdomainName(std::move(subdomainName)),
      m_invitationWorkspaceId(std::move(invitationWorkspaceId)) {}

SamlService::~SamlService() {
    // The queued coroutine gets this error from the shared state and then throws it without
    // touching the service.
    m_continuation.resume(HourvaneError(HourvaneError::Kind::loginCanceled));
    WebSignInWindow::closeLater(m_window);
}

QCoro::Task<SamlService::Result> SamlService::request() {
    const QUrl loginUrl(m_config.loginUrl.value_or(QString()), QUrl::StrictMode);
    if (!m_config.loginUrl || !loginUrl.isValid() || loginUrl.scheme().isEmpty() || !m_config.samlRequest) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    m_window = WebSignInWindow::make();
    if (!m_window) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    // The service can be destroyed while the website data is being cleared. Nothing waits on
    // m_continuation yet, so the destructor cannot end the request; the check after the co_await
    // does, before any member is used again.
    QPointer<SamlService> self(this);
    if (trimmedOrNil(m_config.logoutUrl)) {
        co_await m_window->clearAllWebsiteData();
        if (!self) {
            throw HourvaneError(HourvaneError::Kind::loginCanceled);
        }
    }
    m_window->navigationPolicy = [this](const WebSignInWindow::Navigation &navigation) { return decide(navigation); };
    connect(m_window.get(), &WebSignInWindow::closedByUser, this, [this] {
        m_continuation.resume(HourvaneError(HourvaneError::Kind::loginCanceled));
        WebSignInWindow::closeLater(m_window);
    });
    connect(m_window.get(), &WebSignInWindow::failed, this, [this](const QString &reason) {
        m_continuation.resume(HourvaneError::unknown(webSignInFailureMessage(reason)));
        WebSignInWindow::closeLater(m_window);
    });
    // A failed page load does not end the sign-in: the window stays open with the error text, and
    // the user may close it. A cancelled load leaves the page as it is.
    connect(m_window.get(), &WebSignInWindow::loadFailed, this, [this](const QString &description, bool cancelled) {
        if (!cancelled && m_window) {
            m_window->setHtml(errorPage(description));
        }
    });
    m_window->show({.title = QStringLiteral("SAML2 Login"), .size = windowSize, .resizable = true});
    const QByteArray relayState =
        makeRelayState(QString::fromLatin1(redirectUrl), m_subdomainName, m_invitationWorkspaceId);
    // Both values need the form encoding: SAMLRequest is base64 text by the standard's POST
    // binding, and the relay state is JSON full of quotes and colons.
    m_window->post(loginUrl, percentEncoded({{QStringLiteral("SAMLRequest"), *m_config.samlRequest},
                                             {QStringLiteral("RelayState"), QString::fromUtf8(relayState)}}));
    auto ending = m_continuation.wait();
    const Outcome outcome = co_await ending;
    // The window's callbacks cannot throw into the coroutine, so they pass errors as values, and
    // only here do these become exceptions.
    if (const auto *error = std::get_if<HourvaneError>(&outcome)) {
        throw *error;
    }
    co_return std::get<Result>(outcome);
}

WebSignInWindow::Policy SamlService::decide(const WebSignInWindow::Navigation &navigation) {
    const QUrl &url = navigation.url;
    const QString ownScheme = QUrl(QString::fromLatin1(redirectUrl)).scheme();
    // Navigations that are not server redirects are settled within this block and never resume the
    // request.
    if (!navigation.isRedirect) {
        if (url.scheme() == authenticatorScheme) {
            // The web view cannot show it: the outside authenticator takes it, once.
            QDesktopServices::openUrl(url);
            return WebSignInWindow::Policy::cancel;
        }
        // A page that moves to the application's address by itself does not end the flow.
        return url.scheme() == ownScheme ? WebSignInWindow::Policy::cancel : WebSignInWindow::Policy::allow;
    }
    if (!url.isValid() || url.isEmpty()) {
        m_continuation.resume(HourvaneError(HourvaneError::Kind::somethingWentWrong));
        return WebSignInWindow::Policy::allow;
    }
    const QString address = url.toString(QUrl::FullyEncoded);
    if (url.scheme() == ownScheme) {
        // The outcome is settled before the window is closed, so a cancellation arriving later
        // finds nothing pending and is ignored.
        m_continuation.resume(readRedirect(address));
        WebSignInWindow::closeLater(m_window);
        return WebSignInWindow::Policy::cancel;
    }
    // Dereferenced without a check because request() installs this policy only after it has made
    // sure that loginUrl is set.
    const QUrl loginUrl(*m_config.loginUrl);
    // The query takes no part in the comparison, since the error that is looked for arrives in it.
    if (url.path() == loginUrl.path()) {
        // A provider that sends the user back to its sign-in page with an error; its tokens count for nothing.
        if (const std::optional<HourvaneError> error = errorOf(itemsOf(address))) {
            m_continuation.resume(*error);
            WebSignInWindow::closeLater(m_window);
            return WebSignInWindow::Policy::cancel;
        }
    }
    return WebSignInWindow::Policy::allow;
}

// The order decides when several items are present: an error comes first, then a verification
// token with its email, then exchangeToken, then token. A redirect with both "token" and
// "exchangeToken" therefore gives an Exchange.
std::variant<SamlService::Result, HourvaneError> SamlService::readRedirect(const QString &address) {
    const QMap<QString, QString> items = itemsOf(address);
    if (const std::optional<HourvaneError> error = errorOf(items)) {
        return *error;
    }
    const auto verification = items.constFind(QStringLiteral("subdomainVerificationToken"));
    const auto email = items.constFind(QStringLiteral("email"));
    if (verification != items.cend() && email != items.cend()) {
        // An email that does not decode is not an error in itself; the search falls through to the
        // other tokens.
        if (const std::optional<QString> decoded = percentDecoded(*email)) {
            return Result(SubdomainVerification{.token = *verification, .email = *decoded});
        }
    }
    if (const auto exchange = items.constFind(QStringLiteral("exchangeToken")); exchange != items.cend()) {
        return Result(Exchange{.token = *exchange});
    }
    if (const auto token = items.constFind(QStringLiteral("token")); token != items.cend()) {
        return Result(Access{.token = *token});
    }
    return HourvaneError(HourvaneError::Kind::loginCanceled);
}

QByteArray SamlService::makeRelayState(const QString &location, const QString &organizationName,
                                       const std::optional<QString> &invitationWorkspace) {
    // The pairs are joined by hand to keep their order, as a QJsonObject would sort its keys.
    QList<QByteArray> pairs{jsonString(QStringLiteral("location")) + ':' + jsonString(location)};
    // The test only decides whether the name is left out; the name itself is sent untrimmed, so "
    // Acme " keeps its spaces, unlike the workspace below.
    if (nilIfBlank(organizationName)) {
        pairs.append(jsonString(QStringLiteral("organizationName")) + ':' + jsonString(organizationName));
    }
    if (const auto workspace = trimmedOrNil(invitationWorkspace)) {
        pairs.append(jsonString(QStringLiteral("invitationWorkspace")) + ':' + jsonString(*workspace));
    }
    pairs.append(jsonString(QStringLiteral("appName")) + ':' + jsonString(QStringLiteral("desktop-mac")));
    pairs.append(jsonString(QStringLiteral("timeZone")) + ':' +
                 jsonString(QString::fromLatin1(QTimeZone::systemTimeZoneId())));
    return '{' + pairs.join(',') + '}';
}

QByteArray SamlService::percentEncoded(const QList<QPair<QString, QString>> &form) {
    QList<QByteArray> pairs;
    for (const auto &[name, value] : form) {
        // In a form body a bare "+" is read as a space, which would damage base64 text, so "a+b="
        // is sent as "a%2Bb%3D". A space becomes "%20".
        pairs.append(QUrl::toPercentEncoding(name, "/?") + '=' + QUrl::toPercentEncoding(value, "/?"));
    }
    return pairs.join('&');
}

// Escaping makes markup in the description show as plain text: "a<b" is written as "a&lt;b".
QString SamlService::errorPage(const QString &description) {
    return QStringLiteral("<p style=\"text-align:center;font:'helvetica neue', sans-serif;color:red\">") +
           description.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace hv
