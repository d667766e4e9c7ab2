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
    // Replaces the kinds named in the records with theirs, all or nothing; false when the file refused.
    bool write(const ModelRecords &kinds);

private:
    QString m_connection;
};

} // namespace hv::local
