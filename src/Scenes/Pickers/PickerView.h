#pragma once

#include "Scenes/Pickers/PagedPicker.h"
#include "Scenes/_Components/HourvaneComboBox.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace hv {

class DataProvider;

// What the pickers of records share: one combo box filling the view, whose placeholder is the picker's label
// and whose enabled state follows the view's, and the owner's action for the create row.
class PickerView : public QWidget {
    Q_OBJECT
public:
    using AddAction = std::function<void(HourvaneDropdown::AddProposal)>;
    // Called once with the new combo box, for an owner that keeps it.
    using Builder = std::function<void(HourvaneComboBox *)>;

    HourvaneComboBox *comboBox() const { return m_comboBox; }
    DataProvider *provider() const;
    void setLabel(QString label);

protected:
    PickerView(DataProvider *provider, QString label, HourvaneComboBox::Config config, AddAction onAdd,
               QWidget *parent);

    // Hands the combo box to the coordinator and loads the first page. The create row, titled addTitle, is
    // offered only by a picker made enabled, with onAdd, to a user who may create; later changes do not add or
    // remove it. The builder, when given, has the combo box before the first page is asked for.
    template <typename Record>
    void start(PagedPickerCoordinator<Record> *coordinator, bool mayCreate, const QString &addTitle,
               const Builder &builder = {}) {
        m_comboBox->setDelegate(coordinator);
        if (isEnabled() && m_onAdd && mayCreate) {
            m_comboBox->setAddProposal(addTitle);
        }
        if (builder) {
            builder(m_comboBox);
        }
        coordinator->combobox = m_comboBox;
        coordinator->loadFirstPage();
        updateComboBox();
    }

    // Brings the combo box up to date with the view; subclasses show their choice first.
    virtual void updateComboBox();
    void changeEvent(QEvent *event) override;

    QPointer<DataProvider> m_provider;
    QString m_label;
    AddAction m_onAdd;
    HourvaneComboBox *m_comboBox = nullptr;
};

} // namespace hv
