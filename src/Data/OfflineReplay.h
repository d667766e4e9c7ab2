#pragma once

#include <QCoroTask>
#include <QString>

#include <vector>

namespace hv {

// The offline replay's children are under way together; this awaits every one of them, also after one has
// failed, and is true when all succeeded. The children never throw.
QCoro::Task<bool> allSucceeded(std::vector<QCoro::Task<bool>> children);

// Logs, as a warning, that a record of the pass did not reach the service; always false, the child's result.
bool reportFailedPush(const char *pass, const QString &id);

} // namespace hv
