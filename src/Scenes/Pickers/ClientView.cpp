/*
 * Fills the general create form with what a client needs: its texts, the rule for an empty name
 * and the save.
 */
#include "Scenes/Pickers/ClientView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/VersionedTextField.h"

namespace hv {

QString capitalizedWords(const QString &text) {
    // Lowered first, so "ACME client" becomes "Acme Client". Only white space starts a new word:
    // "sub-client" becomes "Sub-client".
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &character : result) {
        if (character.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            character = character.toUpper();
            wordStart = false;
        }
    }
    return result;
}

ClientView::ClientView(DataProvider *provider, const QString &name, std::function<void(const Client &)> onSave,
                       std::function<void()> onDismiss, QWidget *parent)
    : CreateForm(*provider, stringWithFormat(localized("{client} name"), {capitalizedWords(provider->clientLabel())}),
                 name, stringWithFormat(localized("Add {client}"), {provider->clientLabel()}), std::move(onDismiss),
                 parent),
      m_provider(provider), m_onSave(std::move(onSave)) {
    // The base constructor leaves the button's state unset, so a form opened without a name needs
    // this to start with adding disabled.
    updateAddButton();
}

bool ClientView::isNameEmpty() const {
    return nameField()->text().isEmpty();
}

void ClientView::createClient() {
    if (!m_provider) {
        return;
    }
    // Built before the save starts and captured by copy, so later typing does not alter what is
    // sent.
    const Client client = m_provider->newClient(nameField()->text());
    store().save<Client>([client](DataProvider &provider) { return provider.create(client); },
                         thenDismiss<Client>(m_onSave));
}

} // namespace hv
