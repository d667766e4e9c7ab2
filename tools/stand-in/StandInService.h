#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "stand-in/StandInAccountModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QHttpServerResponder;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace hv::test {

class StandInModel;

// One request as it reached the service.
struct RecordedRequest {
    QByteArray method;
    // The path below the service's address and the query, as the server read them.
    QString path;
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The front end whose server the request reached: frontendURL() or otherFrontendURL().
    QString frontend;
    // The connection's two ends, so that a route can find who holds the client's end.
    QHostAddress peerAddress = {};
    quint16 peerPort = 0;
    QHostAddress localAddress = {};
    quint16 localPort = 0;

    // The value of a header (names compared without regard to case); nothing when it was not sent.
    std::optional<QByteArray> header(const QByteArray &name) const;
    QJsonObject jsonBody() const;
};

// What the service answers to one request.
struct Answer {
    int status = 200;
    QByteArray body = {};
    QList<QPair<QByteArray, QByteArray>> headers = {};
    // How long the service takes before it answers.
    int delayMs = 0;
    // The service closes the connection instead of answering.
    bool dropsConnection = false;

    static Answer json(const QJsonValue &value, int status = 200);
    // The service's error body: whichever of "code", "status" and "rateLimitCode" are given, and "message".
    static Answer error(int httpStatus, std::optional<int> code, const QString &message,
                        std::optional<int> status = std::nullopt, std::optional<int> rateLimitCode = std::nullopt);
    static Answer empty(int status = 204);
    Answer withHeader(const QByteArray &name, const QByteArray &value) const;
    Answer delayed(int milliseconds) const;
    static Answer droppedConnection();
};

// A small in-process model of the time-tracking service, on 127.0.0.1 with ports of the system's choosing:
// - the front end, whose "/web/boot" serves the boot document;
// - the REST API, its reads under "/api/v1", its writes under "/write/v1", analytics under "/analytics/v1" and
//   screenshot uploads under "/screenshots/v1", so a test can tell which base a request went to;
// - sign-in tokens: signed JWTs with an "exp" claim; the token refresh ("POST /write/v1/auth/token/refresh");
//   every authorised route checks "X-Auth-Token" and answers an invalid or expired one with the service's
//   error 4017;
// - the request signatures: "Signature" over a text the route names, verified with the public key the test
//   gives;
// - the change feed, a WebSocket whose first text frame must be a valid access token, after which the service
//   sends its change messages.
// Every request is recorded. Answers are scripted per method and path; the service's own routes answer from its
// data (model()) for the paths of their patterns; any other path answers 404 with the service's error body.
class StandInService : public QObject {
    Q_OBJECT

public:
    struct Route {
        std::function<Answer(const RecordedRequest &)> answer;
        // Authorised routes need a valid access token.
        bool authorised = true;
    };

    // One change-feed connection as the service sees it.
    struct FeedConnection {
        QPointer<QWebSocket> socket;
        // The path of the address the client connected to.
        QString path;
        bool authenticated = false;
        // Text frames after the token frame.
        QStringList received;
        std::optional<int> closeCode;
    };

    // On the ports given (the change feed's and the second front end's too), or ones of the system's choosing.
    explicit StandInService(quint16 port = 0, quint16 feedPort = 0, quint16 otherPort = 0);
    ~StandInService() override;

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString frontendURL() const;
    // The host and port, as the boot document names the front end.
    QString frontendHost() const;
    QString readBaseURL() const { return frontendURL() + QStringLiteral("/api/v1"); }
    QString writeBaseURL() const { return frontendURL() + QStringLiteral("/write/v1"); }
    QString analyticsBaseURL() const { return frontendURL() + QStringLiteral("/analytics/v1"); }
    QString screenshotsBaseURL() const { return frontendURL() + QStringLiteral("/screenshots/v1"); }
    // "ws://127.0.0.1:<port>": the feed accepts any path below it.
    QString websocketURL() const;

    // The boot document as served; tests change it to try other documents. The default names every base above,
    // absolutely, and the feed.
    QJsonObject bootDocument;
    QJsonObject defaultBootDocument() const;

    // A second front end of the same service, as a workspace on another server has it: a port of its own with
    // its own boot document, whose bases lie on that port, in front of the same routes and data. Tokens of
    // either front end are valid at both, so the exchange routes lead from one to the other.
    QString otherFrontendURL() const;
    QString otherFrontendHost() const;
    QJsonObject otherBootDocument;
    QJsonObject bootDocumentOf(const QString &frontendURL, const QString &frontendHost) const;

    // A route of the service's own for every path of a pattern such as "/api/v1/workspaces/{}/timeEntries":
    // each "{}" matches one path segment, which the answer receives percent-decoded. A scripted answer for a
    // full path comes first, so a test can make one call fail.
    struct PatternRoute {
        std::function<Answer(const RecordedRequest &, const QStringList &segments)> answer;
        bool authorised = true;
    };
    void onPattern(const QByteArray &method, const QString &pattern, PatternRoute route);

