/*
 * Builds the rows of the editor's form once and then refreshes them in place from the provider,
 * the editor's callbacks and the working copy's bindings. The constructor makes the rows and ends
 * with a first reload, which expects them to exist. A bulk add never makes the date, time and
 * description rows, so code that reaches them checks the mode or the pointer first. Keyboard focus
 * moves through references to the pickers that are read at the moment of the move.
 */
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Models/TimeTrackingMode.h"
#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"
#include "Scenes/Editor/Fields/TimeEntryTimeFields.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/View+Extensions.h"
#include "Services/RunningTimeEntryManager.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace hv {

namespace {

// The rows of the time and details sections: title and control side by side, the titles in one column.
const GroupBoxRow::Horizontal fieldRowLayout{16, 64};

} // namespace

// The look-up store gets its bindings from m_item, not from the moved-from parameter; this relies
// on m_item being declared before m_suggestionLookUp in the class.
TimeEntryFieldRows::TimeEntryFieldRows(DataProvider *provider, TimeEntryItemBindings item, Editor editor,
                                       QObject *parent)
    : QObject(parent), m_provider(provider), m_item(std::move(item)), m_editor(std::move(editor)),
      m_suggestionLookUp(new SuggestionLookUpStore(provider, m_item.project, m_item.task, this)) {
    if (!m_editor.isBulkAdd) {
        makeTimeRows();
    }
    makeDetailRows();
    makeTagsStack();
    makeBillableRow();
    m_customFieldsSection = new GroupBoxSection;
    reload();
}

TimeEntryFieldRows::~TimeEntryFieldRows() {
    // Rows that the editor did not lay out are still ours.
    const QList<QWidget *> rows{m_dateRow, m_timeRow,   m_descriptionRow, m_projectRow,
                                m_taskRow, m_tagsStack, m_billableRow,    m_customFieldsSection};
    for (QWidget *row : rows) {
        // A row with a parent is deleted by that parent. One that is already gone, or was never
        // made in a bulk add, reads as null here.
        if (row && !row->parent()) {
            delete row;
        }
    }
}

void TimeEntryFieldRows::reload() {
    // Once the provider is gone the rows keep what they last showed.
    if (!m_provider) {
        return;
    }
    reloadTimeRows();
    reloadDetailRows();
    reloadTags();
    m_billableRow->setVisible(m_provider->canEditBillable());
    m_billableRow->setEnabled(!m_editor.isReadOnly());
    if (QAbstractButton *toggle = m_billableRow->toggle()) {
        // Setting the toggle from the working copy must not emit its signals, or a refresh could
        // pass for the user's click.
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_item.billable.get());
    }
    reloadCustomFields();
}

void TimeEntryFieldRows::makeTimeRows() {
    m_datePicker = new TimeEntryDatePicker(m_item.start, m_provider->timeEntriesLockDate(), m_editor.displayTimeZone());
    m_datePicker->setAccountFormats(m_provider->dateFormat(), m_provider->weekStart());
    m_dateRow = new GroupBoxRow(fieldRowLayout, GroupBoxRow::Title::key(QStringLiteral("Date")), std::nullopt, false,
                                m_datePicker);
    m_timeFields = new TimeEntryTimeFields(m_item.start, m_item.duration, {m_editor.itemId});
    m_timeRow = new GroupBoxRow(fieldRowLayout, GroupBoxRow::Title::key(QStringLiteral("Time")), std::nullopt, false,
                                m_timeFields);
    m_descriptionRow = new DescriptionDropdownView(
        m_provider, descriptionPlaceholder(), m_item.description, m_provider->workspace().settings.forceDescription,
        [this](const TimeEntry::Autocomplete &suggestion) { applySuggestion(suggestion); },
        [this] {
            // Looked up when the callback runs, since the detail rows are made after this one.
            if (m_references.projectCombobox) {
                m_references.projectCombobox->focus();
            }
        },
        [this] {
            // An entry with a duration takes the focus in its total; one without has the focus put
            // in its start.
            if (m_item.duration.get()) {
                m_timeFields->focusTotal();
            } else {
                m_timeFields->focusStart();
            }
        });
}

