#pragma once

#include "Models/PresentationTimeInterval.h"
#include "Models/TimeEntry.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace hv {

// The total of one reporting period in the list header, as the service writes it.
struct PeriodStatus {
    QString total;

    static PeriodStatus fromJson(const QJsonObject &object);
    friend bool operator==(const PeriodStatus &, const PeriodStatus &) = default;
};

// The figures of the list header from a page of entries, without the entries. Both maps are required; their
// keys and texts are passed on as the service wrote them.
struct EntriesDuration {
    QMap<QString, QString> durationMap;
    QMap<QString, PeriodStatus> periodStatusMap;

    static EntriesDuration fromJson(const QJsonObject &object);
};

// A page of the user's entries with the figures of the list header. Every key is required, and one entry that
// does not read fails the whole page.
struct EntriesWithDuration {
    QList<TimeEntry> timeEntriesList;
    PresentationTimeInterval approvalPeriod = PresentationTimeInterval::weekly;
    QMap<QString, QString> durationMap;
    QMap<QString, PeriodStatus> periodStatusMap;

    static EntriesWithDuration fromJson(const QJsonObject &object);
};

} // namespace hv
