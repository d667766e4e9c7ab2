#include "Platform/WebEngine/WebEngineSignInWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWidget>

namespace hv {

namespace {

QStringList &ownSchemes() {
    static QStringList schemes;
    return schemes;
}

// The windows that are open, the latest last: the one a request of the application's own scheme comes from.
QList<QPointer<WebEngineSignInWindow>> &openWindows() {
    static QList<QPointer<WebEngineSignInWindow>> windows;
    windows.removeAll(nullptr);
    return windows;
}

// Chromium hands a page's redirect to a scheme it does not know to the desktop, and tells the page nothing;
// a handler of our own for the application's scheme takes those redirects and puts them to the window.
class OwnSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    std::function<void(QWebEngineUrlRequestJob *)> onRequest;

    void requestStarted(QWebEngineUrlRequestJob *job) override {
        if (onRequest) {
            onRequest(job);
        } else {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
        }
    }
};

// The profile that new windows use; clearing the website data starts a fresh one, and the old one goes with
// the last window that shows it.
std::shared_ptr<QWebEngineProfile> makeProfile(OwnSchemeHandler &handler) {
    auto profile = std::make_shared<QWebEngineProfile>(); // no storage name: off the record
    for (const QString &scheme : std::as_const(ownSchemes())) {
        profile->installUrlSchemeHandler(scheme.toLatin1(), &handler);
    }
    return profile;
}

OwnSchemeHandler &ownSchemeHandler() {
    static auto *handler = new OwnSchemeHandler;
    return *handler;
}

std::shared_ptr<QWebEngineProfile> &currentProfile() {
    static std::shared_ptr<QWebEngineProfile> profile;
    if (!profile) {
        profile = makeProfile(ownSchemeHandler());
        // The profile must go while the application still exists.
        qAddPostRoutine([] { currentProfile().reset(); });
    }
    return profile;
}

// Chromium's code of a load that was stopped, by us or the user, rather than broken.
constexpr int abortedLoad = -3;

} // namespace

class WebEngineSignInWindow::Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, WebEngineSignInWindow &owner) : QWebEnginePage(profile), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        const Navigation navigation{
            .url = url, .isRedirect = type == NavigationTypeRedirect, .isMainFrame = isMainFrame};
        return m_owner.decide(navigation) == Policy::allow;
    }

private:
    WebEngineSignInWindow &m_owner;
};

// The top-level window; it tells its owner when the user closes it.
class WebEngineSignInWindow::Frame final : public QWidget {
public:
    explicit Frame(WebEngineSignInWindow &owner) : m_owner(owner) {}

    QWebEngineView *view = nullptr;
    Page *page = nullptr;
    bool closingByOwner = false;

protected:
    void closeEvent(QCloseEvent *event) override {
        QWidget::closeEvent(event);
        if (!closingByOwner) {
            emit m_owner.closedByUser();
        }
    }

private:
    WebEngineSignInWindow &m_owner;
};

WebEngineSignInWindow::WebEngineSignInWindow() : m_profile(currentProfile()) {}

WebEngineSignInWindow::~WebEngineSignInWindow() {
    if (m_frame) {
        m_frame->closingByOwner = true;
        // The page goes before its profile.
        delete m_frame->view;
        delete m_frame->page;
    }
}

void WebEngineSignInWindow::registerSchemes(const QStringList &schemes) {
    for (const QString &scheme : schemes) {
        QWebEngineUrlScheme own(scheme.toLatin1());
        own.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // A web page may be redirected to it; it is no local file scheme.
        own.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(own);
    }
}

void WebEngineSignInWindow::install(const QStringList &ownSchemes) {
    hv::ownSchemes() = ownSchemes;
    ownSchemeHandler().onRequest = [](QWebEngineUrlRequestJob *job) {
        const QList<QPointer<WebEngineSignInWindow>> &windows = openWindows();
        WebEngineSignInWindow *window = windows.isEmpty() ? nullptr : windows.constLast().data();
        const Navigation navigation{.url = job->requestUrl(), .isRedirect = true, .isMainFrame = true};
        if (window) {
            window->decide(navigation);
        }
        // The application's address is never a page to show.
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
    };
    setFactory([] { return std::make_unique<WebEngineSignInWindow>(); });
}

void WebEngineSignInWindow::makeView() {
    if (m_frame) {
        return;
    }
    m_frame = std::make_unique<Frame>(*this);
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
    m_frame->page = new Page(m_profile.get(), *this);
    m_frame->view = new QWebEngineView(m_frame.get());
    m_frame->view->setPage(m_frame->page);
    auto *layout = new QVBoxLayout(m_frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame->view);
    connect(m_frame->page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            emit loadFailed(info.errorString(), info.errorCode() == abortedLoad);
        }
    });
}

void WebEngineSignInWindow::show(const Style &style) {
    makeView();
    m_frame->setWindowTitle(style.title);
    if (style.resizable) {
        m_frame->resize(style.size);
    } else {
        m_frame->setFixedSize(style.size);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        m_frame->move(screen->availableGeometry().center() - m_frame->rect().center());
    }
    openWindows().append(this);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

void WebEngineSignInWindow::load(const QUrl &url) {
    makeView();
    m_frame->page->load(url);
}

void WebEngineSignInWindow::post(const QUrl &url, const QByteArray &form) {
    makeView();
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(form);
    m_frame->page->load(request);
}

void WebEngineSignInWindow::setHtml(const QString &html) {
    makeView();
    m_frame->page->setHtml(html);
}

void WebEngineSignInWindow::close() {
    if (m_frame && m_frame->isVisible()) {
        m_frame->closingByOwner = true;
        m_frame->close();
        m_frame->closingByOwner = false;
    }
}

bool WebEngineSignInWindow::isOpen() const {
    return m_frame && m_frame->isVisible();
}

QCoro::Task<> WebEngineSignInWindow::clearAllWebsiteData() {
    // A fresh profile in memory holds nothing: cookies, caches and site storage of the old one are gone with it.
    currentProfile() = std::make_shared<QWebEngineProfile>();
    if (!m_frame) {
        m_profile = currentProfile();
    }
    co_return;
}

} // namespace hv
