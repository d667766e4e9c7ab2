#include "Storage/PersistentContainer.h"

#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Storage/StoreSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace hv {

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter = 0;
    return QStringLiteral("HourvaneStore-%1").arg(++counter);
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// Less than this free on the store's disk, and a failure to open the store is taken for the full disk it
// most likely is: SQLite reports a full disk while it grows its shared-memory file as a plain I/O error.
constexpr qint64 littleFreeSpace = 1024 * 1024;

bool hasLittleFreeSpace(const QString &folder) {
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < littleFreeSpace;
}

std::optional<StoreDiskFault> diskFaultOfErrno(int error, const QString &folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return StoreDiskFault::noSpace;
    case EROFS:
    case EACCES:
    case EPERM:
        return hasLittleFreeSpace(folder) ? StoreDiskFault::noSpace : StoreDiskFault::notWritable;
    default:
        return std::nullopt;
    }
}

// SQLite's primary codes of the disk's refusals: SQLITE_FULL, SQLITE_IOERR (and its SHMSIZE case, a shared-memory
// file that could not grow), SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_PERM.
std::optional<StoreDiskFault> diskFaultOf(const QSqlError &error, const QString &folder) {
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber) {
        return hasLittleFreeSpace(folder) ? std::optional(StoreDiskFault::noSpace) : std::nullopt;
    }
    if ((code & 0xff) == 13 || code == 4874 || hasLittleFreeSpace(folder)) {
        return StoreDiskFault::noSpace;
    }
    switch (code & 0xff) {
    case 3:
    case 8:
    case 10:
    case 14:
        return StoreDiskFault::notWritable;
    default:
        return std::nullopt;
    }
}

// The store holds the user's work: the file and its log files are for the user alone. SQLite gives the log
// files the permissions of the store file, so the file is made with them before SQLite opens it. A file that is
// there already but cannot be written is left to SQLite, which can still read it.
void prepareStoreFile(const QString &path, std::optional<StoreDiskFault> &diskFault) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        diskFault = hasLittleFreeSpace(folder) ? StoreDiskFault::noSpace : StoreDiskFault::notWritable;
        throw HourvaneError::unknown(QStringLiteral("The folder of the store cannot be made."));
    }
    const QByteArray nativePath = QFile::encodeName(path);
    const int descriptor = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        const int error = errno;
        diskFault = diskFaultOfErrno(error, folder);
        if (diskFault && QFileInfo(path).isFile()) {
            diskFault.reset();
            return;
        }
        throw HourvaneError::unknown(QStringLiteral("The store file cannot be made."));
    }
    ::close(descriptor);
    for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        if (QFile::exists(file) && QFile::permissions(file) != ownerOnly) {
            QFile::setPermissions(file, ownerOnly);
        }
    }
}

} // namespace

void PersistentContainer::failLoad(const QSqlError &error) {
    m_viewContext.setDamaged(StoreContext::isDamage(error));
    if (!m_viewContext.isDamaged()) {
        m_diskFault = diskFaultOf(error, QFileInfo(m_storeFilePath).absolutePath());
    }
    throw HourvaneError::unknown(error.text());
}

void PersistentContainer::run(QSqlQuery &query, const QString &statement) {
    if (!query.exec(statement)) {
        failLoad(query.lastError());
    }
    query.finish();
}

// The structure of every page the file's tables and indexes use, without the slower comparison of indexes
// and tables: what a damaged page or a cut-off file shows. Stops at the first fault.
void PersistentContainer::checkIntegrity(QSqlQuery &query) {
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        failLoad(query.lastError());
    }
    const QString verdict = query.next() ? query.value(0).toString() : QString();
    query.finish();
    if (verdict != QStringLiteral("ok")) {
        m_viewContext.setDamaged(true);
        throw HourvaneError::unknown(QStringLiteral("database disk image is malformed: ") + verdict);
    }
}

