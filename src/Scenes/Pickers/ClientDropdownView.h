#pragma once

#include "Models/Client.h"
#include "Scenes/Pickers/PagedPicker.h"
#include "Scenes/Pickers/PickerView.h"

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class DataProvider;

// The picker of one client of the current workspace, or of no client: the workspace's clients page by page,
// searched by the typed text, with a row that proposes the typed text as a new client when the owner gives
// onAdd. The owner sets the choice with setSelected() and hears the user's choice through selectedChanged.
class ClientDropdownView : public PickerView {
    Q_OBJECT
public:
    class Coordinator;

    // Whether a create row is offered is decided here, once.
    ClientDropdownView(DataProvider *provider, QString label, std::optional<Client> selected, AddAction onAdd,
                       QWidget *parent = nullptr);
    ~ClientDropdownView() override;

    const std::optional<Client> &selected() const { return m_selected; }
    void setSelected(std::optional<Client> client);

    Coordinator *coordinator() const { return m_coordinator.get(); }

signals:
    // The user chose a client, or no client.
    void selectedChanged(const std::optional<Client> &client);

protected:
    void updateComboBox() override;

private:
    friend class Coordinator;

    std::optional<Client> m_selected;
    std::unique_ptr<Coordinator> m_coordinator;
};

class ClientDropdownView::Coordinator final : public PagedPickerCoordinator<Client> {
public:
    Coordinator(ClientDropdownView *parent, DataProvider &provider)
        : PagedPickerCoordinator(provider), m_parent(parent) {}

    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override;

protected:
    QCoro::Task<QList<Client>> pageOf(DataProvider &provider, int number, std::optional<QString> query) override;
    QList<HourvaneDropdown::Item> makeItems(const QList<Client> &list, bool filtering) const override;
    std::optional<QString> nameOf(const Client &client) const override { return client.name; }
    bool isChosen(const std::optional<QString> &id) const override { return isIdOf(id, m_parent->m_selected); }
    AddAction onAdd() const override { return m_parent->m_onAdd; }

private:
    ClientDropdownView *m_parent;
};

} // namespace hv
