#pragma once

#include "ExtensionsAndHelpers/AlertPresenter.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace hv {

class HourvaneError;

// The one presenter of modal alerts: a title, a message and one to three buttons, or an error of the system.
//
// - show() may be called from any thread and returns at once, also on the main thread: the alert opens later,
//   on the main loop, never inside the caller's own code.
// - Alerts open one at a time, in the order they were asked for; none is merged or dropped.
// - The pressed button's handler runs on the main thread after its alert has closed, before the next alert
//   opens; a handler that asks for another alert only queues it.
class AlertService {
public:
    // One button: its title, shown unchanged, and what pressing it does (nothing but closing when empty).
    struct Action {
        QString title;
        std::function<void()> action;

        // "Ok" and "Cancel", in the user's language.
        static Action ok(std::function<void()> action = {});
        static Action cancel(std::function<void()> action = {});
    };

    virtual ~AlertService();
    AlertService(const AlertService &) = delete;
    AlertService &operator=(const AlertService &) = delete;

    static AlertService &shared();

    // The buttons in order; the first is the default button.
    virtual void show(const QString &title, const QString &message, Action first,
                      std::optional<Action> second = std::nullopt, std::optional<Action> third = std::nullopt,
                      AlertStyle style = AlertStyle::warning);

    // Decides from the error whether and what to show: a cancelled operation and an unverified account show
    // nothing; an ended session shows, while a signed-in session is on screen, an alert whose button signs
    // out; a suspended account shows one that signs out and deletes the local data; every other error shows
    // its message, or the given one. Called on the main thread.
    void show(const HourvaneError &error, const std::optional<QString> &title = std::nullopt,
              const std::optional<QString> &message = std::nullopt);

    // Where alerts go on screen; nullptr restores the message box. A test installs its own and uninstalls it
    // before it dies; change it only while no alert is open.
    void setPresenter(AlertPresenter *presenter);

protected:
    AlertService();

private:
    struct Request {
        QString title;
        QString message;
        AlertStyle style;
        QList<Action> actions;
    };

    void showAuthenticationError();
    void scheduleNext();
    // Opens the oldest waiting alert, unless one is open; main thread.
    void runModalAlert();
    AlertPresenter &presenter();

    std::mutex m_mutex;
    std::deque<Request> m_waiting;
    bool m_presenting = false; // main thread only
    AlertPresenter *m_presenter = nullptr;
    std::unique_ptr<AlertPresenter> m_messageBox;
};

} // namespace hv
