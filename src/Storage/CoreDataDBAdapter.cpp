/*
 * Opens the SQLite store that belongs to a user and keeps the adapter usable when that fails.
 * Loading has four outcomes: a working store, a rebuild of a damaged one, a read-only store that a
 * timer tries to replace, or a container without a store and an alert. The current container is
 * the shared state: the reopening timer and a switch of user both replace it, and operations reach
 * it through viewContext(). Failed operations meet in logStoreError(), which keeps the reason for
 * lastFailure() and passes damage on to the owner's handler.
 */
#include "Storage/CoreDataDBAdapter.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace hv {

namespace {

// The pattern needs at least one character, so an empty id is refused too and storeName() hashes
// it.
bool isSafeFileNamePart(const QString &text) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return safe.match(text).hasMatch();
}

} // namespace

CoreDataDBAdapter::CoreDataDBAdapter(const std::optional<QString> &userId) {
    openContainer(userId);
}

CoreDataDBAdapter::CoreDataDBAdapter(std::unique_ptr<PersistentContainer> container)
    : m_persistentContainer(std::move(container)) {}

// The timer's callback captures this, so it is cancelled before the members it uses are destroyed.
CoreDataDBAdapter::~CoreDataDBAdapter() {
    m_reopening.cancel();
}

QString CoreDataDBAdapter::storeName(const std::optional<QString> &userId) {
    if (!userId) {
        return QStringLiteral("Hourvane");
    }
    // The id "ab-12" gives "Hourvane_ab-12", while "a/b" gives "Hourvane_" and the 64 hex digits
    // of its SHA-256. The same id has to give the same name on every start, or the user's existing
    // file would no longer be found.
    const QString part =
        isSafeFileNamePart(*userId)
            ? *userId
            : QString::fromLatin1(QCryptographicHash::hash(userId->toUtf8(), QCryptographicHash::Sha256).toHex());
    return QStringLiteral("Hourvane_") + part;
}

void CoreDataDBAdapter::openContainer(const std::optional<QString> &userId) {
    const QString name = storeName(userId);
    Logger::log(QStringLiteral("Trying to create database with name: ") + name, Logger::Level::info);
    const QString location =
        QDir(PersistentContainer::defaultDirectoryURL()).filePath(name + QStringLiteral(".sqlite"));
    // The member is set before loading is tried: the catch block asks this container what went
    // wrong, and viewContext() dereferences it even after a failed load.
    m_persistentContainer = std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), location);
    try {
        m_persistentContainer->loadPersistentStores();
        // Reached only once the store has loaded, so a failed opening leaves the kept files alone.
        removeOldKeptFiles(location, Clock::now());
    } catch (const HourvaneError &error) {
        // Damage is asked about before a disk fault, so a store that reports both is rebuilt
        // rather than opened for reading.
        if (m_persistentContainer->isDamaged()) {
            startRebuild(error.message());
        } else if (const std::optional<StoreDiskFault> fault = m_persistentContainer->diskFault()) {
            readUntilWritable(*fault, error);
        } else {
            reportLoadFailure(error, location);
        }
    }
    Logger::log(QStringLiteral("Persistent store should now be created."), Logger::Level::info);
}

void CoreDataDBAdapter::recreateContainer(const std::optional<QString> &userId) {
    // The old connection closes before the new one opens: both may be the same file.
    m_reopening.cancel();
    // The rebuild and its callback go before openContainer(), which may start a rebuild of its
    // own; clearing them afterwards would drop the new one.
    m_rebuild.reset();
    m_whenRebuilt = {};
    m_persistentContainer.reset();
    openContainer(userId);
    // The new store may report damage once more.
    m_damageReported = false;
}

// A full disk or a folder that cannot be written is no reason to lose the session: what the store holds is still
// shown, every write is refused with the reason, and the store is opened for writing again once the disk allows.
void CoreDataDBAdapter::readUntilWritable(StoreDiskFault fault, const HourvaneError &error) {
    const QString path = m_persistentContainer->storeFilePath();
    Logger::log(QStringLiteral("CoreData error: ") + error.message() +
                    (fault == StoreDiskFault::noSpace ? QStringLiteral("; the disk is full")
                                                      : QStringLiteral("; the folder cannot be written")) +
                    QStringLiteral("; the store is opened for reading until it can be written"),
                Logger::Level::error);
    // SQLite's words for a full disk, which the messages of a failed change turn into the user's.
    const QString refusal = fault == StoreDiskFault::noSpace
                                ? QStringLiteral("database or disk is full")
                                : localized("the folder that holds your data cannot be written");
    // When reading fails as well, the alert and the timer still follow, so the store can come back
    // later.
    if (!m_persistentContainer->openReadOnly(refusal)) {
        Logger::log(QStringLiteral("CoreData error: the store cannot be read either"), Logger::Level::error);
    }
    reportDiskFault(fault, path);
    m_reopening = timer(reopenInterval, true, [this] { reopenWhenWritable(); });
}

