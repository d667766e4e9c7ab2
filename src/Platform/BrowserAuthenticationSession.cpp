/*
 * Runs a web sign-in by opening the system's browser and waiting for an address of the callback
 * scheme to come back. start() stores the request and records the attempt in pending(); an address
 * from a second start travels through receiveCallbacks(), deliver() and take(), while cancelling,
 * a browser that does not open and the time limit go through finish(). A filled m_completion marks
 * the attempt as running, so whichever path empties it first ends the attempt.
 */
#include "Platform/BrowserAuthenticationSession.h"

#include "Platform/SingleInstanceChannel.h"
#include "Platform/SystemLog.h"

#include <QDesktopServices>

namespace hv {

namespace {

// The one attempt that waits for a callback; a new attempt replaces it.
QPointer<SystemBrowserAuthenticationSession> &pending() {
    static QPointer<SystemBrowserAuthenticationSession> session;
    return session;
}

} // namespace

SystemBrowserAuthenticationSession::SystemBrowserAuthenticationSession(QObject *parent)
    : BrowserAuthenticationSession(parent) {
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] { finish(Error::failed); });
}

SystemBrowserAuthenticationSession::~SystemBrowserAuthenticationSession() {
    // A completion may refer to its owner, which is being destroyed: the attempt just ends.
    m_completion = nullptr;
}

void SystemBrowserAuthenticationSession::start(Request request, Completion completion) {
    // The running attempt may be this very object, so its completion has to be called before
    // m_completion is overwritten below.
    if (pending() && pending()->isRunning()) {
        pending()->finish(Error::canceledLogin);
    }
    m_request = std::move(request);
    m_completion = std::move(completion);
    pending() = this;
    if (m_request.prefersEphemeral) {
        SystemLog::instance().write(
            SystemLog::Type::info,
            QStringLiteral("The web sign-in uses the system browser, which keeps its own website data"));
    }
    if (!QDesktopServices::openUrl(m_request.url)) {
        QMetaObject::invokeMethod(
            this, [this] { finish(Error::failed); }, Qt::QueuedConnection);
        return;
    }
    m_timeLimit.start(timeLimitSeconds * 1000);
}

void SystemBrowserAuthenticationSession::cancel() {
    finish(Error::canceledLogin);
}

bool SystemBrowserAuthenticationSession::deliver(const QUrl &callback) {
    return pending() && pending()->take(callback);
}

void SystemBrowserAuthenticationSession::receiveCallbacks(SingleInstanceChannel &channel) {
    QObject::connect(&channel, &SingleInstanceChannel::received, &channel, [](const QStringList &arguments) {
        for (const QString &argument : arguments) {
            const QUrl url(argument, QUrl::StrictMode);
            if (url.isValid() && !url.scheme().isEmpty()) {
                deliver(url);
            }
        }
    });
}

bool SystemBrowserAuthenticationSession::take(const QUrl &callback) {
    // An empty filter accepts any address of the scheme. A refused address leaves the attempt
    // running, so a later one can still end it.
    if (!isRunning() || callback.scheme().compare(m_request.callbackScheme, Qt::CaseInsensitive) != 0 ||
        (m_request.accepts && !m_request.accepts(callback))) {
        return false;
    }
    // The completion runs on the next turn, as the browser's answer arrives from outside.
    const Completion completion = std::exchange(m_completion, nullptr);
    m_timeLimit.stop();
    // The lambda carries its own copy, because m_completion is already empty.
    QMetaObject::invokeMethod(
        this, [completion, callback] { completion(callback); }, Qt::QueuedConnection);
    return true;
}

void SystemBrowserAuthenticationSession::finish(const Outcome &outcome) {
    if (!m_completion) {
        return;
    }
    m_timeLimit.stop();
    // Emptied before the call, so that isRunning() is false inside the completion, which may then
    // start a new attempt.
    std::exchange(m_completion, nullptr)(outcome);
}

} // namespace hv
