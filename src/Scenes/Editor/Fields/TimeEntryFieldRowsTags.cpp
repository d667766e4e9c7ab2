// The tags row with its pills, the billable row and the custom-field rows.
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/PillScrollView.h"

#include <QVBoxLayout>

#include <algorithm>

namespace hv {

// The chosen tags appear twice, in the picker and as pills below it. Both ways of changing them
// write the working copy and then reload, which keeps the two views the same.
void TimeEntryFieldRows::makeTagsStack() {
    m_tagsStack = new QWidget;
    m_tagsStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *stack = new QVBoxLayout(m_tagsStack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    auto *holder = new QWidget;
    // The picker decides when it is made whether it offers "Create new tag".
    holder->setEnabled(!m_editor.isReadOnly());
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_tagPicker = new TagDropdownView(
        m_provider, localized("Select tags"), m_item.tags.get(),
        [this](HourvaneComboBox *comboBox) { m_references.tagCombobox = comboBox; },
        [this](HourvaneDropdown::AddProposal proposal) { proposeTag(std::move(proposal)); }, holder);
    holderLayout->addWidget(m_tagPicker);
    connect(m_tagPicker, &TagDropdownView::selectedChanged, this, [this](const QList<Tag> &tags) {
        m_item.tags.set(tags);
        reload();
    });
    m_tagsRow = new GroupBoxRow(GroupBoxRow::Horizontal{16, 64}, GroupBoxRow::Title::key(QStringLiteral("Tags")),
                                std::nullopt, m_provider->workspace().settings.forceTags, holder);
    // The pills start empty; reloadTags() hands them the tags and the read-only state.
    m_tagPills = new PillScrollView(
        QList<Tag>(), false, [](const Tag &tag) { return tag.name; }, [this](const Tag &tag) { removeTag(tag); });
    m_tagsRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->addWidget(m_tagsRow);
    stack->addWidget(m_tagPills);
}

// Needs the widgets from makeTagsStack(). The picker and the pills are both filled from one
// reading of the binding, so they cannot differ.
void TimeEntryFieldRows::reloadTags() {
    const bool readOnly = m_editor.isReadOnly();
    const QList<Tag> tags = m_item.tags.get();
    m_tagsRow->setRequired(m_provider->workspace().settings.forceTags);
    m_tagsRow->setEnabled(!readOnly);
    m_tagsRow->content()->setEnabled(!readOnly);
    m_tagPicker->setSelected(tags);
    m_tagPills->setItems(
        tags, readOnly, [](const Tag &tag) { return tag.name; }, [this](const Tag &tag) { removeTag(tag); });
    // A hidden widget takes no room or spacing in a Qt box layout, so an entry without tags shows
    // no gap under the row.
    m_tagPills->setVisible(!tags.isEmpty());
}

// Works on a copy of the list and writes it back whole. Tags are matched by id, so an id that is
// no longer in the list changes nothing. The argument may belong to the pills' own items, which
// the reload replaces, so it must not be used after that call.
void TimeEntryFieldRows::removeTag(const Tag &tag) {
    QList<Tag> tags = m_item.tags.get();
    tags.removeIf([&tag](const Tag &chosen) { return chosen.id == tag.id; });
    m_item.tags.set(tags);
    reload();
}

void TimeEntryFieldRows::proposeTag(HourvaneDropdown::AddProposal proposal) {
    if (!offlineRefusal(localized("Can't add tag while offline")) && m_editor.propose) {
        m_editor.propose(TagAddProposal{std::move(proposal)});
    }
}

// The switch starts from the bound value, and a flip goes straight into the working copy without a
// reload.
void TimeEntryFieldRows::makeBillableRow() {
    m_billableRow = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{},
                                           GroupBoxRow::Title::key(QStringLiteral("Billable")), std::nullopt, false,
                                           m_item.billable.get(), [this](bool isOn) { m_item.billable.set(isOn); });
}

// A read-only editor disables the field for admins as well; in an editable one, a field reserved
// for admins is disabled just for the others. reloadCustomFields() compares this answer too, so a
// change of rights rebuilds the rows.
bool TimeEntryFieldRows::isCustomFieldDisabled(const CustomFieldPresentation &field) const {
    return m_editor.isReadOnly() || (field.onlyAdminCanEdit() && !m_provider->isAdmin());
}

Binding<CustomFieldPresentation> TimeEntryFieldRows::customFieldBinding(const CustomFieldPresentation &madeFrom) {
    // A row finds its field by id, so that it keeps its field when the list changes around it; a row whose field
    // has just left the list shows what it was made from until it goes.
    const QPointer<TimeEntryFieldRows> self(this);
    const QString id = madeFrom.id();
    return Binding<CustomFieldPresentation>(
        [self, id, madeFrom] {
            if (!self) {
                return madeFrom;
            }
            const QList<CustomFieldPresentation> fields = self->m_item.customFields.get();
            const auto found = std::find_if(fields.begin(), fields.end(),
                                            [&id](const CustomFieldPresentation &field) { return field.id() == id; });
            return found == fields.end() ? madeFrom : *found;
        },
        [self, id](const CustomFieldPresentation &edited) {
            if (!self) {
                return;
            }
            // The value is noted as shown before it is stored. A following reloadCustomFields()
            // then finds no difference and leaves alone the row in which the user is editing.
            self->m_customFieldShown.insert(id, {edited.value, edited.isIncludedInTimeEntry});
            QList<CustomFieldPresentation> fields = self->m_item.customFields.get();
            // If the field has left the list in the meantime, no entry matches and the edit is
            // dropped.
            for (CustomFieldPresentation &field : fields) {
                if (field.id() == id) {
                    field = edited;
                }
            }
            self->m_item.customFields.set(fields);
        });
}

// Rows are rebuilt only when the fields' ids, their order or their disabled states change.
// Otherwise they stay, and just those whose value differs from the one last shown are reloaded, so
// an edit in one row does not disturb the others.
void TimeEntryFieldRows::reloadCustomFields() {
    const QList<CustomFieldPresentation> fields = m_item.customFields.get();
    m_customFieldsSection->setVisible(!fields.isEmpty());
    QList<std::pair<QString, bool>> wanted;
    for (const CustomFieldPresentation &field : fields) {
        wanted.append({field.id(), isCustomFieldDisabled(field)});
    }
    // For example, two editable fields a and b give (a, false), (b, false). If b becomes reserved
    // for admins and the user is none, the second pair turns to (b, true) and the rows are made
    // anew.
    if (wanted != m_customFieldRowsMadeFor) {
        // Must be stored before the rebuild, which reads each row's disabled state from this list.
        m_customFieldRowsMadeFor = wanted;
        rebuildCustomFields(fields);
        return;
    }
    // The ids and their order match those the rows were made for, so field i belongs to view i.
    for (qsizetype i = 0; i < fields.size() && i < m_customFieldViews.size(); ++i) {
        const std::pair<CustomFieldValue, bool> shown{fields[i].value, fields[i].isIncludedInTimeEntry};
        const auto known = m_customFieldShown.constFind(fields[i].id());
        if (m_customFieldViews[i] && (known == m_customFieldShown.cend() || *known != shown)) {
            // Inserting may invalidate the iterator found above, so it is not used from here on.
            m_customFieldShown.insert(fields[i].id(), shown);
            m_customFieldViews[i]->reload();
        }
    }
}

// Expects the same list that m_customFieldRowsMadeFor was just made from, because both are read by
// the same index.
void TimeEntryFieldRows::rebuildCustomFields(const QList<CustomFieldPresentation> &fields) {
    // The old rows go once the event that changed the list has been handled.
    for (CustomFieldView *view : customFieldViews()) {
        // Deletion waits for the event loop, so the old rows are hidden at once and do not show
        // beside the new ones.
        view->hide();
        view->deleteLater();
    }
    m_customFieldViews.clear();
    // Drops the values noted for fields that have left the list.
    m_customFieldShown.clear();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        auto *view = new CustomFieldView(customFieldBinding(fields[i]), m_customFieldRowsMadeFor[i].second);
        view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_customFieldsSection->addChild(view);
        m_customFieldViews << view;
        // A new view already shows this value; noting it keeps the next reload from refreshing the
        // row for nothing.
        m_customFieldShown.insert(fields[i].id(), {fields[i].value, fields[i].isIncludedInTimeEntry});
    }
}

} // namespace hv
