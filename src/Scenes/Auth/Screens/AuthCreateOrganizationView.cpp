/*
 * Lays out the step for creating an organisation, in a long or a short form chosen once by
 * hasAcceptedTerms. The long form adds the user's name and the terms row; in the short form both
 * pointers stay null, and the code that uses them has to allow for that. Edits run through
 * updateButton, and create() hands the input to AuthCreateStore.
 */
#include "Scenes/Auth/Screens/AuthCreateOrganizationView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/BannerView.h"

namespace hv {

AuthCreateOrganizationView::AuthCreateOrganizationView(std::shared_ptr<AuthProvider> provider, QString subtitle,
                                                       QString token, bool hasAcceptedTerms, QString name,
                                                       std::function<void(AuthResponse::Access)> onSuccess,
                                                       std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_store(new AuthCreateStore(std::move(provider), std::move(onSuccess), this)),
      m_token(std::move(token)), m_hasAcceptedTerms(hasAcceptedTerms) {
    m_banner = new BannerView(
        localized("You don't have access to any of the organizations. Create your own to continue to app."),
        std::nullopt, BannerView::Level::info);
    QList<QWidget *> fields;
    // The order of appending is the order on screen: name, organisation, terms in the long form,
    // the organisation alone in the short one.
    if (!m_hasAcceptedTerms) {
        m_name = new AuthTextField(localized("Enter your name"));
        m_name->setText(name);
        fields.append(m_name);
    }
    m_organization = new AuthTextField(localized("Enter company or organization name"));
    fields.append(m_organization);
    if (!m_hasAcceptedTerms) {
        m_terms = new TermsRow(AuthProvider::termsOfUseText());
        fields.append(m_terms);
    }
    m_create = new AuthButton(localized("Create"), AuthButton::Style::prominent);
    auto *content = screenParts::column({m_banner, screenParts::column(fields, 12), m_create}, 24);
    screenParts::stepFrame(this, localized("Create account"), std::move(subtitle), std::move(onCancel), content);
    m_tasks = new ScreenTasks(this, m_store->tasks());
    if (m_name) {
        connect(m_name, &AuthTextField::textChanged, this, &AuthCreateOrganizationView::updateButton);
    }
    if (m_terms) {
        connect(m_terms, &TermsRow::acceptedChanged, this, &AuthCreateOrganizationView::updateButton);
    }
    connect(m_organization, &AuthTextField::textChanged, this, &AuthCreateOrganizationView::updateButton);
    // Return is wired to submit from the organisation field, which both forms have.
    screenParts::submitOnReturn(m_organization, m_create, [this] { create(); });
    connect(m_create, &QPushButton::clicked, this, &AuthCreateOrganizationView::create);
    // Sets the button's first state, since the name was filled in before its signal was connected.
    updateButton();
}

void AuthCreateOrganizationView::updateButton() {
    // The flag must be tested first: when it is true the terms row and name field do not exist,
    // and the short circuit keeps them from being dereferenced.
    const bool termsDone = m_hasAcceptedTerms || (m_terms->isAccepted() && !m_name->text().isEmpty());
    m_create->setEnabled(termsDone && !m_organization->text().isEmpty());
}

void AuthCreateOrganizationView::create() {
    // The empty name of the short form is never sent, as the store leaves the name out when the
    // terms were accepted before.
    m_store->createOrganization(m_token, m_hasAcceptedTerms, m_name ? m_name->text() : QString(),
                                m_organization->text());
}

} // namespace hv
