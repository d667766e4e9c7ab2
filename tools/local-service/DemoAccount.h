#pragma once

#include <QDateTime>

namespace hv::test {
class StandInService;
}

namespace hv::local {

inline constexpr const char *demoEmail = "demo@hourvane.localhost";

// Fills an empty service with the account a person trying the client signs in to: the demo user in two
// workspaces (the second with screenshots, approvals, custom fields and required fields on), their clients,
// coloured projects, tasks and tags, and entries on the working days of the weeks before now.
void seedDemoAccount(test::StandInService &service, const QDateTime &now);

} // namespace hv::local
