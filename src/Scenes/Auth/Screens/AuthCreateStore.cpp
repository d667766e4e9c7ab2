/*
 * Sends the requests behind the create steps and reports how they ended. Each public method packs
 * its input and the shared provider into a request and gives it to handOn, which runs it through
 * SignInTasks, shows a refusal in the alert that the method chose, and passes a granted access to
 * onSuccess. The store may be destroyed while a request is under way, so the requests hold their
 * own copies and handOn checks that the store is still there.
 */
#include "Scenes/Auth/Screens/AuthCreateStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/SignInSteps.h"
#include "Scenes/Auth/SignInTasks.h"

#include <QPointer>

namespace hv {

namespace {

// The parameters are taken by value so that they live in the coroutine's frame across both awaits.
QCoro::Task<AuthResponse::Access> enter(std::shared_ptr<AuthProvider> provider,
                                        std::shared_ptr<AuthProvider> globalProvider, Organization::Workspace workspace,
                                        Token token, QString name) {
    // A regional workspace without single sign-on takes two requests, and the exchanged token
    // replaces the original for the second. With requireSSO set, or without a global provider, the
    // original token is sent in a single request.
    if (globalProvider && !workspace.requireSSO && workspace.isRegionalOrOnSubdomain()) {
        QCoro::Task<Token> exchange = globalProvider->vuroExchange(workspace.id, token);
        token = co_await std::move(exchange);
    }
    QCoro::Task<AuthResponse::Access> entering =
        provider->acceptRegionalInvitationAcceptingTerms(workspace.id, token, name);
    AuthResponse::Access answer = co_await std::move(entering);
    co_return answer;
}

} // namespace

AuthCreateStore::AuthCreateStore(std::shared_ptr<AuthProvider> provider, OnSuccess onSuccess, QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_onSuccess(std::move(onSuccess)),
      m_tasks(new SignInTasks(this)) {}

void AuthCreateStore::joinWorkspace(std::shared_ptr<AuthProvider> globalProvider, Organization::Workspace workspace,
                                    Token token, QString name) {
    handOn([provider = m_provider, globalProvider = std::move(globalProvider), workspace = std::move(workspace),
            token = std::move(token),
            name = std::move(name)] { return enter(provider, globalProvider, workspace, token, name); },
           Refusal::ownAlert);
}

void AuthCreateStore::createOrganization(QString exchangeToken, bool hasAcceptedTerms, QString name,
                                         QString organizationName) {
    handOn(
        [provider = m_provider, exchangeToken = std::move(exchangeToken), hasAcceptedTerms, name = std::move(name),
         organizationName = std::move(organizationName)] {
            // The name is used only in the second case; with the terms accepted before it is
            // ignored.
            return hasAcceptedTerms ? provider->createVuroOrganization(exchangeToken, organizationName)
                                    : provider->acceptTerms(exchangeToken, name, organizationName);
        },
        Refusal::ownAlert);
}

void AuthCreateStore::createWorkspace(QString exchangeToken, QString organizationId, QString workspaceName,
                                      bool acceptTerms) {
    handOn(
        [provider = m_provider, exchangeToken = std::move(exchangeToken), organizationId = std::move(organizationId),
         workspaceName = std::move(workspaceName), acceptTerms] {
            return provider->signUpVuroAccount(exchangeToken, organizationId, workspaceName, acceptTerms);
        },
        Refusal::serviceAlert);
}

void AuthCreateStore::handOn(Request request, Refusal refusal) {
    // The lambda is a coroutine, and its captures live in the closure object rather than in the
    // coroutine's frame, so the closure has to be kept until the task has ended.
    m_tasks->run([self = QPointer<AuthCreateStore>(this), request = std::move(request), refusal]() -> QCoro::Task<> {
        std::optional<AuthResponse::Access> access;
        try {
            QCoro::Task<AuthResponse::Access> sending = request();
            access = co_await std::move(sending);
        } catch (const HourvaneError &error) {
            // A refusal is shown even if the store has gone by now, as nothing here reads it.
            // Exceptions of other types are not caught and leave through the task.
            if (refusal == Refusal::ownAlert) {
                signInSteps::alert(localized("Something went wrong"), error.message());
            } else {
                AlertService::shared().show(error);
            }
            co_return;
        }
        // The step was closed while the request was under way: the access is dropped and onSuccess
        // is not called.
        if (!self) {
            co_return;
        }
        // The hand-over may end this step from inside.
        const OnSuccess onSuccess = self->m_onSuccess;
        // The access is set by now, because the failing path returned in the handler.
        onSuccess(*access);
    });
}

} // namespace hv
