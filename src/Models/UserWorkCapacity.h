#pragma once

#include <QJsonObject>
#include <QString>

namespace hv {

// A user's daily work capacity in the current workspace, in seconds.
struct UserWorkCapacity {
    QString userId;
    qint64 capacity = 0;

    static UserWorkCapacity fromJson(const QJsonObject &object);
};

} // namespace hv
