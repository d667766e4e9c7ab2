#pragma once

#include "ExtensionsAndHelpers/Extensions/QtListInstantiation.h"

#include <QJsonObject>
#include <QString>

namespace hv {

// A client of a workspace; a project may carry one.
struct Client {
    QString id;
    QString workspaceId;
    QString name;
    bool archived = false;

    // All four keys are required.
    static Client fromJson(const QJsonObject &object);

    friend bool operator==(const Client &, const Client &) = default;
};

} // namespace hv

// Lists of them are copied and grown in most units; their members are compiled once, in ListInstantiations.cpp.
HV_EXTERN_QT_LIST(hv::Client);
