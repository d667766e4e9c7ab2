/*
 * Runs a web service on loopback for tests: two HTTP fronts and a WebSocket feed over one shared
 * model. Both fronts hand their requests to handle(), which records each, asks answer() for a
 * reply and then sends it, delays it or drops the connection. answer() tries the boot document,
 * exact routes, token refresh, pattern routes and account requests in that order. Tokens are
 * signed with a secret held by the instance and checked by isValidToken(), for HTTP routes and the
 * feed alike. stopListening() and listenAgain() imitate an outage of the HTTP fronts while their
 * ports stay reserved.
 */
#include "stand-in/StandInService.h"

#include "stand-in/StandInModel.h"
#include "stand-in/StandInTimeEntryRoutes.h"
#include "stand-in/TestKeys.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace hv::test {

namespace {

// The URL alphabet without padding, as JSON Web Tokens need; isValidToken() compares signatures in
// this same form.
QByteArray base64Url(const QByteArray &bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "UNKNOWN";
    }
}

// answer() handles this path itself only when no exact POST route is registered for it, so a test
// can put its own answer in place of the refresh.
const QString refreshPath = QStringLiteral("/write/v1/auth/token/refresh");

} // namespace

// The first header with the name wins, whatever its case. An absent header gives nullopt, which
// differs from one that is present and empty.
std::optional<QByteArray> RecordedRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// A body that is not JSON, or whose top level is an array, gives an empty object rather than an
// error.
QJsonObject RecordedRequest::jsonBody() const {
    return QJsonDocument::fromJson(body).object();
}

// Takes an array or an object; any other value, such as a string or a number, is written as an
// empty object.
Answer Answer::json(const QJsonValue &value, int status) {
    Answer answer;
    answer.status = status;
    answer.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                  : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    answer.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    return answer;
}

// `httpStatus` goes into the status line, while `status` is a field of the body. Optional fields
// are left out when not given: error(401, 4017, "Invalid token") answers 401 with just "code" and
// "message" in the body.
Answer Answer::error(int httpStatus, std::optional<int> code, const QString &message, std::optional<int> status,
                     std::optional<int> rateLimitCode) {
    QJsonObject body{{QStringLiteral("message"), message}};
    if (code) {
        body.insert(QStringLiteral("code"), *code);
    }
    if (status) {
        body.insert(QStringLiteral("status"), *status);
    }
    if (rateLimitCode) {
        body.insert(QStringLiteral("rateLimitCode"), *rateLimitCode);
    }
    return json(body, httpStatus);
}

Answer Answer::empty(int status) {
    Answer answer;
    answer.status = status;
    return answer;
}

// Appends to a copy, so a header of the same name that is already there stays and both are sent.
Answer Answer::withHeader(const QByteArray &name, const QByteArray &value) const {
    Answer copy = *this;
    copy.headers.append(qMakePair(name, value));
    return copy;
}

// The sending step in handle() looks at this flag before anything else, so status, headers and
// body of such an answer are never written.
Answer Answer::droppedConnection() {
    Answer answer;
    answer.dropsConnection = true;
    return answer;
}

Answer Answer::delayed(int milliseconds) const {
    Answer copy = *this;
    copy.delayMs = milliseconds;
    return copy;
}

