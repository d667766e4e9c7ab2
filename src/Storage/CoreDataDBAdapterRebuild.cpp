#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QCoroSignal>
#include <QSqlError>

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

void removeWithLogs(const QString &path) {
    for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        QFile::remove(file);
    }
}

} // namespace

// A kept file is for the support to read what was lost; the newest few stay, the others for a month.
void CoreDataDBAdapter::removeOldKeptFiles(const QString &storePath, const QDateTime &now) {
    constexpr qsizetype alwaysKept = 3;
    constexpr int keptDays = 30;
    const QFileInfo store(storePath);
    QList<KeptFile> kept = keptFilesOf(store);
    std::sort(kept.begin(), kept.end(), [](const KeptFile &a, const KeptFile &b) {
        return std::tie(a.keptAt, a.attempt) > std::tie(b.keptAt, b.attempt);
    });
    for (qsizetype i = alwaysKept; i < kept.size(); ++i) {
        if (kept[i].keptAt.addDays(keptDays) > now) {
            continue;
        }
        removeWithLogs(store.dir().filePath(kept[i].name));
        Logger::log(QStringLiteral("The damaged store kept as %1 was removed").arg(kept[i].name), Logger::Level::info);
    }
}

namespace {

// Moves the file and its log files; false when the file itself could not be moved.
bool moveWithLogs(const QString &from, const QString &to) {
    if (!QFile::rename(from, to)) {
        return false;
    }
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(from + suffix) && !QFile::rename(from + suffix, to + suffix)) {
            QFile::remove(from + suffix);
        }
    }
    return true;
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

