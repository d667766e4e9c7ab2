#include "Scenes/Auth/Screens/AuthCreateAccountView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthTextField.h"

namespace hv {

namespace {

// Enters the workspace accepting the terms, with a maker-account token of the global server where the workspace
// lives on a regional server or a sub-domain that signs in by no single sign-on.
QCoro::Task<AuthResponse::Access> enter(std::shared_ptr<AuthProvider> provider,
                                        std::shared_ptr<AuthProvider> globalProvider, Organization::Workspace workspace,
                                        Token token, QString name) {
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

AuthCreateAccountView::AuthCreateAccountView(std::shared_ptr<AuthProvider> provider,
                                             std::shared_ptr<AuthProvider> globalProvider, QString subtitle,
                                             Organization::Workspace workspace, Token token, QString name,
                                             std::function<void(AuthResponse::Access)> onSuccess,
                                             std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_provider(std::move(provider)), m_globalProvider(std::move(globalProvider)),
      m_workspace(std::move(workspace)), m_token(std::move(token)), m_onSuccess(std::move(onSuccess)) {
    m_name = new AuthTextField(localized("Enter your name"));
    m_name->setText(name);
    m_terms = new TermsRow(AuthProvider::termsOfUseText());
    m_create = new AuthButton(localized("Create"), AuthButton::Style::prominent);
    auto *content = screenParts::column({screenParts::column({m_name, m_terms}, 12), m_create}, 24);
    screenParts::stepFrame(this, localized("Create account"), std::move(subtitle), std::move(onCancel), content);
    m_tasks = new ScreenTasks(this);
    connect(m_name, &AuthTextField::textChanged, this, &AuthCreateAccountView::updateButton);
    connect(m_terms, &TermsRow::acceptedChanged, this, &AuthCreateAccountView::updateButton);
    screenParts::submitOnReturn(m_name, m_create, [this] { create(); });
    connect(m_create, &QPushButton::clicked, this, &AuthCreateAccountView::create);
    updateButton();
}

void AuthCreateAccountView::updateButton() {
    m_create->setEnabled(m_terms->isAccepted() && !m_name->text().isEmpty());
}

void AuthCreateAccountView::create() {
    m_tasks->run([this] {
        return screenParts::handOnAccess(this,
                                         enter(m_provider, m_globalProvider, m_workspace, m_token, m_name->text()),
                                         m_onSuccess, screenParts::Refusal::ownAlert);
    });
}

} // namespace hv