// Passes each request on to the service along with the URL of the front it came in by, which is
// how the shared answer() tells the two fronts apart.
class StandInService::HttpServer : public QAbstractHttpServer {
public:
    HttpServer(StandInService *service, bool other) : m_service(service), m_other(other) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override {
        m_service->handle(request, socket, makeResponder(request, socket),
                          m_other ? m_service->otherFrontendURL() : m_service->frontendURL());
        // Claims the request as handled in all cases, so missingHandler() has nothing to do;
        // unknown paths get their 404 from answer().
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    StandInService *m_service;
    bool m_other;
};

StandInService::StandInService(quint16 port, quint16 feedPort, quint16 otherPort)
    : m_http(std::make_unique<HttpServer>(this, false)), m_otherHttp(std::make_unique<HttpServer>(this, true)),
      m_feed(std::make_unique<QWebSocketServer>(QStringLiteral("stand-in"), QWebSocketServer::NonSecureMode)),
      m_model(std::make_unique<StandInModel>()) {
    // Drawn anew for each instance, so a token issued by an earlier one fails the signature check
    // even if it has not expired.
    m_tokenSecret = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // Port 0 lets the system choose; listen() returns the port in use, or 0 on failure, and the
    // URLs are built from that result.
    m_port = m_http->listen(QHostAddress::LocalHost, port);
    m_otherPort = m_otherHttp->listen(QHostAddress::LocalHost, otherPort);
    if (m_port == 0 || m_otherPort == 0 || !m_feed->listen(QHostAddress::LocalHost, feedPort)) {
        qFatal("The stand-in service cannot listen on 127.0.0.1");
    }
    connect(m_feed.get(), &QWebSocketServer::newConnection, this, &StandInService::acceptFeedConnection);
    // Only after all three listeners are up: the boot documents contain their real ports.
    bootDocument = defaultBootDocument();
    otherBootDocument = bootDocumentOf(otherFrontendURL(), otherFrontendHost());
    registerTimeEntryRoutes(*this);
    refreshedTokensExpireAt = QDateTime::currentDateTimeUtc().addSecs(3600);
}

namespace {

// A socket bound to the loopback port and not listening: a connection to it is refused, as by a stopped service, and
// no other socket on the machine takes the port meanwhile, as a busy machine's next outgoing connection could once
// the port is free. The listener bound again later shares it, as both allow the address's reuse.
int holdPort(quint16 port) {
    // Close-on-exec keeps child processes from inheriting the descriptor, which would hold the
    // port even after it is closed here.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket < 0 || ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        qFatal("The stand-in service cannot keep its port while it is stopped");
    }
    return socket;
}

} // namespace

// Stops both HTTP fronts but leaves the feed listening and its connections open. Connections
// already accepted by a front survive this call; handle() aborts them at their next request
// because m_stopped is set.
void StandInService::stopListening() {
    m_stopped = true;
    for (const auto &[server, port] : {std::pair{m_http.get(), m_port}, std::pair{m_otherHttp.get(), m_otherPort}}) {
        for (QTcpServer *listener : server->servers()) {
            listener->close();
        }
        // After the close, since the port cannot be bound while a listener still has it.
        m_heldPorts.append(holdPort(port));
    }
}

// Uses the ports remembered from the constructor, so URLs handed out before the stop work again.
void StandInService::listenAgain() {
    m_stopped = false;
    for (const auto &[server, port] : {std::pair{m_http.get(), m_port}, std::pair{m_otherHttp.get(), m_otherPort}}) {
        for (QTcpServer *listener : server->servers()) {
            // A listener that is still open is passed over, so a call without a stop before it
            // changes nothing.
            if (!listener->isListening() && !listener->listen(QHostAddress::LocalHost, port)) {
                qFatal("The stand-in service cannot listen on its port again");
            }
        }
    }
    // The holding sockets go last, when the listeners have the ports, so there is no moment at
    // which another process could take one. The exchange empties the list, which keeps the
    // destructor from closing the same descriptor numbers again after they may have been reused.
    for (const int socket : std::exchange(m_heldPorts, {})) {
        ::close(socket);
    }
}

// Closes ports still held if the service ends while stopped, and cuts the feed sockets off from
// this object so that their closing runs none of the handlers set in acceptFeedConnection() during
// destruction.
StandInService::~StandInService() {
    for (const int socket : std::as_const(m_heldPorts)) {
        ::close(socket);
    }
    for (const auto &connection : std::as_const(m_feedConnections)) {
        if (connection->socket) {
            connection->socket->disconnect(this);
        }
    }
}

QString StandInService::frontendURL() const {
    return QStringLiteral("http://") + frontendHost();
}

