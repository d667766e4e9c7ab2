#pragma once

#include "Models/Project.h"
#include "Scenes/Pickers/PagedPicker.h"
#include "Scenes/Pickers/PickerView.h"

#include <memory>
#include <optional>

namespace hv {

class DataProvider;

// The picker of one task of one project, or of no task (unless the workspace requires tasks): the project's
// active tasks page by page, searched by the typed text, with a row that proposes the typed text as a new task
// when the owner gives onAdd and the user may create tasks in the project. A picker serves its project for its
// whole life; an owner whose project changes makes a new one. The owner sets the choice with setSelected() and
// hears the user's choice through selectedChanged.
class TaskDropdownView : public PickerView {
    Q_OBJECT
public:
    class Coordinator;

    // Whether a create row is offered is decided here, once; builder is called once with the new combo box,
    // before the first page is asked for.
    TaskDropdownView(DataProvider *provider, QString label, std::optional<Project::Task> selected, Project project,
                     Builder builder, AddAction onAdd, QWidget *parent = nullptr);
    ~TaskDropdownView() override;

    const std::optional<Project::Task> &selected() const { return m_selected; }
    void setSelected(std::optional<Project::Task> task);
    const Project &project() const { return m_project; }

    Coordinator *coordinator() const { return m_coordinator.get(); }

signals:
    // The user chose a task, or no task.
    void selectedChanged(const std::optional<Project::Task> &task);

protected:
    void updateComboBox() override;

private:
    friend class Coordinator;

    std::optional<Project::Task> m_selected;
    const Project m_project;
    std::unique_ptr<Coordinator> m_coordinator;
};

class TaskDropdownView::Coordinator final : public PagedPickerCoordinator<Project::Task> {
public:
    Coordinator(TaskDropdownView *parent, DataProvider &provider)
        : PagedPickerCoordinator(provider, FullPage::exact), m_parent(parent) {}

    // A choice ends a search: the unfiltered list is loaded again.
    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override;

protected:
    QCoro::Task<QList<Project::Task>> pageOf(DataProvider &provider, int number, std::optional<QString> query) override;
    QList<HourvaneDropdown::Item> makeItems(const QList<Project::Task> &list, bool filtering) const override;
    std::optional<QString> nameOf(const Project::Task &task) const override { return task.name; }
    bool isChosen(const std::optional<QString> &id) const override { return isIdOf(id, m_parent->m_selected); }
    AddAction onAdd() const override { return m_parent->m_onAdd; }

private:
    TaskDropdownView *m_parent;
};

} // namespace hv
