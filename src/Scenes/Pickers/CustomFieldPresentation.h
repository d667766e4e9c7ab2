#pragma once

#include "Models/CustomField.h"
#include "Models/TimeEntryCustomField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// One workspace custom field as the time-entry editor shows it for an entry: the value shown, where that value
// came from, and whether the field is (or is to be) stored on the entry. It lives only in the editor's memory.
struct CustomFieldPresentation {
    CustomField customField;
    CustomFieldSource source = CustomFieldSource::workspace;
    CustomFieldValue value = CustomFieldValue::string();
    bool isIncludedInTimeEntry = false;

    CustomFieldPresentation(CustomField customField, CustomFieldSource source, CustomFieldValue value,
                            bool isIncludedInTimeEntry);

    // The field as the entries of the project see it: the project's own default when the field names the
    // project (its status decides the visibility, its empty value falls back to the workspace default),
    // otherwise the workspace's default and status. None when the field is not visible for the project.
    static std::optional<CustomFieldPresentation> make(const CustomField &customField, bool isIncludedInTimeEntry,
                                                       const std::optional<QString> &projectId);

    const QString &id() const { return customField.id; }
    const QString &name() const { return customField.name; }
    const QString &placeholder() const { return customField.placeholder; }
    CustomFieldType type() const { return customField.type; }
    bool isRequired() const { return customField.isRequired; }
    bool onlyAdminCanEdit() const { return customField.onlyAdminCanEdit; }
    // The allowed values without repeats, each at its first place.
    QStringList options() const;

    // Takes over the entry's own value of this field; with several, the last one.
    void update(const QList<TimeEntryCustomField> &entryValues);

    // The value the entry stores for this presentation.
    TimeEntryCustomField timeEntryCustomField() const;

    // The entry's values after editing: each stored value replaced by its presentation's, values of fields
    // that are not presented kept, and the included fields that the entry lacks added at the end.
    static QList<TimeEntryCustomField> merged(const QList<CustomFieldPresentation> &presentations,
                                              const QList<TimeEntryCustomField> &entryValues);

    // An edit by the user: the value becomes the entry's own and the field is included.
    void setEditedValue(CustomFieldValue newValue);

    // Two presentations are the same field when their ids are equal.
    friend bool operator==(const CustomFieldPresentation &a, const CustomFieldPresentation &b) {
        return a.id() == b.id();
    }
};

} // namespace hv
