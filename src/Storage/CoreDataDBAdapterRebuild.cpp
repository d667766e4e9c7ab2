#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    // The kinds of offline change of which some rows could not be read, in the order the user reads them.
    QStringList unrecovered;
    int recovered = 0;
};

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
            found.unrecovered.append(localized(kind));
        }
    };
    const auto marked = [](auto &list) {
        return [&list](const auto &row) { list.append({row, statusOf(row.offlineStatus)}); };
    };
    QList<std::pair<CDTimeEntry, int>> entryRows;
    Salvage::Marked<CDClient> clientRows;
    Salvage::Marked<CDProject> projectRows;
    Salvage::Marked<CDTask> taskRows;
    Salvage::Marked<CDTag> tagRows;
    Salvage::Marked<CDUser> userRows;
    lostUnless(readWhatCanBeRead<CDTimeEntry>(
                   markedOffline(&CDTimeEntry::offlineStatus),
                   [&](const CDTimeEntry &row) { found.timeEntries.append(timeEntryLookingUpRelations(row)); }),
               "time entries");
    lostUnless(readWhatCanBeRead<CDProject>(markedOffline(&CDProject::offlineStatus), marked(projectRows)), "projects");
    lostUnless(readWhatCanBeRead<CDClient>(markedOffline(&CDClient::offlineStatus), marked(clientRows)), "clients");
    lostUnless(readWhatCanBeRead<CDTask>(markedOffline(&CDTask::offlineStatus), marked(taskRows)), "tasks");
    lostUnless(readWhatCanBeRead<CDTag>(markedOffline(&CDTag::offlineStatus), marked(tagRows)), "tags");
    lostUnless(readWhatCanBeRead<CDScreenshot>(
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

std::unique_ptr<PersistentContainer> CoreDataDBAdapter::rebuilt(std::unique_ptr<PersistentContainer> damaged,
                                                                const QString &cause) {
    const QString path = damaged->storeFilePath();
    Logger::log(QStringLiteral("CoreData error: the store is damaged (") + cause +
                    QStringLiteral("); it is set aside and made anew"),
                Logger::Level::error);
    Salvage salvage;
    {
        CoreDataDBAdapter reader(std::move(damaged));
        if (reader.persistentContainer().openForSalvage()) {
            salvage = reader.salvage();
        } else {
            salvage.unrecovered = {localized("time entries"), localized("projects"), localized("clients"),
                                   localized("tasks"),        localized("tags"),     localized("screenshots")};
        }
    }
    const QString kept = setAside(path);
    if (kept.isEmpty()) {
        Logger::log(QStringLiteral("CoreData error: the damaged store could not be moved aside"), Logger::Level::error);
    }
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
                         salvage.unrecovered.isEmpty() ? QStringLiteral("none")
                                                       : salvage.unrecovered.join(QStringLiteral(", "))),
                Logger::Level::info);
    QString message = localized("The app found the data on this computer damaged and made it anew. Your time "
                                "entries are loaded again from the server.");
    message += QLatin1Char(' ') +
               (salvage.unrecovered.isEmpty()
                    ? localized("Changes made offline were kept and will be synced.")
                    : stringWithFormat(localized("Changes made offline that could be read were kept and will be "
                                                 "synced. Some records of these could not be read, and any change "
                                                 "made offline to them is lost: %@. Please check them and enter "
                                                 "what is missing again."),
                                       {salvage.unrecovered.join(QStringLiteral(", "))}));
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
