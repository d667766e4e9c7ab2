#pragma once

class QSqlDatabase;

namespace hv {

// The tables of the store and their forward migrations. The version of a store file is its
// "PRAGMA user_version"; a file of a later version than this program knows is not opened.
struct StoreSchema {
    static int currentVersion();
    // Brings an open store to the current version in one transaction. Throws HourvaneError when the file is no
    // database, when it was written by a newer program, or when a step fails (the file is then unchanged).
    static void migrate(QSqlDatabase &database);

    // What a rebuild must carry over: the rows with a change the service has not received (an offline mark, or a
    // screenshot's temporary id, which holds a ":"). Each kind's index "<entity>_marked" holds only those rows,
    // so they are found without reading the table's own pages; a query uses it only with this very condition.
    static const char *markedCondition(const char *entityName);
};

} // namespace hv
