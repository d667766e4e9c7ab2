#pragma once

#include "Models/Organization.h"
#include "Models/Token.h"
#include "Scenes/Auth/AuthProvider.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace hv {

class SignInTasks;

// The workspaces a sign-in may enter, and the decline of an invitation among them: on the workspace's own
// regional server where it lives on one. Once none is left, onDeclineAll goes on with what remains. Main
// thread only.
class AuthWorkspacePickerStore : public QObject {
    Q_OBJECT
public:
    AuthWorkspacePickerStore(std::shared_ptr<AuthProvider> provider, QList<Organization> organizations, Token token,
                             std::function<void(QList<Organization>)> onDeclineAll, QObject *parent = nullptr);

    // The list after a declined workspace: organisations of an exchange sign-in that are left empty go.
    static QList<Organization> removing(const QList<Organization> &organizations, const QString &workspaceId,
                                        Token::Kind tokenKind);

    const QList<Organization> &organizations() const { return m_organizations; }
    const SignInTasks &tasks() const { return *m_tasks; }

    // Declines at once; the caller has asked the user.
    void decline(const Organization::Workspace &workspace);

signals:
    void organizationsChanged();

private:
    QCoro::Task<> declining(Organization::Workspace workspace);

    std::shared_ptr<AuthProvider> m_provider;
    QList<Organization> m_organizations;
    Token m_token;
    std::function<void(QList<Organization>)> m_onDeclineAll;
    SignInTasks *m_tasks;
};

} // namespace hv
