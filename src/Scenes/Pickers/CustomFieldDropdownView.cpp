#include "Scenes/Pickers/CustomFieldDropdownView.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>
#include <limits>

namespace hv {

namespace {

// The chosen values in the order of the field's options; values the field no longer offers keep their order
// among themselves and come last.
QStringList inOptionOrder(QStringList values, const QStringList &options) {
    QHash<QString, int> order;
    for (int i = 0; i < options.size(); ++i) {
        order.insert(options.at(i), i);
    }
    std::stable_sort(values.begin(), values.end(), [&](const QString &a, const QString &b) {
        return order.value(a, std::numeric_limits<int>::max()) < order.value(b, std::numeric_limits<int>::max());
    });
    return values;
}

} // namespace

class CustomFieldDropdownView::Coordinator final : public QObject, public HourvaneComboBoxDelegate {
public:
    explicit Coordinator(CustomFieldDropdownView *parent) : m_parent(parent) {}

    void comboBoxTextDidChange(HourvaneComboBox *) override {}
    void comboBoxDidBeginEditing(HourvaneComboBox *) override {}
    void comboBoxDidEndEditing(HourvaneComboBox *) override {}
    void comboBoxDidShow(HourvaneComboBox *) override {}
    void comboBoxDidClose(HourvaneComboBox *) override {}
    void comboBoxDidChooseAddProposal(HourvaneComboBox *) override {}
    void comboBoxDidReachEnd(HourvaneComboBox *) override {}

    void comboBoxDidRequestSearch(HourvaneComboBox *comboBox) override {
        const QString text = comboBox->stringValue();
        m_parent->setOptions(m_parent->m_field.get().options(), text.isEmpty() ? std::nullopt : std::optional(text));
    }

    bool comboBoxIsSelected(HourvaneComboBox *, const RowConfig &row) override {
        return m_parent->isSelected(row.label().plainText());
    }

    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override {
        if (!row) {
            return;
        }
        if (m_parent->m_field.get().type() == CustomFieldType::singleSelection) {
            comboBox->dropdown()->close();
        }
        m_parent->select(row->label().plainText());
        m_parent->setOptions(m_parent->m_field.get().options(), std::nullopt);
    }

private:
    CustomFieldDropdownView *m_parent;
};

CustomFieldDropdownView::CustomFieldDropdownView(Binding<CustomFieldPresentation> field, QWidget *parent)
    : QWidget(parent), m_field(std::move(field)), m_coordinator(std::make_unique<Coordinator>(this)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_comboBox = new HourvaneComboBox(this);
    layout->addWidget(m_comboBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBox->setDelegate(m_coordinator.get());
    setOptions(m_field.get().options(), std::nullopt);
    refresh();
}

CustomFieldDropdownView::~CustomFieldDropdownView() = default;

void CustomFieldDropdownView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        refresh();
    }
}

void CustomFieldDropdownView::refresh() {
    const CustomFieldPresentation field = m_field.get();
    const bool single = field.value.kind() == CustomFieldValue::Kind::string;
    m_comboBox->setStringValue(single ? field.value.stringPayload().value_or(QString()) : QString());
    m_comboBox->reloadData();
    m_comboBox->setPlaceholder(field.placeholder());
    m_comboBox->setEnabled(isEnabled());
}

bool CustomFieldDropdownView::isSelected(const QString &option) const {
    const CustomFieldValue value = m_field.get().value;
    switch (value.kind()) {
    case CustomFieldValue::Kind::string:
        return value.stringPayload() == option;
    case CustomFieldValue::Kind::array:
        return value.arrayPayload().value_or(QStringList()).contains(option);
    default:
        return false;
    }
}

// A number or a switch value is no choice of options: the choice marks the field as edited and changes
// nothing else.
void CustomFieldDropdownView::select(const QString &option) {
    CustomFieldPresentation field = m_field.get();
    CustomFieldValue value = field.value;
    if (value.kind() == CustomFieldValue::Kind::string) {
        value = CustomFieldValue::string(value.stringPayload() == option ? std::nullopt : std::optional(option));
    } else if (value.kind() == CustomFieldValue::Kind::array) {
        QStringList chosen = value.arrayPayload().value_or(QStringList());
        if (chosen.contains(option)) {
            chosen.removeAll(option);
        } else {
            chosen.append(option);
        }
        value = CustomFieldValue::array(inOptionOrder(chosen, field.options()));
    }
    field.setEditedValue(value);
    m_field.set(field);
    refresh();
    emit edited();
}

void CustomFieldDropdownView::setOptions(const QStringList &options, const std::optional<QString> &searchText) {
    QList<HourvaneDropdown::Item> items;
    for (const QString &option : options) {
        if (!searchText || option.normalized(QString::NormalizationForm_C)
                               .contains(searchText->normalized(QString::NormalizationForm_C))) {
            items << HourvaneDropdown::Item::row(option);
        }
    }
    m_comboBox->setItems(items, false);
}

} // namespace hv
