#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace hv {

// One of the user's pending approval requests: a period submitted for approval in a workspace.
struct ApprovalInfo {
    struct DateRange {
        // The range's identity in lists, new each time a range is built.
        QUuid id;
        QDateTime start;
        QDateTime end;

        DateRange(QDateTime start, QDateTime end);
        // "01/07/2024 - 07/07/2024", in the current time zone.
        QString formatted() const;
    };

    QString id;
    QString workspaceName;
    DateRange dateRange;

    static ApprovalInfo fromJson(const QJsonObject &object);
};

} // namespace hv
