#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace hv::test {
class StandInService;
}

namespace hv::local {

// One record of the service's data: its id within its kind and its fields in the service's own JSON.
struct ModelRecord {
    QString id;
    QJsonObject body;
    friend bool operator==(const ModelRecord &, const ModelRecord &) = default;
};

// Every record the service keeps across restarts, by kind ("timeEntry", "project", ...), each kind in the
// model's order. What a sign-in in progress holds (codes, exchange tokens) and what only tests read (recorded
// requests, analytics batches) is no part of it.
using ModelRecords = QMap<QString, QList<ModelRecord>>;

ModelRecords recordsOf(test::StandInService &service);
// Fills a service that holds nothing yet with the records.
void restoreRecords(test::StandInService &service, const ModelRecords &records);

// One record that was added, changed or removed between two sets of records.
struct RecordChange {
    QString kind;
    QString id;
    // Empty when the record was added, or removed.
    QJsonObject before;
    QJsonObject after;
    bool added = false;
    bool removed = false;
};

QList<RecordChange> changesBetween(const ModelRecords &before, const ModelRecords &after);

} // namespace hv::local
