#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "ExtensionsAndHelpers/TaskHandle.h"
#include "Models/AutotrackerItem.h"
#include "Models/Client.h"
#include "Models/CustomField.h"
#include "Models/Project.h"
#include "Models/Screenshot.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/TimeViewMode.h"
#include "Models/User.h"
#include "Models/UserGroup.h"
#include "Models/UserRole.h"
#include "Models/Workspace.h"
#include "Models/WorkspaceLocalPreferences.h"
#include "Storage/Entities.h"
#include "Storage/PersistentContainer.h"
#include "Storage/StoreContextRows.h"
#include "Storage/StoreQuery.h"
#include "Storage/StoreRebuild.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stop_token>
#include <type_traits>

namespace hv {

// The signed-in user's local store: one SQLite file per user, reached only through this adapter, on the main
// thread. Its operations never throw: a store failure is logged as "CoreData error: " with the operation's name
// and answered with the operation's failure value (no record, no list, 0, false). Every add or update is one
// transaction: it is written whole or, on failure, not at all, and then reports the failure (an add gives no
// record back). An add is an upsert by id: it writes the columns it lists into the stored row with that id, or
// into a new one, and every other column keeps its value.
class CoreDataDBAdapter {
public:
    static constexpr int pageSize = 50;

    // Opens the store of the user (the shared store without a user id). A store that cannot be opened is
    // reported to the user; the adapter stays usable and every operation answers with its failure value. One the
    // disk refuses (full, or a folder that cannot be written) is opened for reading, the user is told, and it is
    // tried for writing again every reopenInterval seconds; a damaged one is rebuilt (rebuildDamagedStore()).
    explicit CoreDataDBAdapter(const std::optional<QString> &userId);
    ~CoreDataDBAdapter();
    CoreDataDBAdapter(const CoreDataDBAdapter &) = delete;
    CoreDataDBAdapter &operator=(const CoreDataDBAdapter &) = delete;

    // "Hourvane_" and the user id, "Hourvane" without one. An id that is not made only of letters, digits, "-"
    // and "_" never becomes part of a file name: a hash of it stands in its place.
    static QString storeName(const std::optional<QString> &userId);
    // How often a store opened for reading only, for a full disk or a folder that cannot be written, is tried
    // for writing again.
    static constexpr double reopenInterval = 30;
    // Replaces the container (a workspace switch); the old one is closed without further writes.
    void recreateContainer(const std::optional<QString> &userId);
    // Called once per store when an operation finds its file damaged. It must not rebuild the store at once
    // (the failing operation may be inside another): the owner calls rebuildDamagedStore() afterwards and then
    // brings the new store up to date from the service.
    void setDamageHandler(std::function<void()> handler) { m_damageHandler = std::move(handler); }
    // A damaged file is set aside (kept beside the new one, named with the time), a new store is made and what
    // could still be read of the changes made offline is written into it; the user is told once what was lost,
    // and whenRebuilt runs. Opening a damaged file does the same. Nothing happens when the store is not damaged.
    // The rebuild runs on a thread of its own; until it ends every operation answers with its failure value, and
    // NotificationName::storeRebuildChanged tells of its start, progress and end.
    void rebuildDamagedStore(std::function<void()> whenRebuilt = {});
    bool isRebuilding() const;
    // Returns once no rebuild runs. Await it only while holding the adapter: a rebuild that ends with its adapter
    // never resumes the awaiting coroutine.
    QCoro::Task<> whenReady();
    PersistentContainer &persistentContainer() const { return *m_persistentContainer; }
    StoreContext &viewContext() const { return m_persistentContainer->viewContext(); }

    // Generic operations: every read, count, bulk change and delete of the entity stores goes through them.

