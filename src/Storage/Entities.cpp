#include "Storage/Entities.h"

namespace hv {

// The rows that a fetch returns in lists and the time entry carries inside it are copied in most of the store's
// and the data provider's units; their copies are emitted once here.
HV_RECORD_COPIES_DEFAULTED(CDProject);
HV_RECORD_COPIES_DEFAULTED(CDTask);
HV_RECORD_COPIES_DEFAULTED(CDTimeEntry);

} // namespace hv
