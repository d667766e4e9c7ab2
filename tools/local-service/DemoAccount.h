#pragma once

#include <QDateTime>
#include <QJsonObject>

namespace hv::test {
class StandInService;
}

namespace hv::local {

inline constexpr const char *demoEmail = "demo@hourvane.localhost";
// The demo user's second organisation, whose workspaces live on the service's other front end.
inline constexpr const char *partnerOrganizationId = "org-partners";

// Fills an empty service with the account a person trying the client signs in to: the demo user in two
// workspaces (the second with screenshots, approvals, custom fields and required fields on), their clients,
// coloured projects, tasks and tags, and entries on the working days of the weeks before now; and a second
// organisation on the other front end with a workspace to switch to (which asks the onboarding survey), one
// locked and one that requires single sign-on.
void seedDemoAccount(test::StandInService &service, const QDateTime &now);

// The platforms and kinds of feedback the feedback form offers, as the service words them in English.
QJsonObject feedbackOptions();

} // namespace hv::local
