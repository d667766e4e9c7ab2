#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace hv {

// Opens the program's web addresses in the user's browser through the desktop's opener (xdg-open); installed, it
// takes every QDesktopServices::openUrl of an http or https address. The opener runs beside the program and is
// never waited for on the main thread. What it prints goes nowhere: an address may carry a sign-in token, and an
// opener that finds no browser would print it on the terminal. An opener that is missing, or ends in failure, is
// reported with the address as it may be shown. Main thread only.
class WebBrowser : public QObject {
    Q_OBJECT

public:
    using NotOpened = std::function<void(const QString &shownAddress)>;

    explicit WebBrowser(NotOpened notOpened, QObject *parent = nullptr);
    ~WebBrowser() override;

    // Makes this the handler of http and https addresses, until it dies.
    void install();

    // The address without its query, fragment and user info: what may be shown of one that carries a token.
    static QString shownAddress(const QUrl &url);

    // How long the opener has to fail: one that still runs by then has handed the address to a browser that it
    // keeps running in the foreground, whatever becomes of it later.
    static constexpr int decisionMs = 15000;

public slots:
    void open(const QUrl &url);

private:
    NotOpened m_notOpened;
    bool m_installed = false;
};

} // namespace hv
