#pragma once

#include "Scenes/Auth/Screens/AuthCreateStore.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace hv {

class AuthButton;
class AuthTextField;
class ScreenTasks;
class TermsRow;

// Joining a workspace with an exchange token: the user's name and the terms, then "Create", which exchanges
// the token at the global server first where the workspace lives on a regional server or a sub-domain.
class AuthCreateAccountView : public QWidget {
    Q_OBJECT
public:
    AuthCreateAccountView(std::shared_ptr<AuthProvider> provider, std::shared_ptr<AuthProvider> globalProvider,
                          QString subtitle, Organization::Workspace workspace, Token token, QString name,
                          std::function<void(AuthResponse::Access)> onSuccess, std::function<void()> onCancel,
                          QWidget *parent = nullptr);

    void create();

    AuthCreateStore &store() const { return *m_store; }
    AuthTextField *nameField() const { return m_name; }
    TermsRow *termsRow() const { return m_terms; }
    AuthButton *createButton() const { return m_create; }
    ScreenTasks *tasks() const { return m_tasks; }

private:
    void updateButton();

    AuthCreateStore *m_store;
    std::shared_ptr<AuthProvider> m_globalProvider;
    Organization::Workspace m_workspace;
    Token m_token;
    AuthTextField *m_name;
    TermsRow *m_terms;
    AuthButton *m_create;
    ScreenTasks *m_tasks;
};

} // namespace hv