    // The data the service keeps; its routes read and write it, tests seed and inspect it.
    StandInModel &model() { return *m_model; }
    const StandInModel &model() const { return *m_model; }

    // Scripts the answer for a method and a full path (with its base prefix, without the query).
    void on(const QByteArray &method, const QString &path, Route route);
    void on(const QByteArray &method, const QString &path, const Answer &answer, bool authorised = true);
    // Removes the answer of a route.
    void remove(const QByteArray &method, const QString &path);

    // Network faults: the connection of a request drops instead of its answer, before the service applies the
    // request or after it has applied it.
    enum class ConnectionFault { none, beforeApplying, afterApplying };
    std::function<ConnectionFault(const RecordedRequest &)> connectionFault;

    // The service stopped and started again on its ports, its data kept: while stopped, connections are refused.
    void stopListening();
    void listenAgain();

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // Tokens of the signed-in user "user-1" ("user@example.com", "Stand-in User").
    QString issueAccessToken(const QDateTime &expiresAt);
    QString issueAccessTokenWithoutExpiry();
    QString issueRefreshToken(const QDateTime &expiresAt);
    bool isValidAccessToken(const QByteArray &token) const;
    bool isValidRefreshToken(const QByteArray &token) const;
    // The key the tokens are signed with: a service that keeps its data keeps it too, so that the tokens it
    // issued stay valid across its restarts.
    QByteArray tokenSecret() const { return m_tokenSecret; }
    void setTokenSecret(const QByteArray &secret) { m_tokenSecret = secret; }
    // How many refreshes the service granted.
    int refreshCount() const { return m_refreshCount; }
    // Tokens that the refresh issues: valid for an hour from now unless set otherwise.
    QDateTime refreshedTokensExpireAt;
    // Extra time the refresh takes before it answers.
    int refreshDelayMs = 0;
    // The last tokens the refresh issued.
    QString lastIssuedAccessToken;
    QString lastIssuedRefreshToken;

    // The catalogue and the accounts behind the routes that are not scripted.
    StandInAccountModel account;

    static constexpr const char *userId = "user-1";
    static constexpr const char *userEmail = "user@example.com";
    static constexpr const char *userName = "Stand-in User";

    // The public key (SubjectPublicKeyInfo, DER) that signatures are verified with.
    void setSigningPublicKey(const QByteArray &publicKeyDer) { m_publicKey = publicKeyDer; }
    // Whether the request's "Signature" is a valid signature of the text under the public key; the text ends
    // with the request's "Request-Id".
    bool hasValidSignature(const RecordedRequest &request, const QString &signedText) const;

    // The change feed.
    const QList<std::shared_ptr<FeedConnection>> &feedConnections() const { return m_feedConnections; }
    // The connections still open whose token frame was accepted.
    QList<std::shared_ptr<FeedConnection>> openFeedConnections() const;
    // Sends a change message to every open, authenticated connection.
    void sendFeedMessage(const QString &text);
    void sendFeedMessage(const QJsonObject &message);
    // Drops every connection without a closing handshake, as a failing network does.
    void dropFeedConnections();
    // Closes every connection with a closing handshake.
    void closeFeedConnections(int code, const QString &reason);

signals:
    void requestReceived();
    void feedConnectionOpened();
    void feedFrameReceived();

private:
    class HttpServer;
    friend class HttpServer;

    void handle(const QHttpServerRequest &request, QTcpSocket *socket, QHttpServerResponder &&responder,
                const QString &frontend);
    Answer answer(const RecordedRequest &request);
    Answer refreshTokens(const RecordedRequest &request);
    QString issueToken(const QString &kind, const std::optional<QDateTime> &expiresAt);
    bool isValidToken(const QByteArray &token, const QString &kind) const;
    std::optional<Answer> answerByPattern(const RecordedRequest &request);
    void acceptFeedConnection();

    std::unique_ptr<HttpServer> m_http;
    std::unique_ptr<HttpServer> m_otherHttp;
    quint16 m_otherPort = 0;
    std::unique_ptr<QWebSocketServer> m_feed;
    quint16 m_port = 0;
    bool m_stopped = false;
    // While stopped, sockets bound to the ports and not listening: see stopListening.
    QList<int> m_heldPorts;
    QMap<QPair<QByteArray, QString>, Route> m_routes;
    QList<std::tuple<QByteArray, QStringList, PatternRoute>> m_patternRoutes;
    std::unique_ptr<StandInModel> m_model;
    QList<RecordedRequest> m_requests;
    QList<std::shared_ptr<FeedConnection>> m_feedConnections;
    QByteArray m_tokenSecret;
    QByteArray m_publicKey;
    int m_refreshCount = 0;
    int m_tokenSerial = 0;
};

} // namespace hv::test
