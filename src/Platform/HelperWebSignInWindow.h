#pragma once

#include "Platform/WebSignInWindow.h"

#include <QCborMap>
#include <QStringList>

namespace hv {

// The sign-in window shown by the program's web sign-in helper (HourvaneDesktopWebSignIn), a process of its own
// that alone loads the web engine and its OpenGL context: the program pays for them only once a web sign-in
// opens. One helper shows every window and keeps one profile in memory for them, as a web engine in the program
// would; it starts with the first window and ends with the program. Should it fail to start or end earlier, its
// open windows are gone for the user, and report failed with the reason; the next window starts a new one.
class HelperWebSignInWindow final : public WebSignInWindow {
    Q_OBJECT

public:
    HelperWebSignInWindow();
    ~HelperWebSignInWindow() override;

    // Makes these the windows of WebSignInWindow::make(), shown by the helper program at the path; the
    // application's own URL schemes are the helper's to register and to keep from loading.
    static void install(const QString &helperPath, const QStringList &ownSchemes);
    // The helper's process id while it runs, or 0.
    static qint64 helperProcessId();

    void show(const Style &style) override;
    void load(const QUrl &url) override;
    void post(const QUrl &url, const QByteArray &form) override;
    void setHtml(const QString &html) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QCoro::Task<> clearAllWebsiteData() override;

private:
    friend class WebSignInHelperProcess;

    void send(QLatin1StringView kind, QCborMap message = {});
    void helperEnded(const QString &reason);

    const qint64 m_id;
    bool m_open = false;
};

} // namespace hv
