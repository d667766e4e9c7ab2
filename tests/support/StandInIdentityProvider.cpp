/*
 * Answers the web sign-ins' requests from an HTTP server on the loopback address: the handler
 * picks its answer by path and notes in the provider's lists the queries and forms it was sent. A
 * test steers the answers through the provider's public fields, which are read anew at each
 * request. The front end's redirects are registered as routes on the other service instead, and
 * pass the browser on to the application's scheme.
 */
#include "support/StandInIdentityProvider.h"

#include "stand-in/StandInService.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

namespace hv::test {

namespace {

void redirect(QHttpServerResponder &responder, const QByteArray &location) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode::Found);
    responder.writeHeader("Location", location);
    responder.writeHeader("Content-Length", "0");
    responder.writeBody(QByteArray());
}

} // namespace

class StandInIdentityProvider::Server final : public QAbstractHttpServer {
public:
    explicit Server(StandInIdentityProvider &provider) : m_provider(provider) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override {
        QHttpServerResponder responder = makeResponder(request, socket);
        const QString path = request.url().path();
        const QUrlQuery query(request.url());
        if (path == QStringLiteral("/authorize")) {
            m_provider.authorizeQueries.append(query);
            QUrl target(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            QUrlQuery answer;
            answer.addQueryItem(QStringLiteral("code"), m_provider.code);
            // QUrlQuery leaves a plus sign as it is and takes a percent sign for the start of an
            // escape, so the state is encoded first: "a+b" goes out as "a%2Bb" and survives a
            // reader that turns plus into a space.
            answer.addQueryItem(QStringLiteral("state"),
                                QString::fromLatin1(QUrl::toPercentEncoding(m_provider.answeredState.value_or(
                                    query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded)))));
            // Replaces any query the redirect_uri carried, so the target ends up with just the
            // code and the state.
            target.setQuery(answer);
            redirect(responder, target.toEncoded());
        } else if (path == QStringLiteral("/saml/login") && request.method() == QHttpServerRequest::Method::Post) {
            m_provider.samlForms.append(request.body());
            redirect(responder, m_provider.samlRedirect.toUtf8());
        } else if (path == QStringLiteral("/captcha/desktop-mac") && !m_provider.captchaPageRunsScript) {
            redirect(responder, "/captcha/solved?" + m_provider.captchaQuery.toUtf8());
        } else {
            // Any other path gets a page with status 200, "/captcha/solved" and a GET of
            // "/saml/login" included, so a chain of redirects can end here.
            responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
            responder.writeHeader("Content-Type", "text/html");
            const QByteArray page = path == QStringLiteral("/captcha/desktop-mac")
                                        ? "<html><body><script>setTimeout(function() { location.href = "
                                          "'/captcha/solved?" +
                                              m_provider.captchaQuery.toUtf8() + "'; }, 50);</script></body></html>"
                                        : QByteArray("<html><body>Stand-in identity provider</body></html>");
            responder.writeHeader("Content-Length", QByteArray::number(page.size()));
            responder.writeBody(page);
        }
        // True tells QAbstractHttpServer that the request was answered; false would hand it to
        // missingHandler, which sends nothing.
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    // The provider owns this server and declares m_server after the fields used here, so they are
    // destroyed after it.
    StandInIdentityProvider &m_provider;
};

StandInIdentityProvider::StandInIdentityProvider() : m_server(std::make_unique<Server>(*this)) {
    // Port 0 lets the system choose a free port, so test processes running side by side do not
    // collide. A result of 0 means that listening failed.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0) {
        qFatal("The stand-in identity provider cannot listen on 127.0.0.1");
    }
}

// Defined here because unique_ptr can delete a Server only where the class is complete.
StandInIdentityProvider::~StandInIdentityProvider() = default;

QString StandInIdentityProvider::baseURL() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

void StandInIdentityProvider::serveFrontEndRedirect(StandInService &service) {
    for (const QString &path :
         {QStringLiteral("/login/ios/oauth2"), QStringLiteral("/api/auth/sso/apple-native/callback")}) {
        service.on("GET", path,
                   StandInService::Route{.answer =
                                             [](const RecordedRequest &request) {
                                                 return Answer::empty(302).withHeader(
                                                     "Location", "com.norvo.hourvane://oauth?" + request.query);
                                             },
                                         .authorised = false});
    }
}

} // namespace hv::test
