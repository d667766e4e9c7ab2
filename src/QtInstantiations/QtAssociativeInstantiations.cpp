#include "QtInstantiations/QtInstantiations.h"

HV_QT_ASSOCIATIVE_TEMPLATES(template);
