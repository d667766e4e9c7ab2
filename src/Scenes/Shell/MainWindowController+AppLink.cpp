/*
 * Takes an invitation link from its notification to a joined workspace. handleAppLink extracts the
 * link, acceptInvite looks the invitation up and asks the user when the current account or
 * workspace differs, and acceptInvitation then either joins directly or, for a workspace that
 * requires SSO, logs out with a redirect to sign-in. The lookups and the joining are coroutines
 * during which the controller may be destroyed, so they hold it by QPointer and test that after
 * waiting.
 */
#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/NetworkManager.h"
#include "Scenes/_Components/AppLink.h"

namespace hv {

namespace {

// Clears the loading flag on every way out of the operation that set it.
class LoadingScope {
public:
    // Calls the setter at once, without testing the controller, so a scope must be created while
    // the controller is alive.
    LoadingScope(QPointer<MainWindowController> controller, std::function<void(bool)> set)
        : m_controller(std::move(controller)), m_set(std::move(set)) {
        m_set(true);
    }
    ~LoadingScope() {
        // The setters passed in capture the bare controller, which may have been destroyed while
        // the coroutine waited; calling them then would touch a dead object.
        if (m_controller) {
            m_set(false);
        }
    }
    // A copy would clear the flag when it was destroyed, while the operation was still going on.
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;

private:
    QPointer<MainWindowController> m_controller;
    std::function<void(bool)> m_set;
};

// These two errors get the message about an expired invitation; joinInvitedWorkspace shows other
// failures as they are.
bool isExpiredInvitation(const HourvaneError &error) {
    return error.isServerError(HourvaneError::Server::notFound) ||
           error.isServerError(HourvaneError::Server::invitationLinkExpired);
}

} // namespace

// The application hands over the address it was opened with; only an invitation of a trusted front end is
// taken (AppLink::fromUrl).
void MainWindowController::handleAppLink(const Notification &notification) {
    const QVariant value = notification.userInfo.value(NotificationUserInfoKey::appLink);
    std::optional<AppLink> link;
    // The value is either a ready AppLink or a QUrl that still has to be parsed. Another type, or
    // an address that fromUrl rejects, leaves the link empty and the notification is ignored.
    if (value.canConvert<AppLink>() && value.metaType() == QMetaType::fromType<AppLink>()) {
        link = value.value<AppLink>();
    } else if (value.metaType() == QMetaType::fromType<QUrl>()) {
        link = AppLink::fromUrl(value.toUrl());
    }
    if (link) {
        handle(*link);
    }
}

void MainWindowController::handle(const AppLink &appLink) {
    launch([this, appLink] { return acceptInvite(appLink.baseUrl, appLink.code); }, this);
}

// The strings are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<> MainWindowController::acceptInvite(QString baseUrl, QString code) {
    // A code that the service could never take is expired at once, before any server is asked.
    if (!NetworkManager::isValidInvitationId(code)) {
        showInvitationExpired();
        co_return;
    }
    QPointer<MainWindowController> self(this);
    std::optional<Invitation> invitation;
    {
        // The inner block ends the loading state before a message or question is shown below.
        const LoadingScope loading(self, [this](bool on) { setLoading(on); });
        try {
            QCoro::Task<std::shared_ptr<AuthProvider>> making = AuthProvider::make(baseUrl);
            AuthCoordinator::Provider provider = co_await std::move(making);
            QCoro::Task<AuthUserInfo::WithWorkspace> lookup = provider->invitation(code);
            AuthUserInfo::WithWorkspace response = co_await std::move(lookup);
            // Assigned last, once both requests have succeeded, so the invitation is either
            // complete or absent.
            invitation = Invitation{code, std::move(response), std::move(provider)};
        } catch (const std::exception &) {
            // Whatever failed, the link cannot be used.
        }
    }
    // The controller may have gone during the waits, so no member can be used before this test.
    if (!self) {
        co_return;
    }
    if (!invitation) {
        showInvitationExpired();
        co_return;
    }

