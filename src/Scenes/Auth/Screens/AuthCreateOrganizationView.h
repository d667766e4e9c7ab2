#pragma once

#include "Scenes/Auth/Screens/AuthCreateStore.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace hv {

class AuthButton;
class AuthTextField;
class BannerView;
class ScreenTasks;
class TermsRow;

// A new organisation for a user who belongs to none: its name and, unless the terms were accepted before, the
// user's name and the terms.
class AuthCreateOrganizationView : public QWidget {
    Q_OBJECT
public:
    AuthCreateOrganizationView(std::shared_ptr<AuthProvider> provider, QString subtitle, QString token,
                               bool hasAcceptedTerms, QString name, std::function<void(AuthResponse::Access)> onSuccess,
                               std::function<void()> onCancel, QWidget *parent = nullptr);

    void create();

    BannerView *banner() const { return m_banner; }
    // Both absent when the terms were accepted before.
    AuthTextField *nameField() const { return m_name; }
    TermsRow *termsRow() const { return m_terms; }
    AuthTextField *organizationField() const { return m_organization; }
    AuthButton *createButton() const { return m_create; }
    AuthCreateStore &store() const { return *m_store; }
    ScreenTasks *tasks() const { return m_tasks; }

private:
    void updateButton();

    AuthCreateStore *m_store;
    QString m_token;
    bool m_hasAcceptedTerms;
    BannerView *m_banner;
    AuthTextField *m_name = nullptr;
    AuthTextField *m_organization;
    TermsRow *m_terms = nullptr;
    AuthButton *m_create;
    ScreenTasks *m_tasks;
};

} // namespace hv
