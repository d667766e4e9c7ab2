/*
 * Queues requests for alerts from any thread and opens them one by one on the main thread. Each
 * show() ends in an entry in m_waiting and a queued call of runModalAlert(), which takes the
 * oldest entry, waits for its answer, runs the pressed button's handler and schedules the next
 * call while entries remain. The mutex guards the queue alone, and is never held while an alert is
 * open or a handler runs. The overload for errors only picks texts and buttons and then uses the
 * same queue.
 */
#include "ExtensionsAndHelpers/AlertService.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/ShellHooks.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace hv {

namespace {

// Does nothing while no main window controller is installed.
void logOut(bool deleteLocalData) {
    if (MainWindowControllerHooks *controller = MainWindowControllerHooks::instance()) {
        controller->logOut(deleteLocalData);
    }
}

bool isMainThread() {
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

AlertService::Action AlertService::Action::ok(std::function<void()> action) {
    return Action{localized("Ok"), std::move(action)};
}

AlertService::Action AlertService::Action::cancel(std::function<void()> action) {
    return Action{localized("Cancel"), std::move(action)};
}

AlertService::AlertService() = default;

AlertService::~AlertService() = default;

AlertService &AlertService::shared() {
    // Kept for the life of the process: queued alerts refer to it until the main loop ends.
    static AlertService *const service = new AlertService();
    return *service;
}

void AlertService::show(const QString &title, const QString &message, Action first, std::optional<Action> second,
                        std::optional<Action> third, AlertStyle style) {
    Request request{title, message, style, {std::move(first)}};
    if (second) {
        request.actions << std::move(*second);
    }
    // The position in the list is the index the presenter reports, so a third button given without
    // a second becomes index 1.
    if (third) {
        request.actions << std::move(*third);
    }
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(request));
    }
    // Called after the lock is released. One call is queued for each request; a call that finds
    // the queue empty simply returns.
    scheduleNext();
}

void AlertService::show(const HourvaneError &error, const std::optional<QString> &title,
                        const std::optional<QString> &message) {
    using Server = HourvaneError::Server;
    // Tested before everything else, so these errors stay silent even when the caller gives a
    // title or a message.
    if (error.kind() == HourvaneError::Kind::cancelled || error.isServerError(Server::accountNotVerified)) {
        return;
    }
    // The caller's title and message are not used here or for a suspended account: both have fixed
    // texts.
    if (error.requiresSignIn()) {
        showAuthenticationError();
        return;
    }
    if (error.isServerError(Server::notAcceptable)) {
        // The service's answer for a suspended account.
        const QString supportEmail = Constants::supportEmail();
        if (supportEmail.isEmpty()) {
            Logger::log(QStringLiteral("No support e-mail address is set for this build"), Logger::Level::error);
        }
        show(localized("You've been logged out"),
             localized(QStringLiteral("You’ve been logged out since your account was suspended. Contact ") +
                       supportEmail + QStringLiteral(" for more information.")),
             Action::ok([] { logOut(true); }));
        return;
    }
    // A locked workspace keeps its own title over the caller's; the message can still be the
    // caller's.
    const QString shownTitle = error.isServerError(Server::workspaceLockedDueToTransfer)
                                   ? localized("Workspace locked")
                                   : title.value_or(localized("Something went wrong"));
    show(shownTitle, message.value_or(error.message()), Action::ok());
}

void AlertService::setPresenter(AlertPresenter *presenter) {
    // The presenter is not owned, and nullptr makes presenter() fall back to the message box.
    m_presenter = presenter;
}

void AlertService::showAuthenticationError() {
    const MainWindowControllerHooks *controller = MainWindowControllerHooks::instance();
    // An authentication failure during sign-in or at the splash screen shows nothing.
    if (!controller || !controller->isMainState()) {
        return;
    }
    show(localized("Authentication error"), localized("There was a problem with authentication. Please re-login."),
         Action::ok([] { logOut(false); }));
}

void AlertService::scheduleNext() {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        Logger::log(QStringLiteral("An alert was asked for before the application started"), Logger::Level::error);
        // The request stays in the queue. The first show() after the application exists opens it,
        // and the check at the end of runModalAlert() then brings up the later ones.
        return;
    }
    QMetaObject::invokeMethod(
        application, [this] { runModalAlert(); }, Qt::QueuedConnection);
}

void AlertService::runModalAlert() {
    Q_ASSERT(isMainThread());
    // An alert that is open keeps the others waiting, also while its modal loop runs this queue.
    if (m_presenting) {
        // This call is used up without opening anything; the open alert looks at the queue again
        // when it is done.
        return;
    }
    Request request;
    {
        const std::lock_guard lock(m_mutex);
        if (m_waiting.empty()) {
            return;
        }
        // Taken out of the queue before the modal loop starts, since show() may add entries while
        // the alert is open; the handlers live on in the local request.
        request = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    m_presenting = true;

    Alert alert{request.title, request.message, request.style, {}, AppSharedData::showAppOnTopOfAllWindowses()};
    for (const Action &action : std::as_const(request.actions)) {
        alert.buttonTitles << action.title;
    }
    const std::optional<int> pressed = presenter().runModal(alert);
    // An alert closed without a button, or an index outside the list, runs no handler. With two
    // buttons, only 0 and 1 pass.
    if (pressed && *pressed >= 0 && *pressed < request.actions.size()) {
        if (const std::function<void()> &handler = request.actions[*pressed].action) {
            // Caught here so that a failing handler still reaches the reset of m_presenting below;
            // otherwise no further alert would open.
            try {
                handler();
            } catch (const HourvaneError &error) {
                Logger::log(error);
            } catch (const std::exception &error) {
                Logger::log(QStringLiteral("An alert's button failed: ") + QString::fromUtf8(error.what()),
                            Logger::Level::error);
            }
        }
    }

    // Reset only after the handler, so that an event loop run by the handler cannot open the next
    // alert early.
    m_presenting = false;
    bool more = false;
    {
        const std::lock_guard lock(m_mutex);
        more = !m_waiting.empty();
    }
    if (more) {
        // The next alert opens from a new event of the main loop, not from inside this call, so a
        // long queue does not nest.
        scheduleNext();
    }
}

AlertPresenter &AlertService::presenter() {
    if (m_presenter) {
        return *m_presenter;
    }
    // Made at the first alert that needs it and kept afterwards, also while another presenter is
    // installed.
    if (!m_messageBox) {
        m_messageBox = std::make_unique<MessageBoxAlertPresenter>();
    }
    return *m_messageBox;
}

} // namespace hv
