#include "Networking/NetworkManager.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "ExtensionsAndHelpers/Extensions/CharacterSet.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/JWT.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/ServerConfigurationManager.h"
#include "Networking/WebSocketConnectionPath.h"

#include <QCoreApplication>
#include <QCoroAbstractSocket>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <cstring>
#include <memory>

namespace hv {

namespace {

// One exchange as the developer console lists it; the logger masks its credentials as it records it.
Logger::NetworkItem networkItem(const QNetworkRequest &request, const QByteArray &method,
                                const std::optional<QByteArray> &body, const QNetworkReply &reply,
                                const QByteArray &data) {
    Logger::NetworkItem item;
    item.id = QUuid::createUuid();
    item.timestamp = Clock::now();
    item.url = QString::fromUtf8(request.url().toEncoded());
    item.httpMethod = QString::fromLatin1(method);
    item.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toLongLong();
    for (const QByteArray &name : request.rawHeaderList()) {
        item.requestHeaders.insert(QString::fromLatin1(name), QString::fromUtf8(request.rawHeader(name)));
    }
    for (const auto &[name, value] : reply.rawHeaderPairs()) {
        item.responseHeaders.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    }
    item.requestData = body;
    item.responseData = data;
    return item;
}

// A request body that can be read only once. Qt sends a request again by itself when its connection closes
// before the answer; a creation that the service applied just before the connection broke would then be applied
// twice. With a body Qt cannot rewind, it reports the broken connection instead, and the caller's own recovery
// (the replay's local-id marker, its search by name) finds what the service already holds.
class SingleReadBody final : public QIODevice {
public:
    explicit SingleReadBody(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *to, qint64 maximum) override {
        const qint64 count = std::min(maximum, qint64(m_data.size()) - m_read);
        if (count <= 0) {
            return -1;
        }
        std::memcpy(to, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

bool isIdempotent(const QByteArray &method) {
    return method != "POST" && method != "PATCH";
}

QNetworkReply *send(QNetworkAccessManager &session, QNetworkRequest request, const QByteArray &method,
                    const std::optional<QByteArray> &body) {
    if (!body || body->isEmpty() || isIdempotent(method)) {
        return session.sendCustomRequest(request, method, body.value_or(QByteArray()));
    }
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    auto *device = new SingleReadBody(*body);
    QNetworkReply *reply = session.sendCustomRequest(request, method, device);
    device->setParent(reply);
    return reply;
}

// A transfer that did not bring an HTTP answer.
struct TransferFailure {
    QNetworkReply::NetworkError code;
    QString description;
    // The reachability monitor said the machine was offline when the transfer failed.
    bool offline = false;
};

constexpr qint64 diskCacheSize = 262'144'000;

const QByteArray captchaHeader = QByteArrayLiteral("X-Auth-Checksum");

// Errors of the connection itself, as opposed to an HTTP answer with a failure status (which Qt reports as
// content, protocol or server errors). A body Qt may not send again (SingleReadBody) after the connection closed
// before the answer is a lost connection too.
bool isTransferError(QNetworkReply::NetworkError code) {
    return (code > QNetworkReply::NoError && code < QNetworkReply::ContentAccessDenied) ||
           code == QNetworkReply::ContentReSendError;
}

// Qt reports an unreachable network or host only in the socket's text, under UnknownNetworkError; these are
// the texts of its socket layer, in the language Qt's own translations give them.
bool isUnreachable(const QString &description) {
    return description == QCoreApplication::translate("QNativeSocketEngine", "Network unreachable") ||
           description == QCoreApplication::translate("QNativeSocketEngine", "Host unreachable");
}

// A time-out, a lost connection and a machine without a usable network: the answer cannot come, and callers
// treat the three alike. A connection that cannot be made or a name that does not resolve means that only while
// the machine is offline; on a working network it is a fault of its own.
bool isNoConnection(const TransferFailure &transfer) {
    switch (transfer.code) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    case QNetworkReply::UnknownNetworkError:
        return transfer.offline || isUnreachable(transfer.description);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return transfer.offline;
    default:
        return false;
    }
}

// The failures that say the service could not be reached at all: no connection, no answer, no trusted
// channel. A refused redirect or a garbled answer came from somewhere and is a fault of its own.
bool isUnreachableService(const TransferFailure &transfer) {
    switch (transfer.code) {
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolFailure:
        return false;
    default:
        return isTransferError(transfer.code);
    }
}

// Qt reports a status line it cannot read as it reports a peer that closed the connection before answering, and
// the reply shows nothing more: no status, no bytes. Only the peer's first bytes tell the two apart, so it is asked
// once more, on a connection of its own and for a few seconds at most. A peer that answers anything but HTTP
// answered in a garbled way; one that closes, stays silent or cannot be reached again counts as a lost connection.
QCoro::Task<bool> answersOtherThanHttp(QUrl url) {
    constexpr double probeTimeout = 5;
    const int waitMs = int(std::ceil(probeTimeout * sleepScale() * 1000.0));
    const bool encrypted = url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const auto port = quint16(url.port(encrypted ? 443 : 80));
    QSslSocket socket;
    if (encrypted) {
        socket.connectToHostEncrypted(url.host(), port);
    } else {
        socket.connectToHost(url.host(), port);
    }
    const bool connected = co_await qCoro(socket).waitForConnected(waitMs);
    if (!connected) {
        co_return false;
    }
    socket.write("HEAD / HTTP/1.1\r\nHost: " + url.host(QUrl::FullyEncoded).toLatin1() +
                 "\r\nConnection: close\r\n\r\n");
    const bool answered = co_await qCoro(socket).waitForReadyRead(waitMs);
    if (!answered) {
        co_return false;
    }
    const QByteArray first = socket.readAll().left(5);
    co_return !first.isEmpty() && !QByteArrayLiteral("HTTP/").startsWith(first);
}

bool isLoopback(const QString &host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString hardwareModel() {
    for (const char *path : {"/sys/devices/virtual/dmi/id/product_name", "/sys/devices/virtual/dmi/id/board_name"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QString model = QString::fromUtf8(file.readAll()).trimmed();
            if (!model.isEmpty()) {
                return model;
            }
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

} // namespace

NetworkManager::NetworkManager(std::optional<NetworkSettings> settings, QObject *parent)
    : QObject(parent),
      m_settings(settings ? *std::move(settings)
                          : NetworkSettings::withFrontendURL(ServerConfigurationManager::frontendURL())) {}

NetworkManager::NetworkManager(const QString &frontendURL, QObject *parent)
    : QObject(parent), m_settings(NetworkSettings::withFrontendURL(frontendURL)) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::update(NetworkSettings settings) {
    m_settings = std::move(settings);
    saveSettings();
}

void NetworkManager::saveSettings() const {
    setNetworkSettings(m_settings);
}

// The manager's transfers run on a thread of its own, which reports through the application object: it ends
// with the application's event loop, while that object is whole, and not in the race of its destruction.
QNetworkAccessManager &NetworkManager::session() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager();
        auto *cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/NetworkManager"));
        cache->setMaximumCacheSize(diskCacheSize);
        manager->setCache(cache);
        if (QCoreApplication *application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, manager, &QObject::deleteLater);
        }
    }
    return *manager;
}

// MARK: - Request construction

const NetworkManager::ClientIdentity &NetworkManager::clientIdentity() {
    static const ClientIdentity identity = [] {
        const QString version = appVersion();
        const QString system = QSysInfo::prettyProductName();
        return ClientIdentity{QStringLiteral("desktop-macos/") + version + QStringLiteral(" (") + hardwareModel() +
                                  QStringLiteral("; ") + system + u')',
                              version};
    }();
    return identity;
}

QStringList NetworkManager::preferredLanguages() {
    QStringList languages;
    for (const QString &language : QLocale::system().uiLanguages()) {
        // The C locale names no language.
        if (language != QStringLiteral("C")) {
            languages.append(language);
        }
    }
    return languages;
}

QMap<QString, QString> NetworkManager::defaultHeaders(const NetworkSettings &settings,
                                                      const QStringList &preferredLanguages) {
    QMap<QString, QString> headers{
        {QStringLiteral("Content-Type"), QStringLiteral("application/json")},
        {QStringLiteral("Accept"), QStringLiteral("application/json")},
        {QStringLiteral("App-Name"), QStringLiteral("desktop-mac")},
        {QStringLiteral("Accept-Language"), preferredLanguages.isEmpty() ? QString() : preferredLanguages.first()},
        {QStringLiteral("App-Version"), clientIdentity().appVersion},
        {QStringLiteral("User-Agent"), clientIdentity().userAgent},
    };
    if (!settings.subdomainName.isEmpty()) {
        headers.insert(QStringLiteral("sub-domain-name"), settings.subdomainName);
    }
    return headers;
}

QMap<QString, QString> NetworkManager::defaultHeaders() const {
    return defaultHeaders(m_settings, preferredLanguages());
}

QString NetworkManager::urlString(const Endpoint &endpoint) const {
    return baseURL(endpoint, m_settings) + endpoint.path;
}

NetworkManager::URLRequest NetworkManager::makeURLRequest(const Endpoint &endpoint,
                                                          const std::optional<Authorization> &authorization) const {
    const auto badURL = [] { return HourvaneError::unknown(localized("unsupported URL")); };

    QString text = urlString(endpoint);
    if (!endpoint.parameters.isEmpty()) {
        QStringList items;
        for (const URLQueryItem &item : endpoint.parameters) {
            const auto name = addingPercentEncodingForUrlQueryValue(item.name);
            const auto value = item.value ? addingPercentEncodingForUrlQueryValue(*item.value) : QString();
            if (!name || !value) {
                throw badURL();
            }
            // An item without a value is written as its name alone.
            items.append(item.value ? *name + u'=' + *value : *name);
        }
        text += u'?' + items.join(u'&');
    }

    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("https") && scheme != QStringLiteral("http"))) {
        throw badURL();
    }
    if (endpoint.sendsCredential() && scheme == QStringLiteral("http") && !isLoopback(url.host()) &&
        ServerConfigurationManager::environment() != ServerConfigurationManager::Environment::dev) {
        throw HourvaneError::unknown(localized("The connection to the server is not secure."));
    }

