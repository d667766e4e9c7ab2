#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/StoreSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace hv {

// The store is a copy of the service's data plus the changes made here that the service has not received. A
// damaged file is set aside, a new store is made, and what can still be read of those changes is carried over,
// so that the next synchronisation sends them and reloads the rest from the service.
namespace {

// Rows beyond this key are not looked for one by one: each is a lookup on the main thread, and the stores of
// this program hold far fewer rows.
constexpr qint64 largestKeyReadOneByOne = 200'000;

template <typename Row> Predicate markedOffline(std::optional<QString> Row::*status) {
    return Predicate::or_({hasOfflineStatus(status, OfflineStatus::create),
                           hasOfflineStatus(status, OfflineStatus::update),
                           hasOfflineStatus(status, OfflineStatus::delete_)});
}

std::optional<OfflineStatus> statusOf(const std::optional<QString> &raw) {
    return raw ? enumFromRaw<OfflineStatus>(*raw) : std::nullopt;
}

// "Hourvane_u1.sqlite" becomes "Hourvane_u1.damaged-20241219-174200.sqlite", beside it.
QString keptPath(const QString &path) {
    const QFileInfo file(path);
    const QString stamp = Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate;
    for (int attempt = 0;; ++attempt) {
        candidate =
            file.dir().filePath(file.completeBaseName() + QStringLiteral(".damaged-") + stamp +
                                (attempt ? QStringLiteral("-%1").arg(attempt) : QString()) + QStringLiteral(".sqlite"));
        if (!QFile::exists(candidate)) {
            return candidate;
        }
    }
}

// The kept files of the store, by their names: "Hourvane_u1.damaged-20241219-174200.sqlite", and "-1", "-2"
// before ".sqlite" for more in the same second.
struct KeptFile {
    QString name;
    QDateTime keptAt;
    int attempt = 0;
};

QList<KeptFile> keptFilesOf(const QFileInfo &store) {
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(store.completeBaseName()) +
                                     QStringLiteral(R"(\.damaged-(\d{8}-\d{6})(?:-(\d+))?\.sqlite$)"));
    QList<KeptFile> kept;
    for (const QString &name :
         store.dir().entryList({store.completeBaseName() + QStringLiteral(".damaged-*.sqlite")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        const QDateTime keptAt = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
        if (match.hasMatch() && keptAt.isValid()) {
            kept.append({name, keptAt, match.captured(2).toInt()});
        }
    }
    return kept;
}

} // namespace

// A kept file is for the support to read what was lost; the newest few stay, the others for a month.
void CoreDataDBAdapter::removeOldKeptFiles(const QString &storePath) {
    constexpr qsizetype alwaysKept = 3;
    constexpr int keptDays = 30;
    const QFileInfo store(storePath);
    QList<KeptFile> kept = keptFilesOf(store);
    std::sort(kept.begin(), kept.end(), [](const KeptFile &a, const KeptFile &b) {
        return std::tie(a.keptAt, a.attempt) > std::tie(b.keptAt, b.attempt);
    });
    const QDateTime now = Clock::now();
    for (qsizetype i = alwaysKept; i < kept.size(); ++i) {
        if (kept[i].keptAt.addDays(keptDays) > now) {
            continue;
        }
        const QString path = store.dir().filePath(kept[i].name);
        for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
            QFile::remove(file);
        }
        Logger::log(QStringLiteral("The damaged store kept as %1 was removed").arg(kept[i].name), Logger::Level::info);
    }
}

namespace {

// Moves the file and its log files; the empty text when the file itself could not be moved.
QString setAside(const QString &path) {
    const QString kept = keptPath(path);
    if (!QFile::rename(path, kept)) {
        return {};
    }
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, kept + suffix)) {
            QFile::remove(path + suffix);
        }
    }
    return kept;
}

// The file begins as every SQLite database does; anything else never held the user's data.
bool isStoreFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

