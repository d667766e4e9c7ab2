#pragma once

#include "Platform/WebSignInWindow.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace hv::test {

// A small browser for the web sign-ins: it loads pages over real HTTP and follows their redirects itself,
// asking the navigation policy before each, as a web view does. It runs no script: a page leads on only by a
// redirect. Where a redirect leaves http(s) (the application's scheme), the browser stops there and hands the
// address to onForeignScheme.
class TestBrowser final : public WebSignInWindow {
    Q_OBJECT

public:
    TestBrowser();
    ~TestBrowser() override;

    // Makes browsers of this kind the windows of WebSignInWindow::make(); the last one made is `latest`.
    static void install();
    static void uninstall();
    static inline TestBrowser *latest = nullptr;

    void show(const Style &style) override;
    void load(const QUrl &url) override;
    void post(const QUrl &url, const QByteArray &form) override;
    void setHtml(const QString &html) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QCoro::Task<> clearAllWebsiteData() override;

    // The user closes the window.
    void closeByUser();

    Style style;
    QString html;
    int clearedWebsiteData = 0;
    // Every address the browser asked the policy about, in order.
    QList<Navigation> navigations;
    std::function<void(const QUrl &)> onForeignScheme;
    // Where the browser finds a host that an address names without a port, as a name server would send it:
    // "idp.test" to "http://127.0.0.1:4711".
    QMap<QString, QUrl> hosts;

private:
    void request(const QUrl &url, const std::optional<QByteArray> &form);

    QNetworkAccessManager m_network;
    bool m_open = false;
};

} // namespace hv::test