    URLRequest result;
    result.request.setUrl(url);
    result.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    result.request.setTransferTimeout(int(std::ceil(requestTimeout * sleepScale() * 1000.0)));
    if (endpoint.sendsCredential()) {
        // Qt sends the request's own fields along a redirect: a credential must not reach another origin, nor
        // travel from https to http. A redirect refused fails the transfer.
        result.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::SameOriginRedirectPolicy);
    }
    result.method = httpMethod(endpoint.method).toLatin1();
    result.body = endpoint.body;

    const auto set = [&](const QString &name, const QString &value) {
        // A null value would remove the field; an empty one is sent empty.
        const QByteArray bytes = value.toUtf8();
        result.request.setRawHeader(name.toUtf8(), bytes.isNull() ? QByteArray("") : bytes);
    };
    const QMap<QString, QString> defaults = defaultHeaders();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        set(it.key(), it.value());
    }
    for (auto it = endpoint.headers.cbegin(); it != endpoint.headers.cend(); ++it) {
        set(it.key(), it.value());
    }
    if (authorization) {
        set(QStringLiteral("X-Auth-Token"), authorization->accessToken);
        if (authorization->connectionPath) {
            set(QStringLiteral("socket-connection-id"), *authorization->connectionPath);
        }
    }
    return result;
}