// Tries a second container on the same file while the read-only one stays in use. Only a
// successful load swaps them, which destroys the old container, so a reference taken from
// persistentContainer() must not be kept across turns of the timer.
void CoreDataDBAdapter::reopenWhenWritable() {
    auto writable =
        std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), m_persistentContainer->storeFilePath());
    try {
        writable->loadPersistentStores();
    } catch (const HourvaneError &) {
        // Nothing is logged or shown here, as this would repeat every 30 seconds; the next turn of
        // the timer tries again.
        return;
    }
    m_reopening.cancel();
    m_persistentContainer = std::move(writable);
    Logger::log(QStringLiteral("The store can be written again"), Logger::Level::info);
}

void CoreDataDBAdapter::reportDiskFault(StoreDiskFault fault, const QString &path) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (fault == StoreDiskFault::noSpace) {
        AlertService::shared().show(
            localized("The disk is full"),
            stringWithFormat(localized("There is no free space on the disk that holds your data (%@). You stay signed "
                                       "in and the app shows what is stored on this computer, but it can't save "
                                       "changes until space is freed. It tries again by itself."),
                             {folder}),
            AlertService::Action::ok(), std::nullopt, std::nullopt, AlertStyle::warning);
    } else {
        AlertService::shared().show(
            localized("Your changes can't be saved"),
            stringWithFormat(localized("The folder that holds your data (%@) can't be written. You stay signed in and "
                                       "the app shows what is stored on this computer, but it can't save changes "
                                       "until the folder can be written again. It tries again by itself."),
                             {folder}),
            AlertService::Action::ok(), std::nullopt, std::nullopt, AlertStyle::warning);
    }
}

// The program goes on without its store: the user is told once for this opening, with what they can do about it,
// and every operation answers with its failure value. The cause goes to the log for the support's sake.
void CoreDataDBAdapter::reportLoadFailure(const HourvaneError &error, const QString &path) {
    Logger::log(QStringLiteral("CoreData error: ") + error.message(), Logger::Level::error);
    QString message = stringWithFormat(localized("The data on this computer could not be opened (%@). Make sure the "
                                                 "disk has free space and the folder %@ can be written, then quit "
                                                 "and open the app again."),
                                       {error.message(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())});
    // Without a support address the message ends after the advice, rather than naming an empty
    // contact.
    if (const QString supportEmail = Constants::supportEmail(); !supportEmail.isEmpty()) {
        message += QLatin1Char(' ') +
                   stringWithFormat(localized("If the problem persists, please contact us at %@."), {supportEmail});
    }
    AlertService::shared().show(localized("Couldn't load database"), message, AlertService::Action::ok());
}

bool CoreDataDBAdapter::execute(const BatchUpdateRequest &request) {
    try {
        viewContext().performAndWait([&](StoreContext &context) { context.execute(request); });
        return true;
    } catch (const std::exception &error) {
        logStoreError(error);
        return false;
    }
}

// Requests share no transaction: when the second of three fails, the first and third stay applied
// and the result is false. An empty list gives true.
bool CoreDataDBAdapter::execute(const QList<BatchUpdateRequest> &requests) {
    bool success = true;
    for (const BatchUpdateRequest &request : requests) {
        try {
            viewContext().performAndWait([&](StoreContext &context) { context.execute(request); });
        } catch (const std::exception &error) {
            logStoreError(error);
            success = false;
        }
    }
    return success;
}

namespace {

// Each thread's own: a rebuild's failures are not the main thread's.
QString &latestFailure() {
    thread_local QString failure;
    return failure;
}

} // namespace

// A later success does not clear the text, so it is meaningful only right after a call that
// reported failure. Failures while opening the store do not pass through logStoreError() and leave
// it unchanged.
QString CoreDataDBAdapter::lastFailure() {
    return latestFailure();
}

void CoreDataDBAdapter::logStoreError(const std::exception &error, const std::source_location &location) {
    // A HourvaneError carries its text as a QString; any other exception has only what(), which is
    // read as UTF-8.
    const auto *storeError = dynamic_cast<const HourvaneError *>(&error);
    const QString description = storeError ? storeError->message() : QString::fromUtf8(error.what());
    latestFailure() = description;
    Logger::log(QStringLiteral("CoreData error: ") + description, Logger::Level::error, location);
    // The flag is set only when a handler exists, so damage met before setDamageHandler() is still
    // reported at the next failure after it.
    if (m_persistentContainer && m_persistentContainer->isDamaged() && !m_damageReported && m_damageHandler) {
        // Set before the call, so that a store failure inside the handler does not call it again.
        m_damageReported = true;
        m_damageHandler();
    }
}

// Gives a pointer to the member rather than a value, so one choice serves for any row. Every mode
// other than the aggregated one sorts by startTime.
std::optional<QDateTime> CDTimeEntry::*CoreDataDBAdapter::timeEntrySortKey(TimeViewMode timeViewMode) {
    return timeViewMode == TimeViewMode::aggregatedTimeView ? &CDTimeEntry::zonedStart : &CDTimeEntry::startTime;
}

} // namespace hv