    // The rows the request selects, each through the transform (rows it gives nothing for are left out), in the
    // request's order; nothing when the fetch failed.
    template <typename Row, typename Transform>
    auto get(const FetchRequest<Row> &request, Transform &&transform)
        -> std::optional<QList<typename std::invoke_result_t<Transform &, const Row &>::value_type>> {
        using Record = typename std::invoke_result_t<Transform &, const Row &>::value_type;
        try {
            return viewContext().performAndWait([&](StoreContext &context) {
                QList<Record> records;
                for (const Row &row : context.fetch(request)) {
                    if (auto record = transform(row)) {
                        records.append(std::move(*record));
                    }
                }
                return records;
            });
        } catch (const std::exception &error) {
            logStoreError(error);
            return std::nullopt;
        }
    }
    // The number of rows the request selects, within its fetch limit; 0 on failure.
    template <typename Row> qint64 count(const FetchRequest<Row> &request) {
        try {
            return viewContext().performAndWait([&](StoreContext &context) { return context.count(request); });
        } catch (const std::exception &error) {
            logStoreError(error);
            return 0;
        }
    }
    // The reason of the latest store failure of the calling thread, as the store gave it; empty before the first.
    static QString lastFailure();

    bool execute(const BatchUpdateRequest &request);
    // Runs every request in order, each on its own, also after one has failed; true when all succeeded.
    bool execute(const QList<BatchUpdateRequest> &requests);
    // Deletes the rows the request selects; false (and nothing deleted) on failure. ("delete" is a keyword.)
    template <typename Row> bool delete_(const FetchRequest<Row> &request) {
        return write([&](StoreContext &context) { context.deleteRows(request); });
    }

