#include "Storage/CoreDataDBAdapter.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace hv {

namespace {

bool isSafeFileNamePart(const QString &text) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return safe.match(text).hasMatch();
}

} // namespace

CoreDataDBAdapter::CoreDataDBAdapter(const std::optional<QString> &userId)
    : m_persistentContainer(createContainer(userId)) {}

CoreDataDBAdapter::CoreDataDBAdapter(std::unique_ptr<PersistentContainer> container)
    : m_persistentContainer(std::move(container)) {}

CoreDataDBAdapter::~CoreDataDBAdapter() = default;

QString CoreDataDBAdapter::storeName(const std::optional<QString> &userId) {
    if (!userId) {
        return QStringLiteral("Hourvane");
    }
    const QString part =
        isSafeFileNamePart(*userId)
            ? *userId
            : QString::fromLatin1(QCryptographicHash::hash(userId->toUtf8(), QCryptographicHash::Sha256).toHex());
    return QStringLiteral("Hourvane_") + part;
}

std::unique_ptr<PersistentContainer> CoreDataDBAdapter::createContainer(const std::optional<QString> &userId) {
    const QString name = storeName(userId);
    Logger::log(QStringLiteral("Trying to create database with name: ") + name, Logger::Level::info);
    const QString location =
        QDir(PersistentContainer::defaultDirectoryURL()).filePath(name + QStringLiteral(".sqlite"));
    auto container = std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), location);
    try {
        container->loadPersistentStores();
        removeOldKeptFiles(location);
    } catch (const HourvaneError &error) {
        if (container->isDamaged()) {
            container = rebuilt(std::move(container), error.message());
        } else {
            reportLoadFailure(error, location);
        }
    }
    Logger::log(QStringLiteral("Persistent store should now be created."), Logger::Level::info);
    return container;
}

void CoreDataDBAdapter::recreateContainer(const std::optional<QString> &userId) {
    // The old connection closes before the new one opens: both may be the same file.
    m_persistentContainer.reset();
    m_persistentContainer = createContainer(userId);
    m_damageReported = false;
}

// The program goes on without its store: the user is told once for this opening, with what they can do about it,
// and every operation answers with its failure value. The cause goes to the log for the support's sake.
void CoreDataDBAdapter::reportLoadFailure(const HourvaneError &error, const QString &path) {
    Logger::log(QStringLiteral("CoreData error: ") + error.message(), Logger::Level::error);
    QString message = stringWithFormat(localized("The data on this computer could not be opened (%@). Make sure the "
                                                 "disk has free space and the folder %@ can be written, then quit "
                                                 "and open the app again."),
                                       {error.message(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())});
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

QString &latestFailure() {
    static QString failure;
    return failure;
}

} // namespace

QString CoreDataDBAdapter::lastFailure() {
    return latestFailure();
}

void CoreDataDBAdapter::logStoreError(const std::exception &error, const std::source_location &location) {
    const auto *storeError = dynamic_cast<const HourvaneError *>(&error);
    const QString description = storeError ? storeError->message() : QString::fromUtf8(error.what());
    latestFailure() = description;
    Logger::log(QStringLiteral("CoreData error: ") + description, Logger::Level::error, location);
    if (m_persistentContainer && m_persistentContainer->isDamaged() && !m_damageReported && m_damageHandler) {
        m_damageReported = true;
        m_damageHandler();
    }
}

std::optional<QDateTime> CDTimeEntry::*CoreDataDBAdapter::timeEntrySortKey(TimeViewMode timeViewMode) {
    return timeViewMode == TimeViewMode::aggregatedTimeView ? &CDTimeEntry::zonedStart : &CDTimeEntry::startTime;
}

} // namespace hv