PersistentContainer::PersistentContainer(QString name, QString storeFilePath)
    : m_name(std::move(name)), m_storeFilePath(std::move(storeFilePath)), m_connectionName(nextConnectionName()),
      m_viewContext(m_connectionName) {}

PersistentContainer::~PersistentContainer() {
    close();
}

void PersistentContainer::loadPersistentStores() {
    // SQLite removes the write-ahead log when the last connection closes: one still there was left by a program
    // that never closed its store (a crash, a power cut), the likeliest cause of a damaged page. Only then is the
    // whole file read before it is used, which takes a quarter of a second for a large store; damage that comes
    // otherwise shows when an operation reads it.
    const bool closedUncleanly = QFile::exists(m_storeFilePath + QStringLiteral("-wal"));
    m_diskFault.reset();
    prepareStoreFile(m_storeFilePath, m_diskFault);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    database.setDatabaseName(m_storeFilePath);
    try {
        if (!database.open()) {
            failLoad(database.lastError());
        }
        QSqlQuery query(database);
        run(query, QStringLiteral("PRAGMA foreign_keys = ON"));
        run(query, QStringLiteral("PRAGMA journal_mode = WAL"));
        run(query, QStringLiteral("PRAGMA synchronous = NORMAL"));
        // The system's file cache holds the store's pages already; SQLite's own 2 MB copy of them bought no
        // measurable speed and was a third of the heap at the start.
        run(query, QStringLiteral("PRAGMA cache_size = -512"));
        if (closedUncleanly) {
            checkIntegrity(query);
        }
        StoreSchema::migrate(database);
    } catch (...) {
        database.close();
        if (!m_diskFault && !isDamaged() && hasLittleFreeSpace(QFileInfo(m_storeFilePath).absolutePath())) {
            m_diskFault = StoreDiskFault::noSpace;
        }
        throw;
    }
    m_viewContext.setLoaded(true);
}

bool PersistentContainer::openReadOnly(const QString &writeRefusal) {
    close();
    // Read-only first, which still sees the changes of the write-ahead log; where SQLite cannot even make its
    // shared-memory file (the disk is full), the file alone, as if on read-only media.
    const QString immutable =
        QUrl::fromLocalFile(m_storeFilePath).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    const std::pair<QString, QString> attempts[] = {
        {m_storeFilePath, QStringLiteral("QSQLITE_OPEN_READONLY")},
        {immutable, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")},
    };
    for (const auto &[name, options] : attempts) {
        QSqlDatabase database = QSqlDatabase::contains(m_connectionName)
                                    ? QSqlDatabase::database(m_connectionName, false)
                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        database.setDatabaseName(name);
        database.setConnectOptions(options);
        if (database.open() && QSqlQuery(database).exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"))) {
            m_viewContext.setWriteRefusal(writeRefusal);
            m_viewContext.setLoaded(true);
            return true;
        }
        database.close();
    }
    return false;
}

bool PersistentContainer::openForSalvage() {
    m_viewContext.clear();
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.isValid()) {
        database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        database.setDatabaseName(m_storeFilePath);
    }
    if (!database.isOpen()) {
        // Nothing is written to the damaged file where SQLite can read it so: it is kept as it is.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!database.open()) {
            database.setConnectOptions();
            if (!database.open()) {
                return false;
            }
        }
    }
    // A file cut short claims more pages than it holds, which SQLite refuses to read at all unless told to take
    // the pages that are there. Only this connection, which writes nothing, reads it so.
    QSqlQuery(database).exec(QStringLiteral("PRAGMA writable_schema = ON"));
    m_viewContext.setLoaded(true);
    return true;
}

void PersistentContainer::close() {
    m_viewContext.setLoaded(false);
    m_viewContext.setWriteRefusal(std::nullopt);
    m_viewContext.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString PersistentContainer::defaultDirectoryURL() {
    return applicationDirectory().value_or(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace hv