// Host and port without a scheme, as the boot document's "frontendUrl" wants it. The port is the
// remembered one, so the value also holds while the service is stopped.
QString StandInService::frontendHost() const {
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

QString StandInService::websocketURL() const {
    return QStringLiteral("ws://127.0.0.1:") + QString::number(m_feed->serverPort());
}

QString StandInService::otherFrontendURL() const {
    return QStringLiteral("http://") + otherFrontendHost();
}

QString StandInService::otherFrontendHost() const {
    return QStringLiteral("127.0.0.1:") + QString::number(m_otherPort);
}

QJsonObject StandInService::defaultBootDocument() const {
    return bootDocumentOf(frontendURL(), frontendHost());
}

// The two fronts' documents differ only in the front's own URLs; both name the same feed endpoint.
// The endpoints are full URLs with a path prefix, so a route for the API is registered under
// "/api/v1/..." and one for writes under "/write/v1/...".
QJsonObject StandInService::bootDocumentOf(const QString &frontendURL, const QString &frontendHost) const {
    const QJsonObject websockets{{QStringLiteral("clientId"), QStringLiteral("stand-in-client")},
                                 {QStringLiteral("endpoint"), websocketURL()},
                                 {QStringLiteral("version"), QStringLiteral("2.0.0")}};
    return {
        {QStringLiteral("endpoint"), frontendURL + QStringLiteral("/api/v1")},
        {QStringLiteral("writeEndpoint"), frontendURL + QStringLiteral("/write/v1")},
        {QStringLiteral("analyticsUrl"), frontendURL + QStringLiteral("/analytics/v1")},
        {QStringLiteral("screenShotsEndpoint"), frontendURL + QStringLiteral("/screenshots/v1")},
        {QStringLiteral("reportEndpoint"), frontendURL + QStringLiteral("/reports/v1")},
        {QStringLiteral("locationsEndpoint"), frontendURL + QStringLiteral("/locations/v1")},
        {QStringLiteral("frontendUrl"), frontendHost},
        {QStringLiteral("targetDatacenter"), QStringLiteral("global")},
        {QStringLiteral("selfHosted"), false},
        {QStringLiteral("synchronization"), QJsonObject{{QStringLiteral("websockets"), websockets}}},
    };
}

// The path must equal the request's path in its percent-encoded form and without the query, as
// handle() records it; a route registered with a plain space would not be found.
void StandInService::on(const QByteArray &method, const QString &path, Route route) {
    m_routes.insert({method, path}, std::move(route));
}

// The answer is copied into the route, so changing the caller's object afterwards has no effect on
// what is sent.
void StandInService::on(const QByteArray &method, const QString &path, const Answer &answer, bool authorised) {
    on(method, path, Route{[answer](const RecordedRequest &) { return answer; }, authorised});
}

void StandInService::remove(const QByteArray &method, const QString &path) {
    m_routes.remove({method, path});
}

// A "{}" stands for one whole segment between slashes; within a longer segment, as in "item-{}",
// it is compared literally.
void StandInService::onPattern(const QByteArray &method, const QString &pattern, PatternRoute route) {
    m_patternRoutes.append({method, pattern.split(u'/'), std::move(route)});
}

// Tries the patterns in the order they were registered and stops at the first that fits, so a
// specific pattern has to be registered before a general one of the same length. The number of
// segments must be equal: a "{}" never spans a slash.
std::optional<Answer> StandInService::answerByPattern(const RecordedRequest &request) {
    const QStringList segments = request.path.split(u'/');
    for (const auto &[method, pattern, route] : std::as_const(m_patternRoutes)) {
        if (method != request.method || pattern.size() != segments.size()) {
            continue;
        }
        QStringList values;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            if (pattern.at(i) == QStringLiteral("{}")) {
                // Decoded only after the split, so an encoded slash stays inside its value: for
                // the pattern "/tags/{}" the path "/tags/a%2Fb" gives the single value "a/b".
                values.append(QUrl::fromPercentEncoding(segments.at(i).toLatin1()));
            } else {
                matches = pattern.at(i) == segments.at(i);
            }
        }
        if (!matches) {
            continue;
        }
        // Checked after the match, so a path that fits no pattern goes on to the later steps of
        // answer() and does not end in a 401 here.
        if (route.authorised && !isValidAccessToken(request.header("X-Auth-Token").value_or(QByteArray()))) {
            return Answer::error(401, 4017, QStringLiteral("Invalid token"));
        }
        return route.answer(request, values);
    }
    return std::nullopt;
}

QList<RecordedRequest> StandInService::requestsTo(const QString &path) const {
    QList<RecordedRequest> result;
    for (const RecordedRequest &request : m_requests) {
        if (request.path == path) {
            result.append(request);
        }
    }
    return result;
}