QString kinds(const QList<const char *> &keys, bool shown) {
    QStringList names;
    for (const char *key : keys) {
        names.append(shown ? localized(key) : QString::fromLatin1(key));
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

struct CoreDataDBAdapter::Salvage {
    template <typename Record> using Marked = QList<std::pair<Record, std::optional<OfflineStatus>>>;
    Marked<Client> clients;
    Marked<Project> projects;
    Marked<Project::Task> tasks;
    Marked<Tag> tags;
    QList<TimeEntry> timeEntries;
    Marked<User> users;
    QList<Workspace> workspaces;
    QList<Screenshot> screenshots;
    // The kinds (their keys in the string table) of which some marked rows could not be read, in the order the
    // user reads them.
    QList<const char *> unrecovered;
    int recovered = 0;
};

template <typename Row, typename Transform>
bool CoreDataDBAdapter::readMarkedRows(const Predicate &marked, Transform &&transform) {
    StoreContext &context = viewContext();
    const QString table = quoted(entityName<Row>());
    QList<qint64> keys;
    try {
        QSqlQuery &query =
            context.run(QStringLiteral("SELECT pk FROM ") + table + QStringLiteral(" INDEXED BY ") +
                            quoted(entityName<Row>() + QStringLiteral("_marked")) + QStringLiteral(" WHERE ") +
                            QLatin1String(StoreSchema::markedCondition(EntityDescription<Row>::name)),
                        {});
        while (query.next()) {
            keys.append(query.value(0).toLongLong());
        }
        const bool readWhole = query.lastError().type() == QSqlError::NoError;
        query.finish();
        if (!readWhole) {
            throw HourvaneError::unknown(query.lastError().text());
        }
    } catch (const std::exception &) {
        // Without the index every row that cannot be read may have been marked.
        return readWhatCanBeRead<Row>(marked, transform);
    }
    FetchRequest<Row> request;
    request.predicate = Predicate::objectIDIn<Row>(keys);
    try {
        for (const Row &row : context.fetch(request)) {
            transform(row);
        }
        return true;
    } catch (const std::exception &) {
        // Read again row by row below: a damaged page loses only the rows on it.
    }
    bool complete = true;
    for (const qint64 key : keys) {
        FetchRequest<Row> one;
        one.predicate = Predicate::objectIDIn<Row>({key});
        try {
            for (const Row &row : context.fetch(one)) {
                transform(row);
            }
        } catch (const std::exception &) {
            complete = false;
        }
    }
    return complete;
}

template <typename Row, typename Transform>
bool CoreDataDBAdapter::readWhatCanBeRead(std::optional<Predicate> predicate, Transform &&transform) {
    StoreContext &context = viewContext();
    FetchRequest<Row> request;
    request.predicate = predicate;
    try {
        for (const Row &row : context.fetch(request)) {
            transform(row);
        }
        return true;
    } catch (const std::exception &) {
        // Read again row by row below: a damaged page loses only the rows on it.
    }
    qint64 largestKey = 0;
    try {
        QSqlQuery &query = context.run(QStringLiteral("SELECT MAX(pk) FROM ") + quoted(entityName<Row>()), {});
        largestKey = query.next() ? query.value(0).toLongLong() : 0;
        query.finish();
    } catch (const std::exception &) {
        return false;
    }
    bool complete = largestKey <= largestKeyReadOneByOne;
    for (qint64 key = 1; key <= std::min(largestKey, largestKeyReadOneByOne); ++key) {
        FetchRequest<Row> one;
        one.predicate = predicate ? Predicate::and_({Predicate::objectIDIn<Row>({key}), *predicate})
                                  : Predicate::objectIDIn<Row>({key});
        try {
            for (const Row &row : context.fetch(one)) {
                transform(row);
            }
        } catch (const std::exception &) {
            complete = false;
        }
    }
    return complete;
}

CoreDataDBAdapter::Salvage CoreDataDBAdapter::salvage() {
    Salvage found;
    const auto lostUnless = [&](bool complete, const char *kind) {
        if (!complete) {
            found.unrecovered.append(kind);
        }
    };
    const auto marked = [](auto &list) {
        return [&list](const auto &row) { list.append({row, statusOf(row.offlineStatus)}); };
    };
    Salvage::Marked<CDClient> clientRows;
    Salvage::Marked<CDProject> projectRows;
    Salvage::Marked<CDTask> taskRows;
    Salvage::Marked<CDTag> tagRows;
    Salvage::Marked<CDUser> userRows;
    lostUnless(readMarkedRows<CDTimeEntry>(
                   markedOffline(&CDTimeEntry::offlineStatus),
                   [&](const CDTimeEntry &row) { found.timeEntries.append(timeEntryLookingUpRelations(row)); }),
               "time entries");
    lostUnless(readMarkedRows<CDProject>(markedOffline(&CDProject::offlineStatus), marked(projectRows)), "projects");
    lostUnless(readMarkedRows<CDClient>(markedOffline(&CDClient::offlineStatus), marked(clientRows)), "clients");
    lostUnless(readMarkedRows<CDTask>(markedOffline(&CDTask::offlineStatus), marked(taskRows)), "tasks");
    lostUnless(readMarkedRows<CDTag>(markedOffline(&CDTag::offlineStatus), marked(tagRows)), "tags");
    lostUnless(readMarkedRows<CDScreenshot>(
                   Predicate::keyPath(&CDScreenshot::id, Predicate::Operator::contains, QStringLiteral(":")),
                   [&](const CDScreenshot &row) {
                       if (auto screenshot = screenshotFromEntity(row)) {
                           found.screenshots.append(std::move(*screenshot));
                       }
                   }),
               "screenshots");
    // The user and the workspaces let the session start again before the service answers; the service
    // gives them back anyway, so a failure here loses nothing.
    readWhatCanBeRead<CDUser>(std::nullopt, marked(userRows));
    readWhatCanBeRead<CDWorkspace>(std::nullopt, [&](const CDWorkspace &row) {
        found.workspaces.append(workspaceFromEntity(row, row.id ? getWorkspaceSettings(*row.id) : std::nullopt));
    });
    for (const auto &[row, status] : clientRows) {
        found.clients.append({clientFromEntity(row), status});
    }
    for (const auto &[row, status] : projectRows) {
        found.projects.append({projectFromEntity(row), status});
    }
    for (const auto &[row, status] : taskRows) {
        found.tasks.append({taskFromEntity(row), status});
    }
    for (const auto &[row, status] : tagRows) {
        found.tags.append({tagFromEntity(row), status});
    }
    for (const auto &[row, status] : userRows) {
        found.users.append({userFromEntity(row), status});
    }
    found.recovered = int(found.timeEntries.size() + found.projects.size() + found.clients.size() + found.tasks.size() +
                          found.tags.size() + found.screenshots.size());
    return found;
}

void CoreDataDBAdapter::restore(const Salvage &salvage) {
    // In the order the rows refer to one another: the clients before their projects, those before entries.
    for (const auto &[user, status] : salvage.users) {
        add(user, status);
    }
    for (const Workspace &workspace : salvage.workspaces) {
        add(workspace);
        add(workspace.settings);
    }
    for (const auto &[client, status] : salvage.clients) {
        add(client, status);
    }
    for (const auto &[project, status] : salvage.projects) {
        add(project, status);
    }
    for (const auto &[task, status] : salvage.tasks) {
        add(task, status);
    }
    for (const auto &[tag, status] : salvage.tags) {
        add(tag, status);
    }
    add(salvage.timeEntries);
    for (const Screenshot &screenshot : salvage.screenshots) {
        add(screenshot);
    }
}

QString CoreDataDBAdapter::whatWasKept(const Salvage &salvage) {
    if (!salvage.unrecovered.isEmpty()) {
        return stringWithFormat(localized("Changes made offline that could be read were kept and will be synced. Some "
                                          "records of these could not be read, and any change made offline to them is "
                                          "lost: %@. Please check them and enter what is missing again."),
                                {kinds(salvage.unrecovered, true)});
    }
    return salvage.recovered > 0 ? localized("Changes made offline were kept and will be synced, so nothing was lost.")
                                 : localized("No changes made offline were waiting to be synced, so nothing was lost.");
}

std::unique_ptr<PersistentContainer> CoreDataDBAdapter::rebuilt(std::unique_ptr<PersistentContainer> damaged,
                                                                const QString &cause) {
    const QString path = damaged->storeFilePath();
    Logger::log(QStringLiteral("CoreData error: the store is damaged (") + cause +
                    QStringLiteral("); it is set aside and made anew"),
                Logger::Level::error);
    Salvage salvage;
    if (isStoreFile(path)) {
        CoreDataDBAdapter reader(std::move(damaged));
        if (reader.persistentContainer().openForSalvage()) {
            salvage = reader.salvage();
        } else {
            salvage.unrecovered = {"time entries", "projects", "clients", "tasks", "tags", "screenshots"};
        }
    }
    const QString kept = setAside(path);
    if (kept.isEmpty()) {
        Logger::log(QStringLiteral("CoreData error: the damaged store could not be moved aside"), Logger::Level::error);
    }
    removeOldKeptFiles(path);
    auto fresh = std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), path);
    try {
        fresh->loadPersistentStores();
    } catch (const HourvaneError &error) {
        reportLoadFailure(error, path);
        return fresh;
    }
    fresh->setMadeAnew();
    CoreDataDBAdapter writer(std::move(fresh));
    writer.restore(salvage);
    Logger::log(QStringLiteral("The damaged store was kept as %1; %2 offline changes were carried over; kinds not "
                               "read whole: %3")
                    .arg(kept, QString::number(salvage.recovered),
                         salvage.unrecovered.isEmpty() ? QStringLiteral("none") : kinds(salvage.unrecovered, false)),
                Logger::Level::info);
    QString message = localized("The app found the data on this computer damaged and made it anew. Your time "
                                "entries are loaded again from the server.");
    message += QLatin1Char(' ') + whatWasKept(salvage);
    if (!kept.isEmpty()) {
        message += QLatin1Char(' ') +
                   stringWithFormat(localized("The damaged file was kept as %@."), {QFileInfo(kept).fileName()});
    }
    AlertService::shared().show(localized("The data on this computer was damaged"), message,
                                AlertService::Action::ok());
    return std::move(writer.m_persistentContainer);
}

void CoreDataDBAdapter::rebuildDamagedStore() {
    if (!m_persistentContainer->isDamaged()) {
        return;
    }
    m_damageReported = false;
    m_persistentContainer =
        rebuilt(std::move(m_persistentContainer), QStringLiteral("an operation found the file damaged"));
}

} // namespace hv
