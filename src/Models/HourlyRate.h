#pragma once

#include <QString>
#include <QtGlobal>

namespace hv {

// An amount of money per hour, as the service gives it on a project.
struct HourlyRate {
    qint64 amount = 0;
    QString currency;

    friend bool operator==(const HourlyRate &, const HourlyRate &) = default;
};

} // namespace hv
