#pragma once

#include "Platform/WebSignInWindow.h"

#include <QStringList>

#include <memory>

class QWebEngineProfile;

namespace hv {

// The sign-in window on Qt WebEngine. Every window of the process shares one profile that lives in memory
// only, so an identity provider's session lasts until the website data is cleared or the program ends, and
// nothing of it reaches the disk.
class WebEngineSignInWindow final : public WebSignInWindow {
    Q_OBJECT

public:
    WebEngineSignInWindow();
    ~WebEngineSignInWindow() override;

    // Tells WebEngine of the application's own URL schemes; called before the QApplication is made.
    static void registerSchemes(const QStringList &schemes);
    // Makes these the windows of WebSignInWindow::make(). A page's redirect to one of the application's own
    // schemes reaches the navigation policy as a redirect; such an address never loads.
    static void install(const QStringList &ownSchemes);

    void show(const Style &style) override;
    void load(const QUrl &url) override;
    void post(const QUrl &url, const QByteArray &form) override;
    void setHtml(const QString &html) override;
    void close() override;
    bool isOpen() const override;
    QCoro::Task<> clearAllWebsiteData() override;

private:
    class Page;
    class Frame;

    void makeView();

    std::shared_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<Frame> m_frame;
};

} // namespace hv
