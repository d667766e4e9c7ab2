/*
 * Plays a web view over real HTTP: each navigation is recorded, put to the policy and then
 * requested, and a redirect goes through the same steps again. The chain ends with a page in html,
 * a refusal, a failure or a foreign scheme. Replies arrive through the event loop, so load and
 * post return before the outcome is known.
 */
#include "support/TestBrowser.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace hv::test {

TestBrowser::TestBrowser() {
    latest = this;
}

TestBrowser::~TestBrowser() {
    // A browser made later may have taken over the pointer, and destroying an older one must not
    // clear it.
    if (latest == this) {
        latest = nullptr;
    }
}

void TestBrowser::install() {
    setFactory([] { return std::make_unique<TestBrowser>(); });
}

void TestBrowser::uninstall() {
    setFactory(nullptr);
}

void TestBrowser::show(const Style &shown) {
    style = shown;
    m_open = true;
}

void TestBrowser::load(const QUrl &url) {
    // Recorded before the policy decides, so refused addresses are in the list too.
    navigations.append({.url = url, .isRedirect = false, .isMainFrame = true});
    if (decide(navigations.constLast()) == Policy::allow) {
        request(url, std::nullopt);
    }
}

void TestBrowser::post(const QUrl &url, const QByteArray &form) {
    navigations.append({.url = url, .isRedirect = false, .isMainFrame = true});
    if (decide(navigations.constLast()) == Policy::allow) {
        request(url, form);
    }
}

void TestBrowser::setHtml(const QString &shown) {
    html = shown;
}

void TestBrowser::close() {
    m_open = false;
}

QCoro::Task<> TestBrowser::clearAllWebsiteData() {
    ++clearedWebsiteData;
    co_return;
}

void TestBrowser::closeByUser() {
    m_open = false;
    emit closedByUser();
}

void TestBrowser::request(const QUrl &url, const std::optional<QByteArray> &form) {
    if (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) {
        if (onForeignScheme) {
            onForeignScheme(url);
        }
        return;
    }
    QUrl address = url;
    if (const auto host = hosts.constFind(url.host()); host != hosts.cend() && url.port() == -1) {
        address.setScheme(host->scheme());
        address.setHost(host->host());
        address.setPort(host->port());
    }
    QNetworkRequest sent(address);
    // Otherwise Qt could follow redirects itself, and the policy would not be asked about them.
    sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = nullptr;
    if (form) {
        sent.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_network.post(sent, *form);
    } else {
        reply = m_network.get(sent);
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
            // A relative Location is resolved against the address really fetched, after the hosts
            // mapping.
            const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            navigations.append({.url = target, .isRedirect = true, .isMainFrame = true});
            if (decide(navigations.constLast()) == Policy::allow) {
                // The form is not sent again: a redirected post goes on as a GET, even after a
                // 307.
                request(target, std::nullopt);
            }
            return;
        }
        // An HTTP error such as 404 also sets error(), but it has a status, so its body is kept as
        // the page. Status 0 means that no HTTP answer came.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            emit loadFailed(reply->errorString(), reply->error() == QNetworkReply::OperationCanceledError);
            return;
        }
        html = QString::fromUtf8(reply->readAll());
    });
}

} // namespace hv::test
