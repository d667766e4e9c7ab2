#pragma once

#include "Models/Client.h"
#include "Scenes/Pickers/PagedPicker.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class DataProvider;

// The picker of one client of the current workspace, or of no client: the workspace's clients page by page,
// searched by the typed text, with a row that proposes the typed text as a new client when the owner gives
// onAdd. The owner sets the choice with setSelected() and hears the user's choice through selectedChanged.
class ClientDropdownView : public QWidget {
    Q_OBJECT
public:
    class Coordinator;

    // Whether a create row is offered is decided here, once: only for a picker made enabled with onAdd.
    ClientDropdownView(DataProvider *provider, QString label, std::optional<Client> selected,
                       std::function<void(HourvaneDropdown::AddProposal)> onAdd, QWidget *parent = nullptr);
    ~ClientDropdownView() override;

    const std::optional<Client> &selected() const { return m_selected; }
    void setSelected(std::optional<Client> client);
    void setLabel(QString label);

    DataProvider *provider() const;
    HourvaneComboBox *comboBox() const { return m_comboBox; }
    Coordinator *coordinator() const { return m_coordinator.get(); }

signals:
    // The user chose a client, or no client.
    void selectedChanged(const std::optional<Client> &client);

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class Coordinator;
    // Brings the combo box up to date with the choice, the label and the enabled state.
    void updateComboBox();

    QPointer<DataProvider> m_provider;
    QString m_label;
    std::optional<Client> m_selected;
    std::function<void(HourvaneDropdown::AddProposal)> m_onAdd;
    std::unique_ptr<Coordinator> m_coordinator;
    HourvaneComboBox *m_comboBox = nullptr;
};

class ClientDropdownView::Coordinator final : public PagedPickerCoordinator<Client> {
public:
    explicit Coordinator(ClientDropdownView *parent) : m_parent(parent) {}

    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override;

protected:
    Fetch firstPage() override;
    Fetch pageOf(int number, std::optional<QString> query) override;
    QList<HourvaneDropdown::Item> makeItems(const QList<Client> &list, bool filtering) const override;
    std::optional<QString> nameOf(const Client &client) const override { return client.name; }
    std::optional<QString> selectedId() const override;
    AddAction onAdd() const override { return m_parent->m_onAdd; }

private:
    ClientDropdownView *m_parent;
};

} // namespace hv