// Hands every row the predicate selects to `transform`; false when the read broke off on a damaged page (the rows
// read before it have been handed over).
template <typename Row, typename Transform>
bool readsWhole(StoreContext &context, std::optional<Predicate> predicate, Transform &transform) {
    FetchRequest<Row> request;
    request.predicate = std::move(predicate);
    try {
        for (const Row &row : context.fetch(request)) {
            transform(row);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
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
    if (readsWhole<Row>(context, Predicate::objectIDIn<Row>(keys), transform)) {
        return true;
    }
    // Read again row by row: a damaged page loses only the rows on it.
    bool complete = true;
    for (const qint64 key : keys) {
        complete = readsWhole<Row>(context, Predicate::objectIDIn<Row>({key}), transform) && complete;
    }
    return complete;
}

template <typename Row, typename Transform>
bool CoreDataDBAdapter::readWhatCanBeRead(std::optional<Predicate> predicate, Transform &&transform) {
    StoreContext &context = viewContext();
    if (readsWhole<Row>(context, predicate, transform)) {
        return true;
    }
    // Read again row by row below: a damaged page loses only the rows on it.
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
        const Predicate one = predicate ? Predicate::and_({Predicate::objectIDIn<Row>({key}), *predicate})
                                        : Predicate::objectIDIn<Row>({key});
        complete = readsWhole<Row>(context, one, transform) && complete;
    }
    return complete;
}

CoreDataDBAdapter::Salvage CoreDataDBAdapter::salvage(const std::stop_token &stop) {
    Salvage found;
    // A rebuild asked to stop reads nothing more; what it read is thrown away.
    const auto lostUnless = [&](bool complete, const char *kind) {
        if (!complete && !stop.stop_requested()) {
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
    lostUnless(readMarkedRows<CDTimeEntry>(markedOffline(&CDTimeEntry::offlineStatus),
                                           [&](const CDTimeEntry &row) {
                                               if (!stop.stop_requested()) {
                                                   found.timeEntries.append(timeEntryLookingUpRelations(row));
                                               }
                                           }),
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

bool CoreDataDBAdapter::restore(const Salvage &salvage, const std::stop_token &stop,
                                const StoreRebuild::Report &report) {
    // In the order the rows refer to one another: the clients before their projects, those before entries.
    const int total =
        int(salvage.users.size() + salvage.workspaces.size() + salvage.clients.size() + salvage.projects.size() +
            salvage.tasks.size() + salvage.tags.size() + salvage.timeEntries.size() + salvage.screenshots.size());
    int done = 0;
    const auto step = [&](qsizetype written) {
        done += int(written);
        report(done, total);
        return !stop.stop_requested();
    };
    const auto each = [&](const auto &records, auto &&write) {
        for (const auto &record : records) {
            write(record);
            if (!step(1)) {
                return false;
            }
        }
        return true;
    };
    const auto marked = [this](const auto &pair) { add(pair.first, pair.second); };
    if (!each(salvage.users, marked) || !each(salvage.workspaces, [this](const Workspace &workspace) {
            add(workspace);
            add(workspace.settings);
        })) {
        return false;
    }
    if (!each(salvage.clients, marked) || !each(salvage.projects, marked) || !each(salvage.tasks, marked) ||
        !each(salvage.tags, marked)) {
        return false;
    }
    // Entries in batches, each one transaction: a few hundred rows between two checks of the stop and two reports.
    constexpr qsizetype batch = 250;
    for (qsizetype first = 0; first < salvage.timeEntries.size(); first += batch) {
        const QList<TimeEntry> entries = salvage.timeEntries.mid(first, batch);
        add(entries);
        if (!step(entries.size())) {
            return false;
        }
    }
    return each(salvage.screenshots, [this](const Screenshot &screenshot) { add(screenshot); });
}

struct CoreDataDBAdapter::RebuildOutcome {
    // The name the damaged file was kept under; empty when it could not be moved (it is then removed).
    QString kept;
    int recovered = 0;
    QList<const char *> unrecovered;
    // Why the new store could not be made.
    std::optional<QString> failure;
};

QString CoreDataDBAdapter::whatWasKept(const RebuildOutcome &outcome) {
    if (!outcome.unrecovered.isEmpty()) {
        return stringWithFormat(localized("Changes made offline that could be read were kept and will be synced. Some "
                                          "records of these could not be read, and any change made offline to them is "
                                          "lost: %@. Please check them and enter what is missing again."),
                                {kinds(outcome.unrecovered, true)});
    }
    return outcome.recovered > 0 ? localized("Changes made offline were kept and will be synced, so nothing was lost.")
                                 : localized("No changes made offline were waiting to be synced, so nothing was lost.");
}

// On the rebuild's own thread, with connections of its own. The new store is made beside the damaged file and
// takes its place only once it holds everything that was read: a rebuild cut short (the program quits) leaves
// the damaged file where it was, to be rebuilt at the next start.
std::optional<CoreDataDBAdapter::RebuildOutcome>
CoreDataDBAdapter::rebuildFile(const QString &path, const QString &keptPath, const QDateTime &now,
                               const std::stop_token &stop, const StoreRebuild::Report &report) {
    RebuildOutcome outcome;
    const QString building = path + QStringLiteral(".rebuilding");
    removeWithLogs(building);
    Salvage salvage;
    if (isStoreFile(path)) {
        CoreDataDBAdapter reader(std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), path));
        if (reader.persistentContainer().openForSalvage()) {
            salvage = reader.salvage(stop);
        } else {
            salvage.unrecovered = {"time entries", "projects", "clients", "tasks", "tags", "screenshots"};
        }
    }
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    {
        auto fresh = std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), building);
        try {
            fresh->loadPersistentStores();
        } catch (const HourvaneError &error) {
            outcome.failure = error.message();
            return outcome;
        }
        CoreDataDBAdapter writer(std::move(fresh));
        if (!writer.restore(salvage, stop, report)) {
            return std::nullopt;
        }
    }
    if (moveWithLogs(path, keptPath)) {
        outcome.kept = QFileInfo(keptPath).fileName();
    } else {
        Logger::log(QStringLiteral("CoreData error: the damaged store could not be moved aside"), Logger::Level::error);
        removeWithLogs(path);
    }
    if (!moveWithLogs(building, path)) {
        outcome.failure = QStringLiteral("The rebuilt store could not take the damaged one's place.");
        return outcome;
    }
    removeOldKeptFiles(path, now);
    outcome.recovered = salvage.recovered;
    outcome.unrecovered = salvage.unrecovered;
    return outcome;
}

void CoreDataDBAdapter::startRebuild(const QString &cause) {
    const QString path = m_persistentContainer->storeFilePath();
    Logger::log(QStringLiteral("CoreData error: the store is damaged (") + cause +
                    QStringLiteral("); it is set aside and made anew"),
                Logger::Level::error);
    // The damaged file's connection closes; until the rebuild ends, every operation answers with its failure value.
    m_persistentContainer = std::make_unique<PersistentContainer>(QStringLiteral("Hourvane"), path);
    const QString kept = keptPath(path);
    const QDateTime now = Clock::now();
    m_rebuild = StoreRebuild::start(
        [this, path, kept, now](std::stop_token stop, const StoreRebuild::Report &report) -> std::function<void()> {
            std::optional<RebuildOutcome> outcome = rebuildFile(path, kept, now, stop, report);
            if (!outcome) {
                return {};
            }
            // Runs only while the rebuild, which this adapter owns, is still there.
            return [this, outcome = std::move(*outcome)] { finishRebuild(outcome); };
        });
    const auto tell = [rebuild = m_rebuild.get()] {
        NotificationCenter::defaultCenter().post(NotificationName::storeRebuildChanged, {},
                                                 {{QStringLiteral("running"), rebuild->isRunning()},
                                                  {QStringLiteral("done"), rebuild->done()},
                                                  {QStringLiteral("total"), rebuild->total()}});
    };
    QObject::connect(m_rebuild.get(), &StoreRebuild::progressChanged, m_rebuild.get(), tell);
    QObject::connect(m_rebuild.get(), &StoreRebuild::finished, m_rebuild.get(), tell);
    tell();
}

void CoreDataDBAdapter::finishRebuild(const RebuildOutcome &outcome) {
    const QString path = m_persistentContainer->storeFilePath();
    if (outcome.failure) {
        reportLoadFailure(HourvaneError::unknown(*outcome.failure), path);
        return;
    }
    try {
        m_persistentContainer->loadPersistentStores();
    } catch (const HourvaneError &error) {
        // No second rebuild: a store made a moment ago that is damaged again points at the disk.
        if (const std::optional<StoreDiskFault> fault = m_persistentContainer->diskFault()) {
            readUntilWritable(*fault, error);
        } else {
            reportLoadFailure(error, path);
        }
        return;
    }
    m_persistentContainer->setMadeAnew();
    Logger::log(QStringLiteral("The damaged store was kept as %1; %2 offline changes were carried over; kinds not "
                               "read whole: %3")
                    .arg(outcome.kept, QString::number(outcome.recovered),
                         outcome.unrecovered.isEmpty() ? QStringLiteral("none") : kinds(outcome.unrecovered, false)),
                Logger::Level::info);
    QString message = localized("The app found the data on this computer damaged and made it anew. Your time "
                                "entries are loaded again from the server.");
    message += QLatin1Char(' ') + whatWasKept(outcome);
    if (!outcome.kept.isEmpty()) {
        message += QLatin1Char(' ') + stringWithFormat(localized("The damaged file was kept as %@."), {outcome.kept});
    }
    AlertService::shared().show(localized("The data on this computer was damaged"), message,
                                AlertService::Action::ok());
    if (m_whenRebuilt) {
        std::exchange(m_whenRebuilt, {})();
    }
}

bool CoreDataDBAdapter::isRebuilding() const {
    return m_rebuild && m_rebuild->isRunning();
}

QCoro::Task<> CoreDataDBAdapter::whenReady() {
    if (isRebuilding()) {
        co_await qCoro(m_rebuild.get(), &StoreRebuild::finished);
    }
}

void CoreDataDBAdapter::rebuildDamagedStore(std::function<void()> whenRebuilt) {
    if (!m_persistentContainer->isDamaged()) {
        return;
    }
    m_damageReported = false;
    m_whenRebuilt = std::move(whenRebuilt);
    startRebuild(QStringLiteral("an operation found the file damaged"));
}

} // namespace hv