// Takes a request from arrival to reply. The answer, with its effect on the model, is worked out
// at once; a delay holds back only the sending.
void StandInService::handle(const QHttpServerRequest &request, QTcpSocket *socket, QHttpServerResponder &&responder,
                            const QString &frontend) {
    // A connection the client kept open from before the stop ends as a stopped process's would.
    if (m_stopped) {
        socket->abort();
        return;
    }
    // Answers go out as soon as they are written, as a service's front does: with Nagle's rule the last part of a
    // longer answer would wait for the client's delayed acknowledgement, some 40 ms on loopback.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    RecordedRequest recorded;
    recorded.frontend = frontend;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.url().query(QUrl::FullyEncoded).toLatin1();
    recorded.headers = request.headers();
    recorded.body = request.body();
    recorded.peerAddress = socket->peerAddress();
    recorded.peerPort = socket->peerPort();
    recorded.localAddress = socket->localAddress();
    recorded.localPort = socket->localPort();
    // Recorded before the fault is chosen and the answer made, so requests whose connection is
    // then dropped still show up in requestsTo().
    m_requests.append(recorded);

    const ConnectionFault fault = connectionFault ? connectionFault(recorded) : ConnectionFault::none;
    // With beforeApplying, answer() is not called and the model stays as it was; with
    // afterApplying it runs and its reply is thrown away. The client sees a dropped connection in
    // both cases and cannot tell whether its write took effect.
    Answer reply = fault == ConnectionFault::beforeApplying ? Answer::droppedConnection() : answer(recorded);
    if (fault == ConnectionFault::afterApplying) {
        reply = Answer::droppedConnection();
    }
    // The responder can be moved but not copied, while the sending lambda is copied into the
    // timer; sharing the responder makes that possible.
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    // The client may be gone by the time a delayed reply is due: the pointer turns null when the
    // socket is deleted, and the state check covers one that is closed but not yet deleted.
    QPointer<QTcpSocket> connection(socket);
    const auto send = [pending, connection, reply] {
        if (!connection || connection->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        if (reply.dropsConnection) {
            connection->abort();
            return;
        }
        pending->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        for (const auto &[name, value] : reply.headers) {
            pending->writeHeader(name, value);
        }
        // Tells the client where the body ends, as the connection stays open for further requests.
        // An empty body is announced as 0.
        pending->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        pending->writeBody(reply.body);
    };
    // Emitted when the request is recorded and applied but before the reply is sent, so a listener
    // sees the new state ahead of the client.
    emit requestReceived();
    if (reply.delayMs > 0) {
        // With this object as context the timer does nothing once the service is destroyed.
        QTimer::singleShot(reply.delayMs, this, send);
    } else {
        send();
    }
}

// An exact route shadows the refresh, pattern and account answers for its method and path. The
// boot document comes before all of them and needs no token, so a test changes it through
// bootDocument or otherBootDocument, not by a route.
Answer StandInService::answer(const RecordedRequest &request) {
    if (request.method == "GET" && request.path == QStringLiteral("/web/boot")) {
        return Answer::json(request.frontend == otherFrontendURL() ? otherBootDocument : bootDocument);
    }
    const auto route = m_routes.constFind({request.method, request.path});
    if (route == m_routes.cend()) {
        if (request.method == "POST" && request.path == refreshPath) {
            return refreshTokens(request);
        }
        if (auto answer = answerByPattern(request)) {
            return *std::move(answer);
        }
        if (auto accountAnswer = answerAccountRequest(*this, request)) {
            return *accountAnswer;
        }
        return Answer::error(404, 404, QStringLiteral("Not found"));
    }
    if (route->authorised && !isValidAccessToken(request.header("X-Auth-Token").value_or(QByteArray()))) {
        return Answer::error(401, 4017, QStringLiteral("Invalid token"));
    }
    return route->answer(request);
}

// Issues a new pair of tokens for a valid refresh token. A refused request leaves the refresh
// count and the last issued tokens untouched, so the count tells how many refreshes succeeded.
Answer StandInService::refreshTokens(const RecordedRequest &request) {
    const QJsonValue refreshToken = request.jsonBody().value(QStringLiteral("refreshToken"));
    if (!refreshToken.isString() || !isValidToken(refreshToken.toString().toLatin1(), QStringLiteral("refresh"))) {
        return Answer::error(401, 1000, QStringLiteral("Authentication failed"));
    }
    ++m_refreshCount;
    // The expiry is a fixed moment, set in the constructor to an hour ahead, and does not move
    // with each refresh. With 1 June 12:00 the access token ends then and the refresh token on 1
    // July 12:00.
    lastIssuedAccessToken = issueToken(QStringLiteral("access"), refreshedTokensExpireAt);
    lastIssuedRefreshToken = issueToken(QStringLiteral("refresh"), refreshedTokensExpireAt.addDays(30));
    // The signed-in user as the service keeps it, when it keeps one.
    const auto user = account.users.constFind(QString::fromLatin1(userId));
    const bool known = user != account.users.cend();
    return Answer::json(QJsonObject{{QStringLiteral("token"), lastIssuedAccessToken},
                                    {QStringLiteral("refreshToken"), lastIssuedRefreshToken},
                                    {QStringLiteral("id"), QString::fromLatin1(userId)},
                                    {QStringLiteral("email"), known ? user->email : QString::fromLatin1(userEmail)},
                                    {QStringLiteral("name"), known ? user->name : QString::fromLatin1(userName)}})
        .delayed(refreshDelayMs);
}

// Builds a JSON Web Token of header, claims and signature joined by dots. The "kind" claim is what
// separates access from refresh tokens, which otherwise look alike.
QString StandInService::issueToken(const QString &kind, const std::optional<QDateTime> &expiresAt) {
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")}, {QStringLiteral("typ"), "JWT"}};
    QJsonObject claims{{QStringLiteral("sub"), QString::fromLatin1(userId)},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("jti"), ++m_tokenSerial}};
    if (expiresAt) {
        // Seconds since the epoch, stored as a number because isValidToken() takes an "exp" that
        // is not a number as no expiry.
        claims.insert(QStringLiteral("exp"), double(expiresAt->toSecsSinceEpoch()));
    }
    // The signature covers the encoded text, not the JSON, so the check can recompute it from the
    // received parts without serialising anything again.
    const QByteArray signingInput = base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.' +
                                    base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signingInput, m_tokenSecret, QCryptographicHash::Sha256);
    return QString::fromLatin1(signingInput + '.' + base64Url(signature));
}

