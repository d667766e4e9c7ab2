#include "ExtensionsAndHelpers/NetworkLog.h"

#include <QRegularExpression>
#include <QStringList>

namespace hv {

namespace {

// Headers that carry a credential or what a signature ties to one: the access token, the request's signature and
// its request id, the captcha checksum, cookies and authorization, to the service or to a proxy.
bool isSecretHeader(const QString &name) {
    static const QStringList secret{
        QStringLiteral("X-Auth-Token"),  QStringLiteral("Signature"),
        QStringLiteral("Request-Id"),    QStringLiteral("X-Auth-Checksum"),
        QStringLiteral("Cookie"),        QStringLiteral("Set-Cookie"),
        QStringLiteral("Authorization"), QStringLiteral("Proxy-Authorization"),
    };
    return secret.contains(name, Qt::CaseInsensitive);
}

// The names of members and parameters whose values are credentials: any that holds "token", "password" or
// "secret" in any case (refreshToken, exchangeToken, access_token, newPassword, client_secret, ...), and the
// sign-in, verification and invitation codes. `[^...]` is what a name may hold where it stands.
QString secretName(const QString &nameCharacter) {
    return QStringLiteral("(?:%1*(?:token|password|secret)%1*|(?:%1*(?:authorization|verification|invitation))?code)")
        .arg(nameCharacter);
}

// A JSON Web Token wherever it stands: its header and its claims are base64url JSON objects ("{\"" reads "eyJ").
QString withoutWebTokens(QString text) {
    static const QRegularExpression webToken(QStringLiteral("eyJ[A-Za-z0-9_-]*\\.ey[A-Za-z0-9_-]*\\.[A-Za-z0-9_-]*"));
    return text.replace(webToken, NetworkLog::maskedValue);
}

// The query's and a form body's parameters of those names, also in a fragment (where a provider hands back its
// tokens): "token=x", "&code=x", "#access_token=x".
QString withoutSecretParameters(QString text) {
    static const QRegularExpression parameter(
        QStringLiteral("((?:^|[?&#;])%1=)[^&#;\\s\"]*").arg(secretName("[^=&#;?\\s\"]")),
        QRegularExpression::CaseInsensitiveOption);
    return text.replace(parameter, QStringLiteral("\\1") + NetworkLog::maskedValue);
}

// Bytes are read one to one as Latin-1, so that a body of any kind, text or not, comes back byte for byte where
// nothing is masked. A JSON member of a secret name loses its value when that is a string (a numeric "code" of
// an error body is none), and so does a form body's parameter.
QByteArray maskedBody(const QByteArray &body) {
    static const QRegularExpression member(
        QStringLiteral("(\"%1\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*\"").arg(secretName("[^\"\\\\]")),
        QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(body);
    text.replace(member, QStringLiteral("\\1") + NetworkLog::maskedValue + QStringLiteral("\""));
    return withoutWebTokens(withoutSecretParameters(std::move(text))).toLatin1();
}

// An address, or a header that may hold one (Location): its secret parameters, its fragment and the invitation
// code in its path. An invitation's link is all it takes to join its workspace.
QString maskedURL(QString url) {
    static const QRegularExpression invitation(QStringLiteral("(/invitations/)(?!regions(?:[/?#]|$))[^/?#\\s]+"));
    static const QRegularExpression fragment(QStringLiteral("#[^\\s]+"));
    url = withoutSecretParameters(std::move(url));
    url.replace(invitation, QStringLiteral("\\1") + NetworkLog::maskedValue);
    url.replace(fragment, QStringLiteral("#") + NetworkLog::maskedValue);
    return withoutWebTokens(std::move(url));
}

QMap<QString, QString> maskedHeaders(QMap<QString, QString> headers) {
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        it.value() = isSecretHeader(it.key()) ? NetworkLog::maskedValue : maskedURL(it.value());
    }
    return headers;
}

} // namespace

Logger::NetworkItem NetworkLog::masked(Logger::NetworkItem item) {
    item.url = maskedURL(std::move(item.url));
    item.requestHeaders = maskedHeaders(std::move(item.requestHeaders));
    item.responseHeaders = maskedHeaders(std::move(item.responseHeaders));
    if (item.requestData) {
        item.requestData = maskedBody(*item.requestData);
    }
    item.responseData = maskedBody(item.responseData);
    return item;
}

void NetworkLog::record(Logger::NetworkItem item) {
    m_items.append(masked(std::move(item)));
    if (m_items.size() > capacity) {
        m_items.remove(0, m_items.size() - capacity);
    }
}

void NetworkLog::clear() {
    m_items.clear();
    m_items.squeeze();
}

} // namespace hv
