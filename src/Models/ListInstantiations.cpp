// Compiled alone, without the declarations that the lists are instantiated here (see Extensions/QtListInstantiation.h).
#include "Models/Client.h"
#include "Models/Project.h"
#include "Models/TimeEntry.h"

HV_QT_LIST_INSTANTIATION(hv::Client);
HV_QT_LIST_INSTANTIATION(hv::Project);
HV_QT_LIST_INSTANTIATION(hv::Project::Task);
HV_QT_LIST_INSTANTIATION(hv::TimeEntry);
