/*
 * Answers the sign-in settings request and plays the identity provider for the second front end,
 * in three steps that depend on each other. The settings hand out a login address and an
 * authentication request; posting that same request to the login page records a one-time attempt
 * and shows a form holding it; posting the form uses up the attempt and redirects with a refresh
 * token. Both posts check the owner of the connection before they read the form. The set of open
 * attempts is the only state kept here between requests.
 */
#include "CompanySignIn.h"

#include "stand-in/StandInService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <unistd.h>

namespace hv::local {

namespace {

using test::Answer;
using test::RecordedRequest;
using test::StandInService;

// The value of a field of a posted form, decoded.
QString formField(const RecordedRequest &request, const QString &name) {
    // QUrlQuery leaves a plus sign as it is, while a form writes a space that way, so the signs
    // are replaced before the percent decoding: "a+b%2Bc" gives "a b+c". In the other order the
    // encoded plus signs of a base64 value would turn into spaces too. A field that is absent
    // gives an empty text.
    QByteArray body = request.body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromLatin1(body)).queryItemValue(name, QUrl::FullyDecoded);
}

// The title is escaped here but the content goes in as HTML, so callers escape whatever text they
// put into it. Both are filled in by one arg call, which leaves a "%1" inside the content
// untouched.
Answer signInPage(int status, const QString &title, const QString &content) {
    const QString html =
        QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>%1</title><style>"
                       "body{font-family:sans-serif;background:#f2f4f7;color:#1f2933;margin:0}"
                       "main{max-width:380px;margin:64px auto;background:#fff;border-radius:8px;padding:32px;"
                       "box-shadow:0 1px 4px rgba(0,0,0,.15)}"
                       "h1{font-size:20px;margin:0 0 8px}p{line-height:1.5;margin:8px 0}.who{font-weight:bold}"
                       "button{margin-top:16px;width:100%;padding:10px;border:0;border-radius:4px;background:#03a9f4;"
                       "color:#fff;font-size:15px;cursor:pointer}small{color:#616e7c}"
                       "</style></head><body><main><h1>%1</h1>%2</main></body></html>")
            .arg(title.toHtmlEscaped(), content);
    Answer answer;
    answer.status = status;
    answer.body = html.toUtf8();
    return answer.withHeader("Content-Type", "text/html; charset=utf-8").withHeader("Cache-Control", "no-store");
}

Answer refusalPage(const QString &reason) {
    return signInPage(400, QStringLiteral("Sign-in refused"), QStringLiteral("<p>%1</p>").arg(reason.toHtmlEscaped()));
}

Answer othersRefusal() {
    Answer answer = refusalPage(QStringLiteral("Only the user who runs the local service signs in here."));
    answer.status = 403;
    return answer;
}

} // namespace

// The routes hold a pointer to this object, so it has to stay in place for as long as the service
// may call them.
CompanySignIn::CompanySignIn(StandInService &service, PeerOwner peerOwner)
    : m_service(service), m_peerOwner(std::move(peerOwner)) {
    m_service.on(
        "GET", QStringLiteral("/api/v1/system-settings/login-settings"),
        StandInService::Route{.answer = [this](const RecordedRequest &request) { return loginSettings(request); },
                              .authorised = false});
    m_service.on("POST", QString::fromLatin1(loginPath),
                 StandInService::Route{.answer = [this](const RecordedRequest &request) { return loginPage(request); },
                                       .authorised = false});
    m_service.on("POST", QString::fromLatin1(approvePath),
                 StandInService::Route{.answer = [this](const RecordedRequest &request) { return approve(request); },
                                       .authorised = false});
}

// The text depends on nothing but the front end's address, with no time or random part, because
// loginPage builds it anew and compares it with what was posted. A part that changed from call to
// call would make it refuse every sign-in.
QString CompanySignIn::samlRequest() const {
    const QString request =
        QStringLiteral("<samlp:AuthnRequest xmlns:samlp=\"urn:oasis:names:tc:SAML:2.0:protocol\" "
                       "xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" ID=\"_hourvane-local-service\" "
                       "Version=\"2.0\" Destination=\"%1%2\"><saml:Issuer>%3</saml:Issuer></samlp:AuthnRequest>")
            .arg(m_service.otherFrontendURL(), QString::fromLatin1(loginPath), m_service.otherFrontendURL());
    return QString::fromLatin1(request.toUtf8().toBase64());
}

