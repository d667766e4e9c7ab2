// Compiled alone, without the declarations that the lists are instantiated here (see Extensions/QtListInstantiation.h).
#include "ExtensionsAndHelpers/AlertPresenter.h"

HV_QT_LIST_INSTANTIATION(hv::Alert);
