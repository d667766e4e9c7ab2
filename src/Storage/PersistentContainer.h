#pragma once

#include "Storage/StoreContext.h"

#include <QString>

class QSqlError;
class QSqlQuery;

#include <optional>

namespace hv {

// The disk's own refusals: a store that cannot be opened for them is still the user's, whole, and readable.
enum class StoreDiskFault { noSpace, notWritable };

// One store file and the connection to it. The file is made readable by its user only, opened with foreign keys
// on, a write-ahead log and normal syncing, and brought to the current schema version.
class PersistentContainer {
public:
    PersistentContainer(QString name, QString storeFilePath);
    ~PersistentContainer();
    PersistentContainer(const PersistentContainer &) = delete;
    PersistentContainer &operator=(const PersistentContainer &) = delete;

    const QString &name() const { return m_name; }
    const QString &storeFilePath() const { return m_storeFilePath; }

    // Opens the store. Throws HourvaneError when it cannot be opened (a file that is not a store, or whose pages
    // are damaged after the program that wrote it last did not close it, a store of a newer program, a folder
    // that cannot be written); the container then has no loaded store, and isDamaged() and diskFault() tell the
    // damaged file and the disk's refusals from the other failures.
    void loadPersistentStores();
    bool isLoaded() const { return m_viewContext.isLoaded(); }
    bool isDamaged() const { return m_viewContext.isDamaged(); }
    // Why the last load failed when the disk refused it: no free space, or a folder that cannot be written.
    std::optional<StoreDiskFault> diskFault() const { return m_diskFault; }
    // Opens the store for reading only, after the disk refused a load: every write then fails with the reason.
    // False when even reading fails.
    bool openReadOnly(const QString &writeRefusal);
    // Opens a damaged file as it is, only to read what can still be read from it; false when even that fails.
    bool openForSalvage();
    // Closes the connection; the file can then be moved.
    void close();
    // Whether this store was made anew in place of a damaged file: what the old one held may be missing.
    bool isMadeAnew() const { return m_madeAnew; }
    void setMadeAnew() { m_madeAnew = true; }

    // The main thread's context; every store operation runs on it.
    StoreContext &viewContext() { return m_viewContext; }

    // The folder of the store files: the application's own data folder.
    static QString defaultDirectoryURL();

private:
    // Notes what the failed statement says of the file (damaged, or refused by the disk) and throws.
    [[noreturn]] void failLoad(const QSqlError &error);
    void run(QSqlQuery &query, const QString &statement);
    void checkIntegrity(QSqlQuery &query);

    QString m_name;
    QString m_storeFilePath;
    QString m_connectionName;
    StoreContext m_viewContext;
    bool m_madeAnew = false;
    std::optional<StoreDiskFault> m_diskFault;
};

} // namespace hv