QString StandInService::issueAccessToken(const QDateTime &expiresAt) {
    return issueToken(QStringLiteral("access"), expiresAt);
}

QString StandInService::issueAccessTokenWithoutExpiry() {
    return issueToken(QStringLiteral("access"), std::nullopt);
}

QString StandInService::issueRefreshToken(const QDateTime &expiresAt) {
    return issueToken(QStringLiteral("refresh"), expiresAt);
}

bool StandInService::isValidAccessToken(const QByteArray &token) const {
    return isValidToken(token, QStringLiteral("access"));
}

bool StandInService::isValidRefreshToken(const QByteArray &token) const {
    return isValidToken(token, QStringLiteral("refresh"));
}

// Checks revocation, shape, signature, kind and expiry in that order; the claims are read only
// once the signature has matched.
bool StandInService::isValidToken(const QByteArray &token, const QString &kind) const {
    if (account.revokedTokens.contains(QString::fromLatin1(token))) {
        return false;
    }
    const QList<QByteArray> parts = token.split('.');
    // Must come before the parts are indexed below; an empty token splits into one part and ends
    // here.
    if (parts.size() != 3) {
        return false;
    }
    const QByteArray expected = base64Url(
        QMessageAuthenticationCode::hash(parts[0] + '.' + parts[1], m_tokenSecret, QCryptographicHash::Sha256));
    if (expected != parts[2]) {
        return false;
    }
    const QJsonObject claims =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
    // Keeps a refresh token from opening an authorised route, and an access token from being used
    // for a refresh.
    if (claims.value(QStringLiteral("kind")).toString() != kind) {
        return false;
    }
    const QJsonValue exp = claims.value(QStringLiteral("exp"));
    // A token without an expiry stays valid until it is revoked. Otherwise the expiry second
    // itself is already too late: with "exp" 1000 the token passes at 999 and fails at 1000.
    return !exp.isDouble() || exp.toDouble() > double(QDateTime::currentSecsSinceEpoch());
}