// MARK: - Pipeline

QCoro::Task<NetworkManager::Answer> NetworkManager::fetch(Endpoint endpoint) {
    QPointer<NetworkManager> self(this);
    std::optional<Authorization> authorization;
    if (endpoint.isAuthorized) {
        const QString token = co_await ensureValidToken();
        if (!self) {
            throw HourvaneError(HourvaneError::Kind::cancelled);
        }
        authorization = Authorization{token, webSocketConnectionPath()};
    }

    Logger::log(QStringLiteral("NW: ") + loggablePath(endpoint), Logger::Level::info);
    const URLRequest request = makeURLRequest(endpoint, authorization);

    // Qt ends a transfer that outlives its timeout as if it had been cancelled; this watch tells the two apart.
    QNetworkRequest sent = request.request;
    sent.setTransferTimeout(0);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(send(session(), sent, request.method, request.body),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    bool timedOut = false;
    QTimer inactivity;
    inactivity.setSingleShot(true);
    inactivity.setInterval(request.request.transferTimeout());
    QObject::connect(&inactivity, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        timedOut = true;
        r->abort();
    });
    const auto restart = [&inactivity] { inactivity.start(); };
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &inactivity, restart);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &inactivity, restart);
    // The transfers of a dropped client end at once, not when their answer or the watch comes. Queued, so that
    // the callers resume on the next turn of the loop and not inside their owner's destructor.
    QObject::connect(this, &QObject::destroyed, reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    inactivity.start();
    co_await qCoro(reply.get()).waitForFinished();
    inactivity.stop();
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        throw TransferFailure{QNetworkReply::TimeoutError, localized("The request timed out.")};
    }
    if (isTransferError(reply->error()) || !status.isValid()) {
        TransferFailure transfer{reply->error() == QNetworkReply::NoError ? QNetworkReply::ProtocolFailure
                                                                          : reply->error(),
                                 reply->errorString(), isOffline()};
        // A connection closed after the status line is a lost connection whatever came before; one closed before
        // it may be a peer that does not speak HTTP, which is no reason to work offline.
        const bool closedBeforeStatus = (transfer.code == QNetworkReply::RemoteHostClosedError ||
                                         transfer.code == QNetworkReply::ContentReSendError) &&
                                        !status.isValid();
        if (closedBeforeStatus && !transfer.offline) {
            QCoro::Task<bool> probing = answersOtherThanHttp(request.request.url());
            const bool garbled = co_await std::move(probing);
            if (!self) {
                throw HourvaneError(HourvaneError::Kind::cancelled);
            }
            if (garbled) {
                transfer = TransferFailure{QNetworkReply::ProtocolFailure,
                                           localized("The server's answer could not be read.")};
            }
        }
        throw transfer;
    }
    const QByteArray body = reply->readAll();
    if (self->recordsExchanges()) {
        Logger::logNetwork(networkItem(request.request, request.method, request.body, *reply, body));
    }
    // A document on a file host is whatever the host answered, an error page too: only its reader can tell.
    if (endpoint.externalBaseURL) {
        co_return Answer{body, false};
    }

    // The service's error object fails the call whatever the status; a body of any other form is no error.
    std::optional<HourvaneError> serverError;
    try {
        serverError = HourvaneError::fromServerBody(parseJsonObject(body));
    } catch (const HourvaneError &) {
    }
    if (serverError) {
        if (serverError->isServerError(HourvaneError::Server::subdomainVerification)) {
            co_return Answer{body, true};
        }
        throw *serverError;
    }

    const int statusCode = status.toInt();
    if (statusCode == 429) {
        throw HourvaneError::server(HourvaneError::Server::tooManyRequests, localized("Too many attempts."));
    }
    if (reply->rawHeader(captchaHeader) == QByteArray(BuildInfo::captchaMarker) && reply->hasRawHeader(captchaHeader)) {
        throw HourvaneError(HourvaneError::Kind::serverCaptchaInputException);
    }
    if (statusCode >= 400) {
        throw HourvaneError::unknown(
            stringWithFormat(localized("The server answered with the status %d."), {QString::number(statusCode)}));
    }
    co_return Answer{body, false};
}

