#pragma once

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

    // Brings the combo box up to date with the view; subclasses show their choice first.
    virtual void updateComboBox();
    void changeEvent(QEvent *event) override;

    QPointer<DataProvider> m_provider;
    QString m_label;
    AddAction m_onAdd;
    HourvaneComboBox *m_comboBox = nullptr;
};

} // namespace hv
