/*
 * Emits the definitions that the header's extern template declarations rely on.
 */
#include "Storage/StoreContextRows.h"

#define HV_STORE_ROW_OPERATIONS_DEFINED(Row) HV_STORE_ROW_OPERATIONS(, Row)

namespace hv {

HV_STORE_ENTITIES(HV_STORE_ROW_OPERATIONS_DEFINED)

} // namespace hv
