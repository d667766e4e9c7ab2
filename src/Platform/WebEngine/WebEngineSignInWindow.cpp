#include "Platform/WebEngine/WebEngineSignInWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

namespace hv {

namespace {

// The profile that new windows use; clearing the website data starts a fresh one, and the old one goes with
// the last window that shows it.
std::shared_ptr<QWebEngineProfile> &currentProfile() {
    static std::shared_ptr<QWebEngineProfile> profile;
    if (!profile) {
        profile = std::make_shared<QWebEngineProfile>(); // no storage name: off the record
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

void WebEngineSignInWindow::install() {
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
