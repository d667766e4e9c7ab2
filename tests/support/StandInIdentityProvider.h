#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <optional>

class QHttpServerRequest;

namespace hv::test {

class StandInService;

// A company's identity provider, on 127.0.0.1, for the web sign-ins:
// - "/authorize", the OAuth2 authorisation endpoint: redirects to the "redirect_uri" it was given, with its code
//   and the "state" it was given (or `answeredState`);
// - "/saml/login", the SAML2 sign-in address: takes the posted form and redirects to `samlRedirect`;
// - "/captcha/desktop-mac", the captcha page: leads on to "/captcha/solved" with `captchaQuery`.
// Every request is recorded.
class StandInIdentityProvider {
public:
    StandInIdentityProvider();
    ~StandInIdentityProvider();

    QString baseURL() const;

    // The front end's OAuth2 redirect paths on the service (of company and Apple sign-in): send the browser on to the
    // application's scheme with the code and state it received, as the service's front end does.
    static void serveFrontEndRedirect(StandInService &service);

    QString code = QStringLiteral("idp-code-1");
    std::optional<QString> answeredState;
    QList<QUrlQuery> authorizeQueries;

    QString samlRedirect = QStringLiteral("com.norvo.hourvane://oauth?token=saml-token");
    QList<QByteArray> samlForms;

    QString captchaQuery = QStringLiteral("token=captcha-answer");
    // The captcha page leads on by a script, as the real one does, instead of a redirect.
    bool captchaPageRunsScript = false;

private:
    class Server;
    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
};

} // namespace hv::test
