#pragma once

#include "Models/Organization.h"
#include "Models/Workspace.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/_Components/HourvaneComboBox.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace hv {

// The workspace picker of the settings sheet: the current workspace's name in a combo box whose list holds the
// organisations' headers and workspace rows that the sheet made. It tells the sheet when its list opens and
// closes and hands over a workspace the user chose that is not the current one; it never switches itself.
class SettingsViewDropdownView : public QWidget {
    Q_OBJECT
public:
    class Coordinator;
    using OnSelection = std::function<void(const Organization::Workspace &)>;

    SettingsViewDropdownView(Binding<bool> isOpen, QString label, Workspace selected,
                             QList<HourvaneDropdown::Item> items, OnSelection onSelection, QWidget *parent = nullptr);
    ~SettingsViewDropdownView() override;

    // The list of the picker: each named organisation's header, then its workspaces; a workspace that is not
    // active is shown locked and cannot be chosen.
    static QList<HourvaneDropdown::Item> makeItems(const QList<Organization> &organizations);

    // The inputs changed: the list, the current workspace's name, the placeholder and the enabled state follow.
    void setInputs(Workspace selected, QList<HourvaneDropdown::Item> items);

    HourvaneComboBox *comboBox() const { return m_comboBox; }
    Coordinator *coordinator() const { return m_coordinator.get(); }
    const Workspace &selected() const { return m_selected; }

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class Coordinator;
    void apply();

    Binding<bool> m_isOpen;
    QString m_label;
    Workspace m_selected;
    QList<HourvaneDropdown::Item> m_items;
    OnSelection m_onSelection;
    std::unique_ptr<Coordinator> m_coordinator;
    HourvaneComboBox *m_comboBox = nullptr;
};

// Answers the combo box for the picker; the combo box holds it weakly, and both belong to the picker.
class SettingsViewDropdownView::Coordinator final : public QObject, public HourvaneComboBoxDelegate {
public:
    explicit Coordinator(SettingsViewDropdownView *parent) : m_parent(parent) {}

    void setItems(const QList<HourvaneDropdown::Item> &items);
    void setSelected(const Workspace &workspace);

    void comboBoxTextDidChange(HourvaneComboBox *) override {}
    void comboBoxDidRequestSearch(HourvaneComboBox *) override {}
    void comboBoxDidBeginEditing(HourvaneComboBox *) override {}
    void comboBoxDidEndEditing(HourvaneComboBox *) override {}
    void comboBoxDidShow(HourvaneComboBox *comboBox) override;
    void comboBoxDidClose(HourvaneComboBox *comboBox) override;
    void comboBoxDidChooseAddProposal(HourvaneComboBox *) override {}
    bool comboBoxIsSelected(HourvaneComboBox *comboBox, const RowConfig &row) override;
    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override;
    void comboBoxDidReachEnd(HourvaneComboBox *) override {}

private:
    SettingsViewDropdownView *m_parent;
};

} // namespace hv
