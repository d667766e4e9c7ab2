/*
 * Builds the one combo box of a picker and passes the view's label and enabled state on to it. A
 * new label and an enabled change both run the virtual updateComboBox(), so a subclass's override
 * takes part.
 */
#include "Scenes/Pickers/PickerView.h"

#include "Data/DataProvider.h"

#include <QEvent>
#include <QHBoxLayout>

namespace hv {

// The label is only stored here; the combo box gets it as its placeholder when start() runs
// updateComboBox().
PickerView::PickerView(DataProvider *provider, QString label, HourvaneComboBox::Config config, AddAction onAdd,
                       QWidget *parent)
    : QWidget(parent), m_provider(provider), m_label(std::move(label)), m_onAdd(std::move(onAdd)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_comboBox = new HourvaneComboBox(std::move(config), this);
    layout->addWidget(m_comboBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

DataProvider *PickerView::provider() const {
    return m_provider;
}

void PickerView::setLabel(QString label) {
    m_label = std::move(label);
    updateComboBox();
}

void PickerView::updateComboBox() {
    m_comboBox->setPlaceholder(m_label);
    m_comboBox->setEnabled(isEnabled());
}

void PickerView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        updateComboBox();
    }
}

} // namespace hv
