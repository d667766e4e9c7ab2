// Compiled alone and without the declarations that the lists are instantiated elsewhere (HV_QT_LIST_INSTANTIATIONS):
// GCC leaves out a constexpr member, such as the list's empty constructor, from an instantiation that follows uses of
// the declared one.
#include "Models/Client.h"
#include "Models/Project.h"
#include "Models/TimeEntry.h"

HV_QT_LIST_INSTANTIATION(hv::Client);
HV_QT_LIST_INSTANTIATION(hv::Project);
HV_QT_LIST_INSTANTIATION(hv::Project::Task);
HV_QT_LIST_INSTANTIATION(hv::TimeEntry);