Answer CompanySignIn::loginSettings(const RecordedRequest &request) const {
    // The demo organisation signs in by e-mail code on the first front end; the partner organisation's second
    // front end offers its company sign-in.
    if (request.frontend != m_service.otherFrontendURL()) {
        return Answer::json(m_service.account.loginSettings);
    }
    return Answer::json(QJsonObject{
        {QStringLiteral("loginPreferences"), QJsonArray{QStringLiteral("SAML2")}},
        {QStringLiteral("saml2Settings"),
         QJsonObject{{QStringLiteral("active"), true},
                     {QStringLiteral("loginUrl"), m_service.otherFrontendURL() + QString::fromLatin1(loginPath)},
                     {QStringLiteral("samlRequest"), samlRequest()}}},
    });
}

bool CompanySignIn::isFromServiceUser(const RecordedRequest &request) const {
    // The client's end of the connection goes first and the service's end second; swapped, the
    // lookup would be about the service's own socket. An owner that cannot be told counts as a
    // stranger: with the service run by user 1000, an answer of 1001 and no answer both give
    // false.
    const std::optional<uint> owner =
        m_peerOwner({request.peerAddress, request.peerPort, request.localAddress, request.localPort});
    return owner && *owner == uint(::geteuid());
}

Answer CompanySignIn::loginPage(const RecordedRequest &request) {
    if (!isFromServiceUser(request)) {
        return othersRefusal();
    }
    if (formField(request, QStringLiteral("SAMLRequest")) != samlRequest()) {
        return refusalPage(QStringLiteral("This sign-in request was not made by the service."));
    }
    const auto user = m_service.account.users.constFind(QString::fromLatin1(StandInService::userId));
    if (user == m_service.account.users.cend()) {
        return refusalPage(QStringLiteral("The organisation has no member to sign in."));
    }
    // A fresh attempt for each page shown, so that a form posted from elsewhere signs nobody in.
    const quint64 parts[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    // Two 64-bit numbers make 16 bytes and so 32 hex digits, which need no escaping in the page or
    // in the posted form.
    const QString attempt =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(parts), sizeof parts).toHex());
    // Pages open side by side each have an attempt of their own, and answering one leaves the
    // others open.
    m_attempts.insert(attempt);
    const QString content =
        QStringLiteral("<p>Partner Network signs you in to its workspaces, such as Secure Operations.</p>"
                       "<p>Signed in to the company network as<br><span class=\"who\">%1</span><br><small>%2</small>"
                       "</p><form method=\"post\" action=\"%3\"><input type=\"hidden\" name=\"attempt\" value=\"%4\">"
                       "<button type=\"submit\">Sign in</button></form>"
                       "<p><small>Close this window to cancel.</small></p>")
            .arg(user->name.toHtmlEscaped(), user->email.toHtmlEscaped(), QString::fromLatin1(approvePath), attempt);
    return signInPage(200, QStringLiteral("Partner Network sign-in"), content);
}

Answer CompanySignIn::approve(const RecordedRequest &request) {
    // Checked before the attempt is removed, so a post from another user of the machine does not
    // use up the attempt of the one signing in.
    if (!isFromServiceUser(request)) {
        return othersRefusal();
    }
    // Removing is also the test: it succeeds only for an attempt still in the set, so a second
    // press of the button gets the refusal page. A form without the field gives an empty text,
    // which is never in the set.
    if (!m_attempts.remove(formField(request, QStringLiteral("attempt")))) {
        return refusalPage(QStringLiteral("This sign-in has expired or was answered already. Start it again from the "
                                          "application."));
    }
    const QString token = m_service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30));
    // The token is percent-encoded so that a character such as "&" or "+" in it cannot cut short
    // or alter the query value.
    return Answer::empty(302).withHeader("Location",
                                         QByteArray(applicationAddress) + "?token=" + QUrl::toPercentEncoding(token));
}

} // namespace hv::local
