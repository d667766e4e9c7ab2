/*
 * Fetches all that a session needs in another workspace through a separate client for the target
 * server, then hands it to the provider in one moveSession call. The provider may vanish at any
 * co_await, so it is checked after each one, and its loss ends the switch with false and no alert.
 * Progress lives as a child of the provider and counts the holds on it, which lets begin turn away
 * a second switch. run does not call begin; taking the hold is left to its caller.
 */
#include "Scenes/Settings/WorkspaceSwitch.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Models/AuthInfo.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/SignInHosts.h"

#include <memory>

namespace hv::WorkspaceSwitch {

namespace {

// The provider went away while a step was under way: the switch ends without a word.
void checkAlive(const QPointer<DataProvider> &provider) {
    // The exception is caught in run, where the same null pointer keeps the alert from being
    // shown.
    if (!provider) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
}

} // namespace

// The object is looked up by type among the provider's direct children, so there is no separate
// registry to keep, and a new one is freed with its provider.
Progress &Progress::of(DataProvider &provider) {
    auto *progress = provider.findChild<Progress *>(QString(), Qt::FindDirectChildrenOnly);
    return progress ? *progress : *new Progress(&provider);
}

Progress::Hold::Hold(Progress &progress) : m_progress(&progress) {
    ++progress.m_switches;
    emit progress.changed();
}

Progress::Hold::~Hold() {
    // Null when the provider, and the Progress with it, was destroyed before the hold.
    if (m_progress) {
        --m_progress->m_switches;
        emit m_progress->changed();
    }
}

// The count falls when the last copy of the pointer goes. A first call takes it from 0 to 1; a
// second call meanwhile returns null and leaves it at 1.
std::shared_ptr<Progress::Hold> Progress::begin(DataProvider &provider) {
    Progress &progress = of(provider);
    if (progress.isSwitching()) {
        return nullptr;
    }
    return std::make_shared<Hold>(progress);
}

bool admitsHost(const Organization::Workspace &workspace, const std::function<void()> &signOut) {
    // The address comes from the service's answer; the session's tokens go only where a sign-in may send them.
    if (SignInHosts::shared().admits(workspace.url)) {
        return true;
    }
    // The alert is already shown here, so a caller that gets false has nothing more to report.
    showFailure(HourvaneError(HourvaneError::Kind::somethingWentWrong), signOut);
    return false;
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references could dangle after the first suspension.
QCoro::Task<bool> run(QPointer<DataProvider> provider, Organization::Workspace workspace,
                      std::function<void()> signOut) {
    if (!provider) {
        co_return false;
    }
    if (!admitsHost(workspace, signOut)) {
        co_return false;
    }
    try {
        const Token exchange = co_await provider->vuroExchangeToken(workspace.id);
        checkAlive(provider);

        auto target = std::make_unique<NetworkManager>(workspace.url);
        target->setReachability(&provider->reachability());
        co_await target->boot();
        checkAlive(provider);
        SignInHosts::shared().addNamedBy(target->settings());

        // Read only now, after the earlier waits, so that credentials renewed in the meantime are
        // the ones sent.
        const AuthInfo current = provider->authInfo();
        const AuthResponse::Access access =
            co_await target->loginWithVuroExchange(exchange.value(), current.accessToken, current.refreshToken);
        checkAlive(provider);
        // Both fetched with the new server's client and token before the session takes anything of them.
        const User user = co_await target->getUser(access.user.id, access.token);
        checkAlive(provider);
        const Workspace fetched = co_await target->getWorkspace(workspace.id, access.token);
        checkAlive(provider);

        // No suspension lies between the last check and this call, so the provider is still there.
        provider->moveSession(target->settings(), AuthInfo(access), user, fetched);
        NotificationCenter::defaultCenter().post(NotificationName::hideScreenRecordingConsentInformation);
        co_return true;
    } catch (const HourvaneError &error) {
        if (provider) {
            showFailure(error, signOut);
        }
    } catch (const std::exception &) {
        // Not an error of the service or the network: nothing to tell the user.
    }
    co_return false;
}

// A locked workspace gets a plain notice, and the logged-out case signs out only when its action
// runs. The callback is moved into that action because the alert can outlast this call; an empty
// callback is skipped.
void showFailure(const HourvaneError &error, std::function<void()> signOut) {
    AlertService &alerts = AlertService::shared();
    if (error.isServerError(HourvaneError::Server::workspaceLockedDueToTransfer)) {
        alerts.show(QStringLiteral("Workspace locked"), error.message(), AlertService::Action::ok());
    } else if (error.isServerError(HourvaneError::Server::notAcceptable)) {
        alerts.show(localized("You've been logged out"), error.message(),
                    AlertService::Action::ok([signOut = std::move(signOut)] {
                        if (signOut) {
                            signOut();
                        }
                    }));
    } else {
        alerts.show(error, std::nullopt, localized("Workspace couldn't be set"));
    }
}

} // namespace hv::WorkspaceSwitch