// Besides the signature itself, the signed text has to end with this request's Request-Id, so a
// signature made for a request with another id does not pass. Either header missing means false.
bool StandInService::hasValidSignature(const RecordedRequest &request, const QString &signedText) const {
    const auto signature = request.header("Signature");
    const auto requestId = request.header("Request-Id");
    if (!signature || !requestId || !signedText.endsWith(QString::fromLatin1(*requestId))) {
        return false;
    }
    return verifySignature(m_publicKey, signedText, QString::fromLatin1(*signature));
}

// Sets up each waiting feed connection. The first text message must be a valid access token; later
// ones are kept in `received`, which therefore never holds the token.
void StandInService::acceptFeedConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QWebSocket *socket = m_feed->nextPendingConnection()) {
        socket->setParent(this);
        auto connection = std::make_shared<FeedConnection>();
        connection->socket = socket;
        connection->path = socket->requestUrl().path(QUrl::FullyEncoded);
        m_feedConnections.append(connection);
        // The handlers hold the record weakly, so they do not keep it alive for as long as the
        // socket exists.
        std::weak_ptr<FeedConnection> weak = connection;
        connect(socket, &QWebSocket::textMessageReceived, this, [this, weak](const QString &text) {
            const auto connection = weak.lock();
            if (!connection) {
                return;
            }
            if (!connection->authenticated) {
                if (!isValidAccessToken(text.toLatin1())) {
                    connection->socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                                              QStringLiteral("Invalid token"));
                    return;
                }
                connection->authenticated = true;
            } else {
                connection->received.append(text);
            }
            // Emitted for the accepted token as well as for later messages, but not for a refused
            // token, which returns above.
            emit feedFrameReceived();
        });
        connect(socket, &QWebSocket::disconnected, this, [weak] {
            if (const auto connection = weak.lock(); connection && connection->socket) {
                // Saved before the socket goes, so a test can still read the code afterwards;
                // having one also takes the connection out of openFeedConnections().
                connection->closeCode = int(connection->socket->closeCode());
                connection->socket->deleteLater();
            }
        });
        // Comes before the client has sent its token, so the connection does not yet receive feed
        // messages.
        emit feedConnectionOpened();
    }
}

// A connection counts as open only once its token was accepted and while no close code is set. The
// result is a list of its own, so callers can go through it while new connections arrive.
QList<std::shared_ptr<StandInService::FeedConnection>> StandInService::openFeedConnections() const {
    QList<std::shared_ptr<FeedConnection>> result;
    for (const auto &connection : m_feedConnections) {
        if (connection->socket && connection->authenticated && !connection->closeCode &&
            connection->socket->state() == QAbstractSocket::ConnectedState) {
            result.append(connection);
        }
    }
    return result;
}

// Reaches the connections open at this moment; nothing is kept for clients that connect or
// authenticate later.
void StandInService::sendFeedMessage(const QString &text) {
    for (const auto &connection : openFeedConnections()) {
        connection->socket->sendTextMessage(text);
    }
}

void StandInService::sendFeedMessage(const QJsonObject &message) {
    sendFeedMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// Ends connections without a closing handshake, as a network failure would, including those not
// yet authenticated. The disconnected handler defers the socket's deletion and leaves the list
// alone, so it may run inside this loop.
void StandInService::dropFeedConnections() {
    for (const auto &connection : std::as_const(m_feedConnections)) {
        if (connection->socket) {
            connection->socket->abort();
        }
    }
}

// Closes with a handshake that carries the code and reason to the client, authenticated or not.
// Sockets already closing are passed over, and the feed goes on listening, so clients can connect
// again at once.
void StandInService::closeFeedConnections(int code, const QString &reason) {
    for (const auto &connection : std::as_const(m_feedConnections)) {
        if (connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState) {
            connection->socket->close(QWebSocketProtocol::CloseCode(code), reason);
        }
    }
}

} // namespace hv::test
