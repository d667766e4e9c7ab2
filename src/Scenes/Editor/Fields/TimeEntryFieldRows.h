#pragma once

#include "Models/TimeEntryAutocomplete.h"
#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/Editor/Fields/SuggestionLookUpStore.h"
#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"
#include "Scenes/Editor/Fields/TimeEntryFieldTypes.h"
#include "Scenes/Editor/Fields/TimeEntryTimeFields.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/PillScrollView.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace hv {

class DataProvider;

// The rows of the time-entry editor's form, made once and brought up to date by reload() after every change of
// the editor: the "Date" and "Time" rows, the description, the project and task rows, the tags with their pills,
// the "Billable" row and the custom-field section. Each row follows the workspace's requirements and the
// editor's read-only state, and appears only where the editor's mode and the working copy call for it. The
// editor lays the rows out; the values stay in the editor and are read and written through the bindings.
class TimeEntryFieldRows : public QObject {
    Q_OBJECT
public:
    // What the rows need of the editor besides its working copy; isReadOnly and displayTimeZone are asked at every
    // reload and must be given.
    struct Editor {
        QString itemId = {};
        // Bulk adds show no date, time or description rows.
        bool isBulkAdd = false;
        // The kind of the stored entry being edited; none while adding.
        std::optional<TimeEntryType> editedEntryType = {};
        bool focusProjectInitially = false;
        std::function<bool()> isReadOnly = {};
        std::function<QTimeZone()> displayTimeZone = {};
        // Sets the editor's create proposal; the editor shows its create form.
        std::function<void(TimeEntryAddProposal)> propose = {};
    };

    TimeEntryFieldRows(DataProvider *provider, TimeEntryItemBindings item, Editor editor, QObject *parent = nullptr);
    ~TimeEntryFieldRows() override;

    // Brings every row up to date with the working copy, the editor and the provider.
    void reload();

    // The rows, for the editor's sections; the editor takes ownership. None in a bulk add for the first three.
    GroupBoxRow *dateRow() const { return m_dateRow; }
    GroupBoxRow *timeRow() const { return m_timeRow; }
    DescriptionDropdownView *descriptionRow() const { return m_descriptionRow; }
    GroupBoxRow *projectRow() const { return m_projectRow; }
    // Hidden while no project is chosen.
    GroupBoxRow *taskRow() const { return m_taskRow; }
    // The tags row and, while tags are chosen, their pills.
    QWidget *tagsStack() const { return m_tagsStack; }
    // Hidden while the user may not change the billable state.
    GroupBoxRow *billableRow() const { return m_billableRow; }
    // Hidden while the working copy has no custom fields.
    GroupBoxSection *customFieldsSection() const { return m_customFieldsSection; }

    TimeEntryDatePicker *datePicker() const { return m_datePicker; }
    TimeEntryTimeFields *timeFields() const { return m_timeFields; }
    ProjectDropdownView *projectPicker() const { return m_projectPicker; }
    TaskDropdownView *taskPicker() const { return m_taskPicker; }
    TagDropdownView *tagPicker() const { return m_tagPicker; }
    PillScrollView *tagPills() const { return m_tagPills; }
    QList<CustomFieldView *> customFieldViews() const;
    const TimeEntryReferences &references() const { return m_references; }

    // The control a user fills the missing part in with; none while the form does not show it.
    QWidget *control(const TimeEntryViewMissingField &missing) const;

    // The description's placeholder for the editor's entry.
    QString descriptionPlaceholder() const;

    // What the pickers and the description do to the working copy.
    void selectProject(const std::optional<Project> &project);
    void selectTask(const std::optional<Project::Task> &task);
    void applySuggestion(const TimeEntry::Autocomplete &suggestion);
    void removeTag(const Tag &tag);
    void proposeProject(HourvaneDropdown::AddProposal proposal);
    void proposeTask(HourvaneDropdown::AddProposal proposal, const Project &project);
    void proposeTag(HourvaneDropdown::AddProposal proposal);

    // The editor's keyboard moves after a choice: a tenth of a second later, to the picker if it is still there.
    static constexpr double focusDelay = 0.1;

private:
    void makeTimeRows();
    void makeDetailRows();
    void makeTagsStack();
    void makeBillableRow();
    void reloadTimeRows();
    void reloadDetailRows();
    void reloadTaskRow();
    void reloadTags();
    void reloadCustomFields();
    void rebuildCustomFields(const QList<CustomFieldPresentation> &fields);
    Binding<CustomFieldPresentation> customFieldBinding(const CustomFieldPresentation &madeFrom);
    bool isCustomFieldDisabled(const CustomFieldPresentation &field) const;
    bool offlineRefusal(const QString &message);
    void resolveSuggestion(const TimeEntry::Autocomplete &suggestion, int projectTicket, int taskTicket);
    void focusLater(QPointer<HourvaneComboBox> TimeEntryReferences::*reference);

    QPointer<DataProvider> m_provider;
    TimeEntryItemBindings m_item;
    Editor m_editor;
    TimeEntryReferences m_references;
    // Counts the choices of a project and of a task, so that a suggestion's late look-up does not undo a newer one.
    int m_projectChoices = 0;
    int m_taskChoices = 0;
    SuggestionLookUpStore *m_suggestionLookUp = nullptr;

    QPointer<GroupBoxRow> m_dateRow;
    QPointer<TimeEntryDatePicker> m_datePicker;
    QPointer<GroupBoxRow> m_timeRow;
    QPointer<TimeEntryTimeFields> m_timeFields;
    QPointer<DescriptionDropdownView> m_descriptionRow;
    QPointer<GroupBoxRow> m_projectRow;
    QPointer<ProjectDropdownView> m_projectPicker;
    QPointer<GroupBoxRow> m_taskRow;
    QPointer<QVBoxLayout> m_taskSlot;
    QPointer<TaskDropdownView> m_taskPicker;
    QPointer<QWidget> m_tagsStack;
    QPointer<GroupBoxRow> m_tagsRow;
    QPointer<TagDropdownView> m_tagPicker;
    QPointer<PillScrollView> m_tagPills;
    QPointer<GroupBoxRow> m_billableRow;
    QPointer<GroupBoxSection> m_customFieldsSection;
    // The ids and disabled states the custom-field rows were made for, and the rows.
    QList<std::pair<QString, bool>> m_customFieldRowsMadeFor;
    QList<QPointer<CustomFieldView>> m_customFieldViews;
    // What each row shows: a row is made again only for a value that changed elsewhere, never under the user's
    // typing.
    QHash<QString, std::pair<CustomFieldValue, bool>> m_customFieldShown;
};

} // namespace hv
