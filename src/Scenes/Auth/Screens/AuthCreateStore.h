#pragma once

#include "Models/AuthResponse.h"
#include "Models/Organization.h"
#include "Models/Token.h"
#include "Scenes/Auth/AuthProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace hv {

class SignInTasks;

// The work of the create steps: each sends its one request and hands the access it brings on, while the step
// is there. A refusal is shown: joining a workspace and creating an organisation in their own alert with the
// service's message, creating a workspace in the alert service's. Main thread only.
class AuthCreateStore : public QObject {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(AuthResponse::Access)>;

    AuthCreateStore(std::shared_ptr<AuthProvider> provider, OnSuccess onSuccess, QObject *parent = nullptr);

    const SignInTasks &tasks() const { return *m_tasks; }

    // Joins the workspace accepting the terms, with a maker-account token of the global server where the
    // workspace lives on a regional server or a sub-domain that signs in by no single sign-on.
    void joinWorkspace(std::shared_ptr<AuthProvider> globalProvider, Organization::Workspace workspace, Token token,
                       QString name);
    // With the terms accepted before, only the organisation's name is sent; otherwise the user's name too.
    void createOrganization(QString exchangeToken, bool hasAcceptedTerms, QString name, QString organizationName);
    void createWorkspace(QString exchangeToken, QString organizationId, QString workspaceName, bool acceptTerms);

private:
    enum class Refusal { ownAlert, serviceAlert };
    using Request = std::function<QCoro::Task<AuthResponse::Access>()>;
    void handOn(Request request, Refusal refusal);

    std::shared_ptr<AuthProvider> m_provider;
    OnSuccess m_onSuccess;
    SignInTasks *m_tasks;
};

} // namespace hv
