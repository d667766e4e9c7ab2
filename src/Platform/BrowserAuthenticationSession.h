#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <variant>

namespace hv {

class SingleInstanceChannel;

// One web sign-in in a browser: the browser is sent to an address, and the attempt ends when the browser is
// sent on to an address of the application's callback scheme, or when it fails or is cancelled. Each attempt
// ends exactly once, through its completion; the completion runs on the main loop, never inside start().
class BrowserAuthenticationSession : public QObject {
    Q_OBJECT

public:
    enum class Error {
        canceledLogin, // the user gave up the attempt
        failed,        // the browser could not be opened, or no callback came in time
    };
    using Outcome = std::variant<QUrl, Error>;
    using Completion = std::function<void(const Outcome &)>;
    // Which callback addresses of the scheme belong to the attempt; the others are dropped.
    using CallbackFilter = std::function<bool(const QUrl &)>;

    struct Request {
        QUrl url;
        QString callbackScheme;
        // The attempt should share no cookies or other website data with the user's browser.
        bool prefersEphemeral = false;
        CallbackFilter accepts;
    };

    using QObject::QObject;

    // Starts the attempt; an attempt still running ends as cancelled first.
    virtual void start(Request request, Completion completion) = 0;
    // Ends the running attempt as cancelled; nothing when none runs.
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;
};

// The system's browser. The service's front end sends the browser on to the callback scheme, which the
// application's .desktop file registers as its x-scheme-handler, so the callback reaches the program as the
// argument of a second start, which hands it over through the single-instance channel (deliver()).
//
// A callback is taken only while an attempt runs, only once, and only when the attempt's filter accepts it.
// The system browser cannot be asked for a private session: `prefersEphemeral` is logged and otherwise unmet.
class SystemBrowserAuthenticationSession final : public BrowserAuthenticationSession {
    Q_OBJECT

public:
    explicit SystemBrowserAuthenticationSession(QObject *parent = nullptr);
    ~SystemBrowserAuthenticationSession() override;

    void start(Request request, Completion completion) override;
    void cancel() override;
    bool isRunning() const override { return static_cast<bool>(m_completion); }

    // Hands a callback address to the running attempt; false when none took it.
    static bool deliver(const QUrl &callback);
    // Delivers every argument of a second start that reads as an address.
    static void receiveCallbacks(SingleInstanceChannel &channel);

    // How long an attempt waits for its callback.
    static constexpr int timeLimitSeconds = 600;

private:
    bool take(const QUrl &callback);
    void finish(const Outcome &outcome);

    Request m_request;
    Completion m_completion;
    QTimer m_timeLimit;
};

} // namespace hv
