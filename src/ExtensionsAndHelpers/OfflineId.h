#pragma once

#include <QString>

namespace hv {

// The temporary identifier of a record made while the service cannot give one: the wall-clock time "HH:mm:ss"
// in the user's locale and zone, "_" and five random letters and digits (14:03:27_b7Qx2). It always holds ":",
// which is how a locally made record is told from one of the service.
QString generateOfflineId();

} // namespace hv
