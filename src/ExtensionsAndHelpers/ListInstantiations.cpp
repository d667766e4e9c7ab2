// Compiled alone and without the declarations that the lists are instantiated elsewhere (HV_QT_LIST_INSTANTIATIONS):
// GCC leaves out a constexpr member, such as the list's empty constructor, from an instantiation that follows uses of
// the declared one.
#include "ExtensionsAndHelpers/AlertPresenter.h"

HV_QT_LIST_INSTANTIATION(hv::Alert);
