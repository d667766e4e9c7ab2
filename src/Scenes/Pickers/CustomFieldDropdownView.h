#pragma once

#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"
#include "Scenes/_Components/HourvaneComboBox.h"

#include <QHash>
#include <QWidget>

#include <memory>

namespace hv {

// The picker of a selection custom field's value among the field's own options: one option of a single
// selection (choosing the chosen one clears it), or any number of a multiple selection (each choice toggles
// its option, and the dropdown stays open). Every choice makes the value the entry's own.
class CustomFieldDropdownView : public QWidget {
    Q_OBJECT
public:
    class Coordinator;

    explicit CustomFieldDropdownView(Binding<CustomFieldPresentation> field, QWidget *parent = nullptr);
    ~CustomFieldDropdownView() override;

    // Reads the presentation again: the field's text, the check marks, the placeholder, the enabled state.
    void refresh();

    bool isSelected(const QString &option) const;
    void select(const QString &option);

    HourvaneComboBox *comboBox() const { return m_comboBox; }

signals:
    // The user changed the value.
    void edited();

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class Coordinator;
    void setOptions(const QStringList &options, const std::optional<QString> &searchText);

    Binding<CustomFieldPresentation> m_field;
    std::unique_ptr<Coordinator> m_coordinator;
    HourvaneComboBox *m_comboBox = nullptr;
};

} // namespace hv