    // Read after the waits, since the session may have changed during them. Say Ann is signed in
    // to workspace 1: an invitation for Bob asks to switch accounts, one for Ann to workspace 2
    // asks to join, and one for Ann to workspace 1 goes straight on. Signed out, the provider is
    // null and neither question is asked.
    DataProvider *provider = dataProvider();
    const AuthUserInfo &invited = invitation->response.info;
    const Organization::Workspace &workspace = invitation->response.workspace;
    if (provider && provider->user().email != invited.email) {
        // clang-format off
        const QString format = localized("You are currently signed in as {email}\n\nHowever,\n{email}\nis invited to join {workspace-name} workspace.");
        // clang-format on
        const QString message = stringWithFormat(format, {provider->user().email, invited.email, workspace.name});
        AlertService::shared().show(localized("Switch to accept invitation"), message,
                                    {localized("Switch account"),
                                     [self, invitation = *invitation] {
                                         if (!self) {
                                             return;
                                         }
                                         // Switching clears the local data, so it asks first when that would
                                         // lose unsynchronised changes.
                                         self->confirmLogOut([self, invitation] {
                                             if (self) {
                                                 self->logOut(nullptr, true);
                                                 self->acceptInvitation(invitation, true);
                                             }
                                         });
                                     }},
                                    AlertService::Action{localized("Stay on current account"), {}});
        co_return;
    }
    if (provider && provider->workspace().id != workspace.id) {
        AlertService::shared().show(
            localized("Join workspace"),
            stringWithFormat(localized("This will join you and switch to {workspace-name} now?"), {workspace.name}),
            {localized("Proceed"),
             [self, invitation = *invitation] {
                 if (self) {
                     self->acceptInvitation(invitation);
                 }
             }},
            AlertService::Action::cancel());
        co_return;
    }
    acceptInvitation(std::move(*invitation));
}

// Reached at once or after a confirmed question. The flag says that the previous account was
// logged out just before for the sake of this invitation.
void MainWindowController::acceptInvitation(Invitation invitation, bool afterAccountSwitch) {
    const Organization::Workspace &workspace = invitation.response.workspace;
    if (!workspace.requireSSO) {
        // The workspace reference points into the invitation that is moved away here, so it must
        // not be used after this statement.
        launch([this, invitation = std::move(invitation),
                afterAccountSwitch] { return joinInvitedWorkspace(invitation, afterAccountSwitch); },
               this);
        return;
    }
    // The person is already signed in to that workspace: there is nothing to join and nobody to sign out.
    if (const DataProvider *provider = dataProvider(); provider &&
                                                       provider->user().email == invitation.response.info.email &&
                                                       provider->workspace().id == workspace.id) {
        return;
    }
    // Carries all that sign-in needs to continue at this workspace, because the session is gone by
    // the time it is used. If the user declines to log out, the redirect is dropped and the
    // session stays.
    AuthCoordinator::Redirect redirect{
        AuthCoordinator::SubdomainNavItem(invitation.provider, invitation.response.info, workspace)};
    QPointer<MainWindowController> self(this);
    confirmLogOut([self, redirect = std::move(redirect)] {
        if (self) {
            self->logOut(nullptr, true, redirect);
        }
    });
}

// The invitation is a copy owned by the coroutine, so its provider stays available through every
// wait.
QCoro::Task<> MainWindowController::joinInvitedWorkspace(Invitation invitation, bool afterAccountSwitch) {
    QPointer<MainWindowController> self(this);
    const LoadingScope loading(self, [this](bool on) { setLoading(on); });
    std::optional<HourvaneError> failure;
    try {
        QCoro::Task<AuthResponse> acceptance = invitation.provider->acceptInvitation(invitation.code);
        const AuthResponse response = co_await std::move(acceptance);
        if (!self) {
            co_return;
        }
        const Organization::Workspace &workspace = invitation.response.workspace;
        // The service answers in different forms: access data starts a session for the workspace
        // right away, while an exchange needs further steps, which the sign-in coordinator takes
        // over. Another payload means that the workspace could not be set.
        if (const auto *access = std::get_if<AuthResponse::Access>(&response.payload())) {
            QCoro::Task<> start = startSession({workspace.id, *access, invitation.provider});
            co_await std::move(start);
        } else if (std::holds_alternative<AuthResponse::Exchange>(response.payload())) {
            if (afterAccountSwitch && !invitation.response.info.hasAcceptedTerms) {
                AlertService::shared().show(localized("Workspace couldn't be set."),
                                            localized("This invitation link has expired"), AlertService::Action::ok());
            } else if (AuthCoordinator *coordinator = authCoordinator()) {
                QCoro::Task<> entering =
                    coordinator->enter(workspace, invitation.response.info, response, invitation.provider, nullptr);
                co_await std::move(entering);
            }
        } else {
            AlertService::shared().show(localized("Workspace couldn't be set."), QString(), AlertService::Action::ok());
        }
    } catch (const HourvaneError &error) {
        failure = error;
    }
    // An empty failure means that the attempt ended without a HourvaneError and there is nothing
    // to report.
    if (!self || !failure) {
        co_return;
    }
    if (isExpiredInvitation(*failure)) {
        showInvitationExpired();
    } else {
        AlertService::shared().show(*failure);
    }
}

void MainWindowController::showInvitationExpired() {
    AlertService::shared().show(localized("Invitation expired"), localized("This invitation link has expired"),
                                AlertService::Action::ok());
}

} // namespace hv
