#pragma once

#include "Scenes/Auth/Screens/AuthCreateStore.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;

namespace hv {

class AuthButton;
class AuthTextField;
class BannerView;
class ScreenTasks;
class TermsRow;

// A new workspace in one of the user's organisations, chosen from a menu. An organisation the user does not
// administer offers no form, only the hint to ask its admin.
class AuthCreateWorkspaceView : public QWidget {
    Q_OBJECT
public:
    AuthCreateWorkspaceView(std::shared_ptr<AuthProvider> provider, QString subtitle, bool hasAcceptedTerms,
                            QString token, QList<Organization> organizations, Organization selectedOrganization,
                            std::function<void(AuthResponse::Access)> onSuccess, std::function<void()> onCancel,
                            QWidget *parent = nullptr);

    void select(const Organization &organization);
    void create();

    const Organization &selectedOrganization() const { return m_selected; }
    BannerView *banner() const { return m_banner; }
    QWidget *organizationMenu() const { return m_menuBox; }
    QMenu *menu() const { return m_menu; }
    QLabel *selectedName() const { return m_selectedName; }
    AuthTextField *nameField() const { return m_name; }
    // Absent when the terms were accepted before.
    TermsRow *termsRow() const { return m_terms; }
    AuthButton *createButton() const { return m_create; }
    AuthCreateStore &store() const { return *m_store; }
    ScreenTasks *tasks() const { return m_tasks; }

private:
    void refresh();

    AuthCreateStore *m_store;
    bool m_hasAcceptedTerms;
    QString m_token;
    Organization m_selected;

    BannerView *m_banner;
    QWidget *m_menuBox;
    QMenu *m_menu;
    QLabel *m_selectedName;
    QWidget *m_form;
    AuthTextField *m_name;
    TermsRow *m_terms = nullptr;
    AuthButton *m_create;
    ScreenTasks *m_tasks;
};

} // namespace hv
