#pragma once

namespace hv::test {

class StandInService;

// The service's time-entry, custom-attribute and screenshot endpoints, answered from the service's data.
void registerTimeEntryRoutes(StandInService &service);

} // namespace hv::test