bool NetworkManager::recordsExchanges() const {
    return m_recordsExchanges.value_or(ServerConfigurationManager::environment() !=
                                       ServerConfigurationManager::Environment::prod);
}

bool NetworkManager::isOffline() const {
    return !(m_reachability != nullptr ? *m_reachability : ReachabilityManager::shared()).isReachable();
}

HourvaneError NetworkManager::failure(const Endpoint &endpoint, std::exception_ptr error,
                                      const std::source_location &where) {
    const QString prefix = loggablePath(endpoint) + QStringLiteral(" / ");
    try {
        std::rethrow_exception(error);
    } catch (const TransferFailure &transfer) {
        Logger::log(prefix + transfer.description, Logger::Level::error, where);
        if (transfer.code == QNetworkReply::OperationCanceledError) {
            return HourvaneError(HourvaneError::Kind::cancelled);
        }
        const HourvaneError failure =
            isNoConnection(transfer)
                ? HourvaneError::server(HourvaneError::Server::requestTimeOut, transfer.description)
                : HourvaneError::unknown(transfer.description);
        return isUnreachableService(transfer) ? failure.withCause(HourvaneError::Cause::transport) : failure;
    } catch (const detail::ResponseDecodingFailure &decoding) {
        Logger::log(prefix + decoding.description, Logger::Level::error, where);
        return HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
    } catch (const HourvaneError &hourvaneError) {
        Logger::log(prefix + QString::fromUtf8(hourvaneError.what()) + QStringLiteral(" / ") + hourvaneError.message(),
                    Logger::Level::error, where);
        return hourvaneError;
    } catch (const std::exception &other) {
        const QString description = QString::fromUtf8(other.what());
        Logger::log(prefix + description, Logger::Level::error, where);
        return HourvaneError::unknown(description);
    } catch (...) {
        const QString description = localized("Something went wrong");
        Logger::log(prefix + description, Logger::Level::error, where);
        return HourvaneError::unknown(description);
    }
}

