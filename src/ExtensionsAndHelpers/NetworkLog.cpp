#include "ExtensionsAndHelpers/NetworkLog.h"

#include <QRegularExpression>
#include <QStringList>

namespace hv {

namespace {

// Headers that carry a credential or what a signature ties to one: the access token, the request's signature and
// its request id, the captcha checksum, cookies and authorization.
bool isSecretHeader(const QString &name) {
    static const QStringList secret{
        QStringLiteral("X-Auth-Token"),    QStringLiteral("Signature"), QStringLiteral("Request-Id"),
        QStringLiteral("X-Auth-Checksum"), QStringLiteral("Cookie"),    QStringLiteral("Set-Cookie"),
        QStringLiteral("Authorization"),
    };
    return secret.contains(name, Qt::CaseInsensitive);
}

// A JSON Web Token wherever it stands: its header and its claims are base64url JSON objects ("{\"" reads "eyJ").
QString withoutWebTokens(QString text) {
    static const QRegularExpression webToken(QStringLiteral("eyJ[A-Za-z0-9_-]*\\.ey[A-Za-z0-9_-]*\\.[A-Za-z0-9_-]*"));
    return text.replace(webToken, NetworkLog::maskedValue);
}

// Bytes are read one to one as Latin-1, so that a body of any kind, text or not, comes back byte for byte where
// nothing is masked. A member counts when its name holds "token" in any case (refreshToken, exchangeToken,
// hourvaneAccessToken, ...) or names a sign-in code, and its value is a string.
QByteArray maskedBody(const QByteArray &body) {
    static const QRegularExpression member(
        QStringLiteral("(\"(?:[^\"\\\\]*token[^\"\\\\]*|code|authorizationCode)\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*\""),
        QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(body);
    text.replace(member, QStringLiteral("\\1") + NetworkLog::maskedValue + QStringLiteral("\""));
    return withoutWebTokens(std::move(text)).toLatin1();
}

// The query parameters of the same names: a sign-in code travels in the query.
QString maskedURL(QString url) {
    static const QRegularExpression parameter(
        QStringLiteral("([?&](?:[^=&#]*token[^=&#]*|code|authorizationCode)=)[^&#]*"),
        QRegularExpression::CaseInsensitiveOption);
    url.replace(parameter, QStringLiteral("\\1") + NetworkLog::maskedValue);
    return withoutWebTokens(std::move(url));
}

QMap<QString, QString> maskedHeaders(QMap<QString, QString> headers) {
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        it.value() = isSecretHeader(it.key()) ? NetworkLog::maskedValue : withoutWebTokens(it.value());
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