    // Clients. A direct add writes the given status, the empty text for none.
    std::optional<Client> add(const Client &client, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    // In every workspace, by name; ids without a row are left out.
    QList<Client> getClients(const QStringList &ids);
    // One page of the workspace's clients that are neither archived nor deleted offline, by name; with a
    // search text, those whose name contains it, ignoring case and accents. Nothing when the fetch failed.
    std::optional<QList<Client>> getClients(const QString &workspaceId, int page,
                                            const std::optional<QString> &searchText);
    QList<Client> getClients(OfflineStatus offlineStatus);
    bool deleteClient(const Client &client);
    bool deleteAllClients();
    // The clients no project names, except those still waiting for their upload.
    bool deleteClientsWithoutProjects();
    // The earlier versions' marks become "CREATE": temporary ids and rows changed offline.
    bool markClientsCreatedOffline();

    // Projects. A direct add writes the given status, else the record's own, else the empty text; the
    // project's client is stored along with it.
    std::optional<Project> add(const Project &project, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    QList<Project> add(const QList<Project> &projects, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    // In every workspace; exact names, a client id of none matches projects without one.
    bool projectExists(const QString &name, const std::optional<QString> &clientId);
    // Nothing for no ids (and when the fetch failed), else the stored ones by name.
    std::optional<QList<Project>> getProjects(const QStringList &ids);
    QList<Project> getProjectsByClientIds(const QStringList &clientIds);
    // One page of the workspace's projects that are neither archived nor deleted offline, by client name.
    std::optional<QList<Project>> getProjects(const QString &workspaceId, int page,
                                              const std::optional<QString> &searchText);
    QList<Project> getProjects(OfflineStatus offlineStatus);
    // Points the projects at the client by its id and name; their client relationship stays.
    bool setClient(const QStringList &projectIds, const Client &client);
    bool deleteProject(const Project &project);
    bool deleteAllProjects();
    // The projects no entry is booked on, except the given one and those still waiting for their upload.
    bool deleteProjectsWithoutTimeEntries(const std::optional<QString> &exceptId);
    bool markProjectsCreatedOffline();
    // Stores every project that names a client again, linked to that client's row, or without a client when
    // the row is missing; each keeps its offline status.
    void relinkProjectsToClients();

    // Tasks. A direct add writes the given status, the empty text for none.
    std::optional<Project::Task> add(const Project::Task &task,
                                     std::optional<OfflineStatus> offlineStatus = std::nullopt);
    // In every workspace; exact name in the project.
    bool taskExists(const QString &name, const QString &projectId);
    // Tasks not deleted offline, by name; nothing when the fetch failed.
    std::optional<QList<Project::Task>> getTasks(const QStringList &ids);
    // One page of the project's tasks in the status, by name, with the search text (trimmed; blank is none),
    // then narrowed to the tasks the users or groups may see; empty on failure.
    QList<Project::Task> getTasks(const QString &workspaceId, const QString &projectId, Project::Task::Status status,
                                  const QStringList &userIds, const QStringList &groupIds,
                                  const std::optional<QString> &searchText, int page);
    QList<Project::Task> getTasks(OfflineStatus offlineStatus);
    bool deleteTask(const Project::Task &task);
    bool deleteAllTasks();
    bool deleteTasksWithoutTimeEntries();
    bool markTasksCreatedOffline();

    // Tags. A direct add writes the given status, the empty text for none.
    std::optional<Tag> add(const Tag &tag, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    QList<Tag> add(const QList<Tag> &tags, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    // In every workspace; exact and case-sensitive.
    bool tagExists(const QString &name);
    // A tag of the workspace with exactly this name, archived or not, that is not about to be deleted.
    bool tagExists(const QString &name, const QString &workspaceId);
    std::optional<QList<Tag>> getTags(const QStringList &ids);
    std::optional<QList<Tag>> getTags(const QString &workspaceId, int page, const std::optional<QString> &searchText);
    QList<Tag> getTags(OfflineStatus offlineStatus);
    bool deleteTag(const Tag &tag);
    bool deleteAllTags();
    bool deleteTagsWithoutTimeEntries();
    bool markTagsCreatedOffline();

    // Time entries. An add writes the given status, else the record's own, else the empty text, with the
    // entry's project (and its client), task and tags; those keep the offline marks of their stored rows.
    std::optional<TimeEntry> add(const TimeEntry &entry, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    // The entries that were stored, in order; one that fails is left out and the others are still written.
    QList<TimeEntry> add(const QList<TimeEntry> &entries, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    std::optional<TimeEntry> addWithRelations(const TimeEntry &entry,
                                              std::optional<OfflineStatus> offlineStatus = std::nullopt);
    QList<TimeEntry> addWithRelations(const QList<TimeEntry> &entries,
                                      std::optional<OfflineStatus> offlineStatus = std::nullopt);
    bool deleteTimeEntry(const QString &id);
    bool deleteAllTimeEntries();
    // Every entry that does not wait for its upload.
    bool deleteSynchronizedTimeEntries();

    // The entry without end; entries deleted offline are never running.
    std::optional<TimeEntry> getRunningTimeEntry(const QString &workspaceId, const QString &userId);
    // The newest ended entry not deleted offline.
    std::optional<TimeEntry> getLastTimeEntry(const QString &workspaceId, const QString &userId,
                                              TimeViewMode timeViewMode);
    // The same, skipping breaks and entries described exactly as the Pomodoro break.
    std::optional<TimeEntry> getLastNonBreakTimeEntry(const QString &workspaceId, const QString &userId,
                                                      TimeViewMode timeViewMode);
    // Newest first, without entries deleted offline: page `page` of 50; with `loadAll` the first `pageCount`
    // pages, or every entry without a page count.
    std::optional<QList<TimeEntry>> getTimeEntries(const QString &workspaceId, const QString &userId, int page,
                                                   bool loadAll, std::optional<int> pageCount,
                                                   TimeViewMode timeViewMode);
    // The 50 newest entries of the workspace whose description contains the text, ignoring case and accents.
    std::optional<QList<TimeEntry>> getTimeEntries(const QString &workspaceId, const QString &searchText,
                                                   TimeViewMode timeViewMode);
    QList<TimeEntry> getTimeEntriesByProjectIds(const QStringList &projectIds);
    QList<TimeEntry> getTimeEntriesByTaskIds(const QStringList &taskIds);
    // The start that orders entry lists: on the current zone's clock in the aggregated view.
    static std::optional<QDateTime> CDTimeEntry::*timeEntrySortKey(TimeViewMode timeViewMode);

    // Offline bookkeeping of time entries: what the replay still has to send, newest first.
    std::optional<QList<TimeEntry>>
    getTimeEntriesCreatedOrUpdatedOffline(const QString &workspaceId, const QString &userId, TimeViewMode timeViewMode);
    std::optional<QList<TimeEntry>> getTimeEntriesDeletedOffline(const QString &workspaceId, const QString &userId,
                                                                 TimeViewMode timeViewMode);
    // The ids the service gave to a project or task made offline; only the id texts of the entries change.
    bool setProjectId(const QStringList &timeEntryIds, const QString &projectId);
    bool setTaskId(const QStringList &timeEntryIds, const QString &taskId);
    bool setOfflineStatus(const QStringList &timeEntryIds, OfflineStatus offlineStatus);
    // The earlier versions' marks of entries become offline statuses; true when all three changes ran.
    bool convertTimeEntryOfflineFlags();
    // Stores every entry again, linked to the stored rows of its project, task and tags; each keeps its status.
    void relinkTimeEntries();
    // The record of a row with its project, task and tags looked up by their ids.
    TimeEntry timeEntryLookingUpRelations(const CDTimeEntry &from);
    // The one-time conversion of a store written by earlier versions, every step in order in one transaction;
    // a step that fails is logged and the others still run. False only when the transaction itself failed,
    // which leaves the store as it was.
    bool migrateStoreToVersion2();

    // Users, groups and roles. The user's add keeps a stored work capacity; false when nothing was written.
    bool add(const User &user, std::optional<OfflineStatus> offlineStatus = std::nullopt);
    bool userExists(const QString &id);
    std::optional<User> getUser(const QString &id);
    std::optional<User> getOfflineUpdatedUser(const QString &id);
    bool updateWorkCapacity(const QString &userId, qint64 workCapacity);
    bool deleteUsers(const QString &exceptId);
    bool migrateUpdatedOfflineUsers();
    bool add(const UserGroup &group);
    // The groups that were stored, in order.
    QList<UserGroup> add(const QList<UserGroup> &groups);
    // By name; nothing when the fetch failed.
    std::optional<QList<UserGroup>> getUserGroups();
    bool deleteAllUserGroups();
    std::optional<UserRoleItem> add(const UserRoleItem &role);
    // The roles that were stored, in order.
    QList<UserRoleItem> add(const QList<UserRoleItem> &roles);
    // In the order they were stored; empty when none is stored or the fetch failed.
    QList<UserRoleItem> getUserRoles();
    bool deleteAllUserRoles();

    // Workspaces, their settings (one row per workspace) and the default-project choice kept on this machine.
    bool add(const Workspace &workspace);
    // With the settings stored for it, the default settings when none are.
    std::optional<Workspace> getWorkspace(const QString &id);
    bool deleteAllWorkspaces();
    bool add(const Workspace::Settings &workspaceSettings);
    std::optional<Workspace::Settings> getWorkspaceSettings(const QString &workspaceId);
    // By the settings' id; an id without a row changes nothing and succeeds.
    bool updateWorkspaceSettings(const QString &id, const QList<DayOfTheWeek> &workingDays);
    bool hasCreationPermissionSettings();
    bool deleteAllWorkspaceSettings();
    bool add(const WorkspaceLocalPreferences::DefaultProject &defaultProject, const QString &forWorkspaceId);
    std::optional<WorkspaceLocalPreferences> getLocalPreferences(const QString &workspaceId);

    // Custom fields of the workspaces, by name; empty when the fetch failed.
    bool add(const CustomField &customField);
    QList<CustomField> getCustomFields(const QString &workspaceId);
    QList<CustomField> getRequiredCustomFields(const QString &workspaceId);
    bool deleteCustomFields(const QString &workspaceId);
    bool deleteAllCustomFields();

    // Screenshots waiting for their upload. The deletes by id and by age also remove the image files of the
    // rows they delete; the delete by entry leaves them to the caller, which reads them first.
    bool add(const Screenshot &screenshot);
    QList<Screenshot> getScreenshots(const QString &entryId);
    // A screenshot with a temporary id, which holds a ":", other than those passed over.
    std::optional<Screenshot> getFirstPendingScreenshot(const QSet<QString> &passedOver = {});
    bool deleteScreenshot(const QString &id);
    bool deleteScreenshots(const QString &entryId);
    // Those taken more than a day ago.
    bool deleteScreenshotsOlderThanOneDay();
    bool deleteAllScreenshots();

    // Items of the automatic tracker. The items of a day started and ended within that day of the current
    // time zone; an item without an end belongs to no day.
    bool add(const AutotrackerItem &autotrackerItem);
    std::optional<AutotrackerItem> getLastAutotrackerItem(const QDateTime &day);
    // By start; an empty search text matches every item, any other one the items whose name, title or address
    // contains it, ignoring case and accents.
    QList<AutotrackerItem> getAutotrackerItems(const QDateTime &day, const QString &searchText, bool excludingAdded);
    // Started at or after the date, by running number.
    QList<AutotrackerItem> getAutotrackerItems(const QDateTime &since);
    void deleteAutotrackerItems(const QDateTime &before);
    bool deleteAutotrackerItems(const QStringList &ids);
    bool deleteAllAutotrackerItems();

private:
    struct Salvage;
    explicit CoreDataDBAdapter(std::unique_ptr<PersistentContainer> container);
    struct RebuildOutcome;
    void startRebuild(const QString &cause);
    static std::optional<RebuildOutcome> rebuildFile(const QString &path, const QString &keptPath, const QDateTime &now,
                                                     const std::stop_token &stop, const StoreRebuild::Report &report);
    void finishRebuild(const RebuildOutcome &outcome);
    // The container of the user's store file, loaded; when loading fails it is kept without a store and the
    // user is told, or, when the disk refused it, kept for reading until the disk allows writing again.
    void openContainer(const std::optional<QString> &userId);
    void readUntilWritable(StoreDiskFault fault, const HourvaneError &error);
    void reopenWhenWritable();
    static void reportDiskFault(StoreDiskFault fault, const QString &path);
    static void reportLoadFailure(const HourvaneError &error, const QString &path);
    // Of the damaged files kept beside the store, the newest three stay; the others go once 30 days old.
    static void removeOldKeptFiles(const QString &storePath, const QDateTime &now);
    // Every offline-marked row of the (damaged) store that can be read; the kinds of which some could not be.
    Salvage salvage(const std::stop_token &stop);
    // False when asked to stop before everything was written.
    bool restore(const Salvage &salvage, const std::stop_token &stop, const StoreRebuild::Report &report);
    // The sentence of the damage alert on the changes made offline: which kinds lost some, or that none was lost.
    static QString whatWasKept(const RebuildOutcome &outcome);
    // Reads the kind's marked rows (those the predicate selects) and hands each to the transform; false when some
    // marked row could not be read.
    template <typename Row, typename Transform> bool readMarkedRows(const Predicate &marked, Transform &&transform);
    // Reads the rows the predicate selects and hands each to the transform; false when some could not be read.
    template <typename Row, typename Transform>
    bool readWhatCanBeRead(std::optional<Predicate> predicate, Transform &&transform);

    // Runs the block as one transaction; a failure is rolled back and logged with the caller's name.
    template <typename Block>
    bool write(Block &&block, const std::source_location &location = std::source_location::current()) {
        try {
            viewContext().performAndWait(
                [&](StoreContext &context) { context.transaction(std::forward<Block>(block)); });
            return true;
        } catch (const std::exception &error) {
            logStoreError(error, location);
            return false;
        }
    }
    template <typename Record, typename Block>
    std::optional<Record> writeRecord(const Record &record, Block &&block,
                                      const std::source_location &location = std::source_location::current()) {
        return write(std::forward<Block>(block), location) ? std::optional<Record>(record) : std::nullopt;
    }
    // Each record as one write of its own: a record that fails is left out and the others are still written.
    // The whole list is tried as one transaction first; only when a record fails is it written record by record.
    template <typename Record, typename Write>
    QList<Record> writeEach(const QList<Record> &records, Write &&writeOne,
                            const std::source_location &location = std::source_location::current()) {
        try {
            viewContext().performAndWait([&](StoreContext &context) {
                context.transaction([&](StoreContext &inner) {
                    for (const Record &record : records) {
                        writeOne(inner, record);
                    }
                });
            });
            return records;
        } catch (const std::exception &) {
            // Written one by one below, where each failure is reported.
        }
        QList<Record> written;
        for (const Record &record : records) {
            if (write([&](StoreContext &context) { writeOne(context, record); }, location)) {
                written.append(record);
            }
        }
        return written;
    }

    bool deleteScreenshotsWithFiles(const FetchRequest<CDScreenshot> &request,
                                    const std::source_location &location = std::source_location::current());

    // Logs the failure; a damaged file is reported to the damage handler, once per store.
    void logStoreError(const std::exception &error,
                       const std::source_location &location = std::source_location::current());

    std::unique_ptr<PersistentContainer> m_persistentContainer;
    std::function<void()> m_damageHandler;
    bool m_damageReported = false;
    TaskHandle m_reopening;
    // Declared last, so that it ends first: its end waits for the rebuild's thread, which uses nothing of this.
    std::function<void()> m_whenRebuilt;
    std::shared_ptr<StoreRebuild> m_rebuild;
};

} // namespace hv
