#pragma once

#include "ModelRecords.h"

#include <QString>

#include <optional>

namespace hv::local {

// The SQLite file the local service keeps its records in: one table, a row per record, keyed by kind and place,
// each record's fields as the JSON of ModelRecords. The model's records are the service's own JSON already, so
// one table keeps the file's shape fixed while the model grows.
class RecordFile {
public:
    // Opens (or makes) the file; throws std::runtime_error with the reason when it cannot.
    explicit RecordFile(const QString &path);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Nothing while the file holds no records yet.
    std::optional<ModelRecords> read() const;
    // Writes the changed records alone, in order, all or nothing: a record added goes after the others of its
    // kind; false when the file refused. Records no change names stay as the file holds them.
    bool write(const QList<RecordChange> &changes);

private:
    QString m_connection;
};

} // namespace hv::local
