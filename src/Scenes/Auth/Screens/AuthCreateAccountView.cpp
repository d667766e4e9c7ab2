/*
 * Lays out the step for joining a workspace and passes its input to AuthCreateStore. Edits of the
 * name and the terms run through updateButton, which decides whether the button can be pressed; a
 * click or Return in the name field leads to create(). The store sends the request and calls
 * onSuccess, while cancelling goes straight to the caller's closure.
 */
#include "Scenes/Auth/Screens/AuthCreateAccountView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthTextField.h"

namespace hv {

AuthCreateAccountView::AuthCreateAccountView(std::shared_ptr<AuthProvider> provider,
                                             std::shared_ptr<AuthProvider> globalProvider, QString subtitle,
                                             Organization::Workspace workspace, Token token, QString name,
                                             std::function<void(AuthResponse::Access)> onSuccess,
                                             std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_store(new AuthCreateStore(std::move(provider), std::move(onSuccess), this)),
      m_globalProvider(std::move(globalProvider)), m_workspace(std::move(workspace)), m_token(std::move(token)) {
    m_name = new AuthTextField(localized("Enter your name"));
    m_name->setText(name);
    m_terms = new TermsRow(AuthProvider::termsOfUseText());
    m_create = new AuthButton(localized("Create"), AuthButton::Style::prominent);
    auto *content = screenParts::column({screenParts::column({m_name, m_terms}, 12), m_create}, 24);
    screenParts::stepFrame(this, localized("Create account"), std::move(subtitle), std::move(onCancel), content);
    m_tasks = new ScreenTasks(this, m_store->tasks());
    connect(m_name, &AuthTextField::textChanged, this, &AuthCreateAccountView::updateButton);
    connect(m_terms, &TermsRow::acceptedChanged, this, &AuthCreateAccountView::updateButton);
    screenParts::submitOnReturn(m_name, m_create, [this] { create(); });
    connect(m_create, &QPushButton::clicked, this, &AuthCreateAccountView::create);
    // The name was filled in before the signals were connected, so the button's first state has to
    // be worked out here.
    updateButton();
}

void AuthCreateAccountView::updateButton() {
    // Accepted terms with an empty name keep the button disabled; adding a single character
    // enables it.
    m_create->setEnabled(m_terms->isAccepted() && !m_name->text().isEmpty());
}

void AuthCreateAccountView::create() {
    // The token and workspace stay in the members, so the step can be submitted again after a
    // refusal.
    m_store->joinWorkspace(m_globalProvider, m_workspace, m_token, m_name->text());
}

} // namespace hv
