/*
 * Carries one OAuth sign-in from the provider's address to the code in the callback. request()
 * builds the address with a fresh state and nonce, starts the browser session and suspends on
 * m_continuation until the session's outcome handler, a newer attempt or the destructor resumes
 * it. The session filters callbacks through belongsTo(), and the code is read only from the
 * outcome it then reports. m_attempts tells the handler of the current attempt from those of
 * earlier ones, and the waiting sheet lets the user cancel the session.
 */
#include "Scenes/Auth/OAuthService.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/GeneralHelpers.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/QueryItems.h"
#include "Scenes/Auth/Screens/ScreenParts.h"

#include <QMessageBox>
#include <QUrlQuery>

namespace hv {

namespace {

constexpr int randomLength = 36;

} // namespace

OAuthService::OAuthService(QWidget *window, std::unique_ptr<BrowserAuthenticationSession> session, QObject *parent)
    : QObject(parent), m_window(window),
      m_session(session ? std::move(session) : std::make_unique<SystemBrowserAuthenticationSession>()) {}

OAuthService::~OAuthService() {
    closeWaitingSheet();
    m_continuation.resume(std::nullopt);
}

// The path is appended as it stands and begins with a slash, so frontendURL must not end in one.
QString OAuthService::redirectUri(const QString &frontendURL, Provider provider) {
    return frontendURL + QString::fromLatin1(provider == Provider::apple ? redirectUrlForApple : redirectUrl);
}

std::optional<OAuthService::AuthorizationRequest>
OAuthService::authorizationRequest(const LoginConfiguration::OAuth &configuration, const QString &redirectUri) {
    const auto parsed = urlAndQueryParameters(configuration.url.value_or(QStringLiteral("DEFAULT_URL")));
    if (!parsed || !parsed->parameters.contains(QStringLiteral("client_id"))) {
        return std::nullopt;
    }
    QUrl url(parsed->url, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    // Drawn anew for each attempt: the state ties the callback to this request, and the nonce goes
    // back to the caller together with the code.
    const QString state = randomString(randomLength);
    const QString nonce = randomString(randomLength);
    // Each value escaped once, in the one place where query text is escaped; "+" and "/" of base64 stay.
    QList<std::pair<QString, QString>> items{
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("access_type"), QStringLiteral("offline")},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("client_id"), parsed->parameters.value(QStringLiteral("client_id"))},
        {QStringLiteral("nonce"), base64Encoded(nonce)},
        {QStringLiteral("state"), base64Encoded(state)},
        {QStringLiteral("scope"), parsed->parameters.value(QStringLiteral("scope"), QStringLiteral("email"))},
        {QStringLiteral("include_granted_scopes"), QStringLiteral("true")},
    };
    // The host must match exactly; a provider at another host gets neither of these two items.
    if (url.host() == QString::fromLatin1(googleAuthorizationHost)) {
        items.append({QStringLiteral("prompt"), QStringLiteral("select_account")});
    } else if (url.host() == QString::fromLatin1(appleAuthorizationHost)) {
        items.append({QStringLiteral("response_mode"), QStringLiteral("form_post")});
    }
    QStringList query;
    for (const auto &[name, value] : items) {
        // Values keep the listed characters, but "&", "=", "#" and "%" are escaped, so no value
        // can split the query: a base64 value ending in "==" is sent with "%3D%3D", and the scope
        // "openid email" as "openid%20email".
        query.append(QString::fromLatin1(QUrl::toPercentEncoding(name, "+/") + '=' +
                                         QUrl::toPercentEncoding(value, "!$'()*+,;:@/?")));
    }
    // This replaces the whole query of the configured address. Of its parameters only client_id
    // and scope live on, copied into the items above; others are dropped.
    url.setQuery(query.join(u'&'), QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return AuthorizationRequest{.url = url, .state = state, .nonce = nonce};
}

bool OAuthService::belongsTo(const QUrl &callback, const QString &state) {
    const std::optional<QString> named = firstQueryItemValue(callback, QStringLiteral("state"));
    // A callback without the attempt's state could come from any page that knows the scheme (a sign-in into
    // an account of its choosing), so it is refused like a wrong one.
    return named && (*named == base64Encoded(state) || *named == state);
}

std::optional<QString> OAuthService::code(const QUrl &callback) {
    return firstQueryItemValue(callback, QStringLiteral("code"));
}

QCoro::Task<OAuthService::Response> OAuthService::request(LoginConfiguration::OAuth configuration,
                                                          NetworkSettings networkSettings, Provider provider) {
    const QString redirect = redirectUri(networkSettings.frontendURL, provider);
    const std::optional<AuthorizationRequest> authorization = authorizationRequest(configuration, redirect);
    if (!authorization) {
        throw HourvaneError(HourvaneError::Kind::loginCanceled);
    }
    m_continuation.resume(std::nullopt); // an earlier attempt ends here
    // Must follow the resume() above, because wait() replaces the pending state and an attempt
    // still waiting on the old one would never wake. It also comes before start(), so an outcome
    // delivered during that call finds a waiter.
    auto ending = m_continuation.wait();
    const QString state = authorization->state;
    const QString nonce = authorization->nonce;
    QPointer<OAuthService> self(this);
    // Suppose attempt 1 reports after attempt 2 has begun: its handler holds 1 while m_attempts is
    // 2, so it returns. Without the number it would close the sheet of attempt 2 and resume it
    // with the state and nonce of attempt 1.
    const int attempt = ++m_attempts;
    m_session->start(
        {.url = authorization->url,
         .callbackScheme = QString::fromLatin1(callbackURLScheme),
         .prefersEphemeral = configuration.logoutUrl.has_value(),
         .accepts = [state](const QUrl &callback) { return belongsTo(callback, state); }},
        [self, attempt, state, nonce, redirect](const BrowserAuthenticationSession::Outcome &outcome) {
            // An attempt that a later one replaced has already ended.
            if (!self || self->m_attempts != attempt) {
                return;
            }
            self->closeWaitingSheet();
            // An outcome that is no address and an address without a code both become nothing,
            // which request() turns into loginCanceled. A provider's refusal such as
            // "?error=access_denied" ends this way too.
            const QUrl *callback = std::get_if<QUrl>(&outcome);
            const std::optional<QString> found = callback ? code(*callback) : std::nullopt;
            self->m_continuation.resume(
                found ? std::optional(Response{.code = *found, .state = state, .nonce = nonce, .redirectUri = redirect})
                      : std::nullopt);
        });
    // Comes after start(), since the sheet is shown only while the session is running.
    showWaitingSheet();
    // The service may be destroyed during this wait, so only locals are used from here on.
    const std::optional<Response> response = co_await ending;
    if (!response) {
        throw HourvaneError(HourvaneError::Kind::loginCanceled);
    }
    co_return *response;
}

void OAuthService::showWaitingSheet() {
    // The window may have been destroyed, which clears the QPointer, or the session may have ended
    // already; a sheet would then have no parent or nothing to wait for.
    if (!m_window || !m_session->isRunning()) {
        return;
    }
    auto *sheet = new QMessageBox(QMessageBox::Information, localized("Continue in your browser"),
                                  localized("Finish signing in in your browser. You will come back here when it is "
                                            "done."),
                                  QMessageBox::Cancel, m_window);
    sheet->setTextFormat(Qt::PlainText);
    // The sheet deletes itself once closed, and m_sheet, being a QPointer, then becomes null
    // without further care.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The user's refusal goes to the session and does not resume the coroutine here; that is left
    // to the outcome handler given to start().
    connect(sheet, &QMessageBox::rejected, this, [this] { m_session->cancel(); });
    screenParts::returnKeyboardOnClose(sheet);
    m_sheet = sheet;
    // open() returns at once, unlike exec(), so request() can go on to its co_await.
    sheet->open();
}

void OAuthService::closeWaitingSheet() {
    if (QMessageBox *sheet = m_sheet) {
        m_sheet.clear();
        // Closing a message box rejects it, and the rejected handler would cancel the session.
        // Cutting the connection first keeps that for the user's own refusal.
        sheet->disconnect(this);
        sheet->close();
    }
}

} // namespace hv
