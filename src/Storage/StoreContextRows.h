#pragma once

#include "Storage/Entities.h"
#include "Storage/StoreContext.h"

// The reads, counts and deletes of every entity are instantiated once, in StoreContextRows.cpp. Each unit that
// goes through the store would otherwise emit again the row readers, the statements and the relation loads of
// every entity it touches, which in a test build with the sanitizers is a good part of what such a unit costs.
#define HV_STORE_ENTITIES(operations)                                                                                  \
    operations(CDAutotrackerItem) operations(CDClient) operations(CDCustomField) operations(CDProject)                 \
        operations(CDScreenshot) operations(CDTag) operations(CDTask) operations(CDTimeEntry) operations(CDUser)       \
            operations(CDUserGroup) operations(CDUserRole) operations(CDWorkspace)                                     \
                operations(CDWorkspaceLocalPreferences) operations(CDWorkspaceSettings)

#define HV_STORE_ROW_OPERATIONS(prefix, Row)                                                                           \
    prefix template QList<Row> StoreContext::fetch(const FetchRequest<Row> &);                                         \
    prefix template qint64 StoreContext::count(const FetchRequest<Row> &);                                             \
    prefix template void StoreContext::deleteRows(const FetchRequest<Row> &);

#define HV_STORE_ROW_OPERATIONS_DECLARED(Row) HV_STORE_ROW_OPERATIONS(extern, Row)

namespace hv {

HV_STORE_ENTITIES(HV_STORE_ROW_OPERATIONS_DECLARED)

} // namespace hv
