#include "QtInstantiations/QtInstantiations.h"

HV_QT_LIST_CONTAINER_TEMPLATES(template);
