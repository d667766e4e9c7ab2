#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace hv {

// A named group of the workspace's users; tasks can be assigned to groups.
struct UserGroup {
    QString id;
    QString name;
    QStringList userIds;

    static UserGroup fromJson(const QJsonObject &object);
};

} // namespace hv