// MARK: - Token check and refresh

bool NetworkManager::isTokenExpired(const QString &token) {
    const auto jwt = JWT::decode(token);
    return !jwt || jwt->expired(Clock::now());
}

QCoro::Task<QString> NetworkManager::ensureValidToken() {
    QPointer<NetworkManager> self(this);
    return m_validateTokenExecutor.execute([self]() -> QCoro::Task<QString> {
        if (!self) {
            throw HourvaneError(HourvaneError::Kind::cancelled);
        }
        co_return co_await self->validateToken();
    });
}

QCoro::Task<QString> NetworkManager::validateToken() {
    const TokenProvider provider = m_tokenProvider;
    std::optional<QString> accessToken;
    if (provider.accessToken) {
        accessToken = co_await provider.accessToken();
    }
    if (!accessToken) {
        throw HourvaneError(HourvaneError::Kind::noTokenSaved);
    }
    if (!isTokenExpired(*accessToken)) {
        co_return *accessToken;
    }
    Logger::log(QStringLiteral("Token validation failed, trying to refresh token"), Logger::Level::debug);
    co_return co_await renewAccessToken();
}

QCoro::Task<QString> NetworkManager::renewAccessToken() {
    QPointer<NetworkManager> self(this);
    const TokenProvider provider = m_tokenProvider;
    std::optional<QString> refresh;
    if (provider.refreshToken) {
        refresh = co_await provider.refreshToken();
    }
    if (!refresh || isTokenExpired(*refresh)) {
        throw HourvaneError(HourvaneError::Kind::tokenExpired);
    }
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    const AuthResponse::Access access = co_await refreshToken(*refresh);
    const AuthInfo renewed(access);
    if (provider.update) {
        co_await provider.update(renewed);
    }
    co_return renewed.accessToken;
}

} // namespace hv
