#pragma once

#include <QJsonObject>
#include <QString>

namespace hv {

// A tag of a workspace. Tags have no equality of their own: entries compare their tag identifiers.
struct Tag {
    QString id;
    QString name;
    QString workspaceId;
    bool archived = false;

    // All four keys are required.
    static Tag fromJson(const QJsonObject &object);
};

} // namespace hv
