/*
 * Fills and drives one combo box from the inputs its owner passes in. Inputs go from the
 * constructor or setInputs through the coordinator into the combo box; events come back through
 * the coordinator to the open-state binding and the selection handler. A choice leaves m_selected
 * as it is: the name shown and the row reported as selected change only when the owner calls
 * setInputs. The coordinator reads the view's members through a plain back pointer, so it must not
 * be called once the view is being torn down.
 */
#include "Scenes/Settings/SettingsViewDropdownView.h"

#include "ExtensionsAndHelpers/Localization.h"

#include <QEvent>
#include <QHBoxLayout>

namespace hv {

namespace {

using WorkspaceRow = HourvaneDropdown::ValueRowConfig<Organization::Workspace>;

// The cast gives null for a null row as well as for a row of another type, so callers need a
// single check. The result points into the row and must not be kept longer than the row.
const Organization::Workspace *workspaceOf(const HourvaneDropdown::RowConfig *row) {
    const auto *config = dynamic_cast<const WorkspaceRow *>(row);
    return config ? &config->value : nullptr;
}

} // namespace

QList<HourvaneDropdown::Item> SettingsViewDropdownView::makeItems(const QList<Organization> &organizations) {
    QList<HourvaneDropdown::Item> items;
    for (const Organization &organization : organizations) {
        // An organisation without a name adds no header, yet its workspaces are still listed and
        // follow directly on the rows before them. A named organisation with two workspaces and
        // then an unnamed one with one give four items: header, row, row, row.
        if (!organization.name.isEmpty()) {
            items.append(HourvaneDropdown::Item::group(organization.name));
        }
        for (const Organization::Workspace &workspace : organization.workspaces) {
            // Any status but active gets the lock, and the same flag is handed to the row as its
            // last argument.
            const bool active = workspace.status == Organization::Workspace::Status::active;
            std::optional<HourvaneDropdown::LeadingImage> lock;
            if (!active) {
                lock = HourvaneDropdown::LeadingImage{QStringLiteral("lock.fill"), std::nullopt, localized("Locked")};
            }
            items.append(HourvaneDropdown::Item::row(workspace, lock, workspace.name, active));
        }
    }
    return items;
}

SettingsViewDropdownView::SettingsViewDropdownView(Binding<bool> isOpen, QString label, Workspace selected,
                                                   QList<HourvaneDropdown::Item> items, OnSelection onSelection,
                                                   QWidget *parent)
    : QWidget(parent), m_isOpen(std::move(isOpen)), m_label(std::move(label)), m_selected(std::move(selected)),
      m_items(std::move(items)), m_onSelection(std::move(onSelection)),
      m_coordinator(std::make_unique<Coordinator>(this)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_comboBox = new HourvaneComboBox(this);
    layout->addWidget(m_comboBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A plain pointer is handed over; m_coordinator keeps the ownership. The combo box has to
    // exist before this point, because the coordinator's setters do nothing while m_comboBox is
    // null.
    m_comboBox->setDelegate(m_coordinator.get());
    m_comboBox->setPlaceholder(m_label);
    // The label is the field's placeholder, which a reader does not take for its name.
    m_comboBox->field()->setAccessibleName(m_label);
    m_coordinator->setItems(m_items);
    m_coordinator->setSelected(m_selected);
    // changeEvent hears only later changes, so the starting state is copied here.
    m_comboBox->setEnabled(isEnabled());
}

// The body runs while both objects exist: m_coordinator goes with the members right after it, the
// combo box only later, as a child, in the QWidget destructor.
SettingsViewDropdownView::~SettingsViewDropdownView() {
    // The list may outlive the field by a turn of the loop; it must not report to a coordinator that is gone.
    m_comboBox->setDelegate(nullptr);
}

// Both members are replaced before anything reaches the combo box, so a comboBoxIsSelected call
// made while the list is being set already compares with the new workspace.
void SettingsViewDropdownView::setInputs(Workspace selected, QList<HourvaneDropdown::Item> items) {
    m_selected = std::move(selected);
    m_items = std::move(items);
    apply();
}

void SettingsViewDropdownView::apply() {
    m_coordinator->setItems(m_items);
    m_coordinator->setSelected(m_selected);
    m_comboBox->setPlaceholder(m_label);
    m_comboBox->setEnabled(isEnabled());
}

void SettingsViewDropdownView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Qt does not enable a child along with its parent once that child was disabled by its own
        // setEnabled(false). As this call does just that, enabling has to be passed on too.
        m_comboBox->setEnabled(isEnabled());
    }
}

void SettingsViewDropdownView::Coordinator::setItems(const QList<HourvaneDropdown::Item> &items) {
    if (m_parent->m_comboBox) {
        m_parent->m_comboBox->setItems(items, true);
    }
}

void SettingsViewDropdownView::Coordinator::setSelected(const Workspace &workspace) {
    if (m_parent->m_comboBox) {
        m_parent->m_comboBox->setStringValue(workspace.name.value_or(QString()));
    }
}

void SettingsViewDropdownView::Coordinator::comboBoxDidShow(HourvaneComboBox *) {
    m_parent->m_isOpen.set(true);
}

void SettingsViewDropdownView::Coordinator::comboBoxDidClose(HourvaneComboBox *) {
    m_parent->m_isOpen.set(false);
}

// The id decides, not the name, so two workspaces of the same name are told apart.
bool SettingsViewDropdownView::Coordinator::comboBoxIsSelected(HourvaneComboBox *, const RowConfig &row) {
    const Organization::Workspace *workspace = workspaceOf(&row);
    return workspace && workspace->id == m_parent->m_selected.id;
}

void SettingsViewDropdownView::Coordinator::comboBoxDidSelect(HourvaneComboBox *comboBox,
                                                              const std::shared_ptr<const RowConfig> &row) {
    // Closing comes before the checks, so choosing the current workspace closes the list as well.
    // With id 7 selected, row 7 only closes it, while row 9 closes it and then reaches the
    // handler.
    comboBox->dropdown()->close();
    const Organization::Workspace *workspace = workspaceOf(row.get());
    if (!workspace || workspace->id == m_parent->m_selected.id || !m_parent->m_onSelection) {
        return;
    }
    // A copy: the handler may replace the list, and the row with it.
    const Organization::Workspace chosen = *workspace;
    m_parent->m_onSelection(chosen);
}

} // namespace hv