void TimeEntryFieldRows::reloadTimeRows() {
    // Must match the condition in the constructor: in a bulk add the pointers used below are null.
    if (m_editor.isBulkAdd) {
        return;
    }
    const QTimeZone zone = m_editor.displayTimeZone();
    Calendar calendar = Calendar::current();
    // The time fields get a calendar in the editor's display zone, the same zone the date picker
    // is given, so day and time are read alike.
    calendar.setTimeZone(zone);
    m_datePicker->configure(m_provider->timeEntriesLockDate(), zone);
    std::optional<QString> runningId;
    if (const std::optional<TimeEntry> &running = runningTimeEntryManager(*m_provider).entry()) {
        runningId = running->id;
    }
    m_timeFields->setInput({m_editor.itemId, calendar, m_provider->timeFormat(), m_provider->durationFormat(),
                            m_provider->numberFormat(), runningId});
    // Stopwatch-only tracking locks the date and time even in an editable form, while the
    // description below depends on the read-only state alone.
    const bool timeDisabled =
        m_editor.isReadOnly() || m_provider->workspace().settings.timeTrackingMode == TimeTrackingMode::stopwatchOnly;
    m_dateRow->setEnabled(!timeDisabled);
    m_timeRow->setEnabled(!timeDisabled);
    const Workspace::Settings &settings = m_provider->workspace().settings;
    m_descriptionRow->configure(descriptionPlaceholder(), settings.forceDescription);
    m_descriptionRow->setEnabled(!m_editor.isReadOnly());
}

// The kind of entry is tested before the duration, so an edited break gets its own text whether or
// not it has ended. While adding there is no kind, and the duration alone decides: none gives
// "What are you working on?", any value gives "What have you worked on?".
QString TimeEntryFieldRows::descriptionPlaceholder() const {
    if (m_editor.editedEntryType == TimeEntryType::breakEntry) {
        return localized("What did you do?");
    }
    if (!m_item.duration.get()) {
        return localized("What are you working on?");
    }
    return localized("What have you worked on?");
}

// Leaves out views that were destroyed, so a position in this list need not match
// m_customFieldRowsMadeFor: of three views with the second gone, the third is returned at index 1.
QList<CustomFieldView *> TimeEntryFieldRows::customFieldViews() const {
    QList<CustomFieldView *> views;
    for (const QPointer<CustomFieldView> &view : m_customFieldViews) {
        if (view) {
            views << view;
        }
    }
    return views;
}

namespace {

// Null when the picker is not there, which control() passes on as no control to show.
QWidget *fieldOf(const QPointer<HourvaneComboBox> &comboBox) {
    return comboBox ? comboBox->field() : nullptr;
}

} // namespace

QWidget *TimeEntryFieldRows::control(const TimeEntryViewMissingField &missing) const {
    using Kind = TimeEntryViewMissingField::Kind;
    switch (missing.kind) {
    case Kind::description:
        // The row is null in a bulk add.
        return m_descriptionRow ? firstTabStop(m_descriptionRow) : nullptr;
    case Kind::project:
        return fieldOf(m_references.projectCombobox);
    case Kind::task:
        return fieldOf(m_references.taskCombobox);
    case Kind::tags:
        return fieldOf(m_references.tagCombobox);
    case Kind::customField:
        // The two lists are paired by index: the id at position i belongs to the view at position
        // i. The walk uses the member lists rather than customFieldViews(), whose positions can
        // shift, and stops at the shorter one.
        for (qsizetype i = 0; i < m_customFieldViews.size() && i < m_customFieldRowsMadeFor.size(); ++i) {
            if (m_customFieldRowsMadeFor[i].first == missing.customFieldId && m_customFieldViews[i]) {
                return firstTabStop(m_customFieldViews[i]);
            }
        }
        return nullptr;
    }
    // Reached only for a kind outside the cases above, each of which returns.
    return nullptr;
}

void TimeEntryFieldRows::focusLater(QPointer<HourvaneComboBox> TimeEntryReferences::*reference) {
    // The reference is read when the step runs: the picker it names may be made only after the choice. The step
    // ends with the rows.
    timer(
        focusDelay, false,
        [self = QPointer(this), reference] {
            // If the rows or the picker went away during the delay, the focus stays where it is.
            if (self && self->m_references.*reference) {
                (self->m_references.*reference)->focus();
            }
        },
        this);
}

} // namespace hv
