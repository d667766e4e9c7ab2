#pragma once

#include "Models/Client.h"
#include "Models/CustomField.h"
#include "Models/Project.h"
#include "Models/Screenshot.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/UserGroup.h"
#include "Models/UserRole.h"
#include "Models/WorkspaceLocalPreferences.h"
#include "Storage/Entities.h"

#include <optional>

// The records made from stored rows. None of them fails: what a row lacks reads as the record's empty value.
namespace hv {

Client clientFromEntity(const CDClient &entity);
Tag tagFromEntity(const CDTag &entity);
// The client from the `client` relationship; the badge from the colour as stored.
Project projectFromEntity(const CDProject &entity);
Project::Task taskFromEntity(const CDTask &entity);
// The project, task and tags from the row's relationships; texts that may be blank are trimmed.
TimeEntry timeEntryFromEntity(const CDTimeEntry &entity);
// Nothing for a row without its time of capture or a readable file location: such an image cannot be sent.
std::optional<Screenshot> screenshotFromEntity(const CDScreenshot &entity);
CustomField customFieldFromEntity(const CDCustomField &entity);
UserGroup userGroupFromEntity(const CDUserGroup &entity);
UserRoleItem userRoleItemFromEntity(const CDUserRole &entity);
WorkspaceLocalPreferences workspaceLocalPreferencesFromEntity(const CDWorkspaceLocalPreferences &entity);

// A list of the entry's custom-field values in its stored form, and back; data that does not read gives none.
QByteArray customFieldsStruct(const QList<TimeEntryCustomField> &customFields);
QList<TimeEntryCustomField> customFields(const std::optional<QByteArray> &customFieldsStruct);

} // namespace hv
