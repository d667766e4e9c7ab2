/*
 * Lets the user pick one task of a fixed project, with the chosen task's name in the field. The
 * coordinator fetches pages, turns them into rows and writes a pick back through setSelected(),
 * which redraws the field. It then announces the pick and asks for the first page again.
 */
#include "Scenes/Pickers/TaskDropdownView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

TaskDropdownView::TaskDropdownView(DataProvider *provider, QString label, std::optional<Project::Task> selected,
                                   Project project, Builder builder, AddAction onAdd, QWidget *parent)
    : PickerView(provider, std::move(label), HourvaneComboBox::Config::searchable(std::nullopt), std::move(onAdd),
                 parent),
      m_selected(std::move(selected)), m_project(std::move(project)),
      m_coordinator(std::make_unique<Coordinator>(this, *provider)) {
    // Asks m_project for the id because the parameter has already been moved from.
    start(m_coordinator.get(), provider->canCreateTasks(m_project.id),
          stringWithFormat(localized("Create new {task}"), {provider->taskLabel()}), builder);
}

TaskDropdownView::~TaskDropdownView() = default;

void TaskDropdownView::setSelected(std::optional<Project::Task> task) {
    m_selected = std::move(task);
    updateComboBox();
}

void TaskDropdownView::updateComboBox() {
    // The field's text is replaced by the choice's name; with no task, or a task without a name,
    // it becomes empty.
    m_comboBox->setStringValue(m_selected ? m_selected->name.value_or(QString()) : QString());
    PickerView::updateComboBox();
}

void TaskDropdownView::Coordinator::comboBoxDidSelect(HourvaneComboBox *comboBox,
                                                      const std::shared_ptr<const RowConfig> &row) {
    comboBox->dropdown()->close();
    // An empty result is a valid choice here, "no task", so it is stored and announced like any
    // other.
    m_parent->setSelected(chosenRecord(row));
    // Emitted for picks only: a setSelected() call by the owner is not echoed back. The choice is
    // stored first, so a listener that reads selected() sees the new task.
    emit m_parent->selectedChanged(m_parent->m_selected);
    loadFirstPage();
}

QCoro::Task<QList<Project::Task>> TaskDropdownView::Coordinator::pageOf(DataProvider &provider, int number,
                                                                        std::optional<QString> query) {
    const QString &projectId = m_parent->m_project.id;
    return query ? provider.tasks(projectId, number, *query) : provider.projectPickerTasks(projectId, number);
}

QList<HourvaneDropdown::Item> TaskDropdownView::Coordinator::makeItems(const QList<Project::Task> &list,
                                                                       bool filtering) const {
    const DataProvider *provider = m_parent->m_provider;
    QList<HourvaneDropdown::Item> items;
    // The "no task" row is added before the sorted tasks and so stays on top. It is left out of
    // search results and where the workspace forces tasks.
    if (!filtering && provider && !provider->workspace().settings.forceTasks) {
        items << HourvaneDropdown::Item::row(std::optional<Project::Task>(), std::nullopt, provider->noTaskText(),
                                             true);
    }
    // A task without a name sorts as an empty string, ahead of the named ones.
    const auto sorted =
        sortedByKey(list, [](const Project::Task &task) { return caseFoldedKey(task.name.value_or(QString())); });
    for (const Project::Task &task : sorted) {
        items << HourvaneDropdown::Item::row(task, std::nullopt, task.name.value_or(QString()), true);
    }
    return items;
}

} // namespace hv
