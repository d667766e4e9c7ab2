#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace hv {

// A window of our own that shows one web page flow of the sign-in (a company's identity provider, the
// service's captcha page), with a web data profile that lives in memory only. The flow's owner watches where
// the page goes through navigationPolicy and ends the flow itself; the window reports only what the user and
// the page do. Made with make(): the process installs its implementation at start-up (the WebEngine one, or a
// test's own browser).
class WebSignInWindow : public QObject {
    Q_OBJECT

public:
    struct Navigation {
        QUrl url;
        // A server redirect of a navigation that has not committed yet.
        bool isRedirect = false;
        bool isMainFrame = true;
    };
    enum class Policy { allow, cancel };

    struct Style {
        QString title;
        QSize size;
        bool resizable = false;
    };

    // Closes the window and lets it go on the next turn of the main loop, since it may be inside one of its own
    // callbacks; closedByUser does not follow, nor does any navigation reach its policy.
    static void closeLater(std::unique_ptr<WebSignInWindow> &window);

    using Factory = std::function<std::unique_ptr<WebSignInWindow>()>;
    static void setFactory(Factory factory);
    // Nothing when no implementation is installed.
    static std::unique_ptr<WebSignInWindow> make();

    ~WebSignInWindow() override;

    // Asked for every navigation of the page, redirects included, before it goes on; without a policy every
    // navigation goes on.
    std::function<Policy(const Navigation &)> navigationPolicy;

    // Shows the window centred on the screen, in front, with the keyboard focus.
    virtual void show(const Style &style) = 0;
    virtual void load(const QUrl &url) = 0;
    // Posts the form body ("application/x-www-form-urlencoded") to the address.
    virtual void post(const QUrl &url, const QByteArray &form) = 0;
    // Shows the HTML in place of the page, with no base address.
    virtual void setHtml(const QString &html) = 0;
    // Closes the window; closedByUser does not follow.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Removes every cookie and all website data that sign-in pages stored.
    virtual QCoro::Task<> clearAllWebsiteData() = 0;

    // Whether the web engine will refuse to start: it keeps its sandbox on, and the sandbox cannot run as root
    // unless the user turns it off (QTWEBENGINE_DISABLE_SANDBOX=1); the program never does that on its own.
    static bool sandboxRefusesRoot();

signals:
    void closedByUser();
    // The window went, or never came, without the user: what shows it could not start or ended. `reason` says
    // why, for the user to read.
    void failed(const QString &reason);
    // A navigation that had committed failed; `cancelled` when it was stopped rather than broken.
    void loadFailed(const QString &description, bool cancelled);

protected:
    Policy decide(const Navigation &navigation) const {
        return navigationPolicy ? navigationPolicy(navigation) : Policy::allow;
    }
};

} // namespace hv
