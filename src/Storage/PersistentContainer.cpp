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

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace hv {

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter = 0;
    return QStringLiteral("HourvaneStore-%1").arg(++counter);
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The store holds the user's work: the file and its log files are for the user alone. SQLite gives the log
// files the permissions of the store file, so the file is made with them before SQLite opens it.
void prepareStoreFile(const QString &path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw HourvaneError::unknown(QStringLiteral("The folder of the store cannot be made."));
    }
    const QByteArray nativePath = QFile::encodeName(path);
    const int descriptor = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        throw HourvaneError::unknown(QStringLiteral("The store file cannot be made."));
    }
    ::close(descriptor);
    for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        if (QFile::exists(file) && QFile::permissions(file) != ownerOnly) {
            QFile::setPermissions(file, ownerOnly);
        }
    }
}

void run(QSqlQuery &query, const QString &statement, StoreContext &context) {
    if (!query.exec(statement)) {
        context.setDamaged(StoreContext::isDamage(query.lastError()));
        throw HourvaneError::unknown(query.lastError().text());
    }
    query.finish();
}

// The structure of every page the file's tables and indexes use, without the slower comparison of indexes
// and tables: what a damaged page or a cut-off file shows. Stops at the first fault.
void checkIntegrity(QSqlQuery &query, StoreContext &context) {
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        context.setDamaged(StoreContext::isDamage(query.lastError()));
        throw HourvaneError::unknown(query.lastError().text());
    }
    const QString verdict = query.next() ? query.value(0).toString() : QString();
    query.finish();
    if (verdict != QStringLiteral("ok")) {
        context.setDamaged(true);
        throw HourvaneError::unknown(QStringLiteral("database disk image is malformed: ") + verdict);
    }
}

} // namespace

PersistentContainer::PersistentContainer(QString name, QString storeFilePath)
    : m_name(std::move(name)), m_storeFilePath(std::move(storeFilePath)), m_connectionName(nextConnectionName()),
      m_viewContext(m_connectionName) {}

PersistentContainer::~PersistentContainer() {
    close();
}

void PersistentContainer::loadPersistentStores() {
    prepareStoreFile(m_storeFilePath);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    database.setDatabaseName(m_storeFilePath);
    if (!database.open()) {
        throw HourvaneError::unknown(database.lastError().text());
    }
    try {
        QSqlQuery query(database);
        run(query, QStringLiteral("PRAGMA foreign_keys = ON"), m_viewContext);
        run(query, QStringLiteral("PRAGMA journal_mode = WAL"), m_viewContext);
        run(query, QStringLiteral("PRAGMA synchronous = NORMAL"), m_viewContext);
        checkIntegrity(query, m_viewContext);
        StoreSchema::migrate(database);
    } catch (...) {
        database.close();
        throw;
    }
    m_viewContext.setLoaded(true);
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
