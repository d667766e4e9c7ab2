/*
 * Declines an invitation in a coroutine and trims the declined workspace from the list the picker
 * shows. The server is asked first; only after it has answered without an error does the list
 * shrink, organizationsChanged go out and, with no workspace left, the onDeclineAll callback run.
 * A HourvaneError on the way is shown and leaves the list as it was.
 */
#include "Scenes/Auth/Screens/AuthWorkspacePickerStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Scenes/Auth/SignInTasks.h"

#include <QPointer>

#include <algorithm>

namespace hv {

AuthWorkspacePickerStore::AuthWorkspacePickerStore(std::shared_ptr<AuthProvider> provider,
                                                   QList<Organization> organizations, Token token,
                                                   std::function<void(QList<Organization>)> onDeclineAll,
                                                   QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_organizations(std::move(organizations)),
      m_token(std::move(token)), m_onDeclineAll(std::move(onDeclineAll)), m_tasks(new SignInTasks(this)) {}

// With w1 in A and w2 in B, removing w1 leaves only B for an exchange token; for another kind, A
// stays with no workspaces.
QList<Organization> AuthWorkspacePickerStore::removing(const QList<Organization> &organizations,
                                                       const QString &workspaceId, Token::Kind tokenKind) {
    QList<Organization> result;
    for (const Organization &organization : organizations) {
        QList<Organization::Workspace> left;
        for (const Organization::Workspace &workspace : organization.workspaces) {
            if (workspace.id != workspaceId) {
                left.append(workspace);
            }
        }
        if (tokenKind == Token::Kind::exchange && left.isEmpty()) {
            continue;
        }
        Organization kept = organization;
        kept.workspaces = left;
        result.append(kept);
    }
    return result;
}

void AuthWorkspacePickerStore::decline(const Organization::Workspace &workspace) {
    m_tasks->run([this, workspace] { return declining(workspace); });
}

QCoro::Task<> AuthWorkspacePickerStore::declining(Organization::Workspace workspace) {
    QPointer<AuthWorkspacePickerStore> self(this);
    // Provider and token are copied before the first wait, so the requests do not read the store,
    // which may be destroyed while they run.
    const auto provider = m_provider;
    const Token token = m_token;
    try {
        // The order matters: the decline needs both the token exchanged for this workspace and the
        // provider made from its url.
        if (workspace.isRegional()) {
            QCoro::Task<Token> exchange = provider->vuroExchange(workspace.id, token);
            const Token vuro = co_await std::move(exchange);
            QCoro::Task<std::shared_ptr<AuthProvider>> making = AuthProvider::make(workspace.url);
            const std::shared_ptr<AuthProvider> regional = co_await std::move(making);
            QCoro::Task<> request = regional->declineRegionalInvitation(workspace.id, vuro);
            co_await std::move(request);
        } else {
            QCoro::Task<> request = provider->declineRegionalInvitation(workspace.id, token);
            co_await std::move(request);
        }
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_organizations = removing(m_organizations, workspace.id, m_token.kind());
    emit organizationsChanged();
    // True for an empty list as well, which is what an exchange sign-in has after its last
    // workspace is gone.
    const bool noneLeft =
        std::all_of(m_organizations.cbegin(), m_organizations.cend(),
                    [](const Organization &organization) { return organization.workspaces.isEmpty(); });
    if (noneLeft) {
        // The callback runs from a local copy, so it stays alive even if it destroys the store
        // that holds the member.
        const auto onDeclineAll = m_onDeclineAll;
        onDeclineAll(m_organizations);
    }
}

} // namespace hv
