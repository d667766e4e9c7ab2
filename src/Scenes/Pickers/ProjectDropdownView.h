#pragma once

#include "Models/Project.h"
#include "Scenes/Pickers/PagedPicker.h"
#include "Scenes/Pickers/PickerView.h"

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class DataProvider;

// The field text of a project: its name (the workspace's "No project" text without one), then " - " and its
// client's name when the client has a name that is not blank.
QString displayTitle(const Project &project, const DataProvider &provider);

// The picker of one project of the current workspace, or of no project. The unfiltered list shows the user's
// favourites first (when the workspace uses them), then the projects without a client, then one group per
// client; typed text searches the workspace's projects. The field carries a circle in the chosen project's
// colour. The owner sets the choice with setSelected() and hears the user's choice through selectedChanged.
class ProjectDropdownView : public PickerView {
    Q_OBJECT
public:
    class Coordinator;

    // The create row is offered only for a picker made enabled, with onAdd, to a user who may create
    // projects; builder is called once with the new combo box, before the first page is asked for.
    ProjectDropdownView(DataProvider *provider, QString label, std::optional<Project> selected, Builder builder,
                        AddAction onAdd, QWidget *parent = nullptr);
    ~ProjectDropdownView() override;

    const std::optional<Project> &selected() const { return m_selected; }
    void setSelected(std::optional<Project> project);

    Coordinator *coordinator() const { return m_coordinator.get(); }

signals:
    // The user chose a project, or no project.
    void selectedChanged(const std::optional<Project> &project);

protected:
    void updateComboBox() override;

private:
    friend class Coordinator;
    void updateText();

    std::optional<Project> m_selected;
    std::unique_ptr<Coordinator> m_coordinator;
};

class ProjectDropdownView::Coordinator final : public PagedPickerCoordinator<Project> {
public:
    Coordinator(ProjectDropdownView *parent, DataProvider &provider)
        : PagedPickerCoordinator(provider), m_parent(parent) {}

    // Beginning and ending to edit restore the chosen project's title; leaving the field ends a search.
    void comboBoxDidBeginEditing(HourvaneComboBox *comboBox) override;
    void comboBoxDidEndEditing(HourvaneComboBox *comboBox) override;
    // A choice ends a search: the unfiltered list is loaded again.
    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override;

protected:
    QCoro::Task<QList<Project>> firstPage(DataProvider &provider) override;
    QCoro::Task<QList<Project>> pageOf(DataProvider &provider, int number, std::optional<QString> query) override;
    QList<HourvaneDropdown::Item> makeItems(const QList<Project> &list, bool filtering) const override;
    std::optional<QString> nameOf(const Project &project) const override { return project.name; }
    bool isChosen(const std::optional<QString> &id) const override { return isIdOf(id, m_parent->m_selected); }
    AddAction onAdd() const override { return m_parent->m_onAdd; }

private:
    ProjectDropdownView *m_parent;
};

} // namespace hv
