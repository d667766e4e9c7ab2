/*
 * Lets the user pick one client or none, through a coordinator that fetches the clients, turns
 * them into dropdown rows and receives the chosen row. The user's choice and the owner's both pass
 * through setSelected(), but only the user's is announced with selectedChanged. The picker owns
 * the coordinator, which keeps a plain pointer back to it.
 */
#include "Scenes/Pickers/ClientDropdownView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

ClientDropdownView::ClientDropdownView(DataProvider *provider, QString label, std::optional<Client> selected,
                                       AddAction onAdd, QWidget *parent)
    : PickerView(provider, std::move(label), HourvaneComboBox::Config::searchable(std::nullopt), std::move(onAdd),
                 parent),
      m_selected(std::move(selected)), m_coordinator(std::make_unique<Coordinator>(this, *provider)) {
    // Called from the body because the coordinator does not exist yet while the PickerView base is
    // being constructed.
    start(m_coordinator.get(), true, stringWithFormat(localized("Create new {client}"), {provider->clientLabel()}));
}

ClientDropdownView::~ClientDropdownView() = default;

void ClientDropdownView::setSelected(std::optional<Client> client) {
    m_selected = std::move(client);
    updateComboBox();
}

void ClientDropdownView::updateComboBox() {
    m_comboBox->setStringValue(m_selected ? m_selected->name : QString());
    PickerView::updateComboBox();
}

void ClientDropdownView::Coordinator::comboBoxDidSelect(HourvaneComboBox *comboBox,
                                                        const std::shared_ptr<const RowConfig> &row) {
    comboBox->dropdown()->close();
    m_parent->setSelected(chosenRecord(row));
    // Emitted last, so a listener that calls selected() already gets the new choice.
    emit m_parent->selectedChanged(m_parent->m_selected);
}

QCoro::Task<QList<Client>> ClientDropdownView::Coordinator::pageOf(DataProvider &provider, int number,
                                                                   std::optional<QString> query) {
    return provider.clients(number, std::move(query));
}

QList<HourvaneDropdown::Item> ClientDropdownView::Coordinator::makeItems(const QList<Client> &list,
                                                                         bool filtering) const {
    QList<HourvaneDropdown::Item> items;
    // The row for no client leads the full list and is left out of search results.
    if (!filtering && m_parent->m_provider) {
        items << HourvaneDropdown::Item::row(std::optional<Client>(), std::nullopt,
                                             m_parent->m_provider->noClientText(), true);
    }
    QList<Client> sorted = list;
    // QString's order goes by character code, so "Zebra" comes before "apple"; clients of equal
    // name keep the order they arrived in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Client &a, const Client &b) { return a.name < b.name; });
    for (const Client &client : sorted) {
        items << HourvaneDropdown::Item::row(client, std::nullopt, client.name, true);
    }
    return items;
}

} // namespace hv
