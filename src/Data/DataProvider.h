#pragma once

#include "Data/SessionGuard.h"
#include "Data/TimeTrackerHeaderStore.h"
#include "Data/UsageEventSink.h"
#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "ExtensionsAndHelpers/UserDefaultStorage.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/ApprovalInfo.h"
#include "Models/AuthInfo.h"
#include "Models/AutotrackerItem.h"
#include "Models/Client.h"
#include "Models/CustomAttribute.h"
#include "Models/CustomField.h"
#include "Models/DateFormat.h"
#include "Models/DurationFormat.h"
#include "Models/FeedbackOptions.h"
#include "Models/FullUser.h"
#include "Models/NumberFormat.h"
#include "Models/OnboardingSurvey.h"
#include "Models/Organization.h"
#include "Models/Project.h"
#include "Models/Screenshot.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/TimeEntryAutocomplete.h"
#include "Models/TimeFormat.h"
#include "Models/TimeViewMode.h"
#include "Models/Token.h"
#include "Models/User.h"
#include "Models/UserGroup.h"
#include "Models/UserNotification.h"
#include "Models/UserRole.h"
#include "Models/UserWorkCapacity.h"
#include "Models/Workspace.h"
#include "Models/WorkspaceLocalPreferences.h"
#include "Networking/SynchronousEndpointExecutor.h"
#include "Networking/TimeEntryPage.h"
#include "Networking/WebSocketProvider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace hv {

class AutotrackerManager; // of the background services, which install its factory
class CoreDataDBAdapter;
class NetworkManager;
struct NetworkSettings;
class ReachabilityManager;
class WebSocketManager;

// The data facade of one signed-in session: every screen, manager and service of the session reaches the local
// store and the REST client only through it. It owns the network client, the store adapter and what it creates
// on first use; dropping it ends all of them, and every coroutine it started stops at its next resumption (see
// SessionGuard). Its operations are split by concern over the DataProvider*.cpp files. Main thread only.
//
// Online or offline: an operation that needs the service first asks the reachability monitor. Reachable, it
// sends the request and passes the service's error on unchanged, never falling back to the store; unreachable,
// reads answer from the store, creations are stored as "CREATE" under a temporary id, and the rest throw
// noInternetConnection before sending anything.
class DataProvider : public WebSocketProvider {
    Q_OBJECT

public:
    // The synchronisation's state, kept here for the synchronisation driver and the screenshot upload.
    struct SynchronizationConfig {
        SynchronousEndpointExecutor<void> executor;
        bool syncingScreenshots = false;
        int screenshotErrorCounter = 0;
    };

    // What a removal of time entries offers to undo: one entry (a deletion or a discard) or several, each as it
    // was before.
    struct RestoreEntry {
        TimeEntry entry;
    };
    struct RestoreEntries {
        QList<TimeEntry> entries;
    };
    using RestoreAction = std::variant<RestoreEntry, RestoreEntries>;

    // The one button a short message at the bottom of the main window may carry.
    struct SnackbarButton {
        QString title;
        std::function<void()> action;
    };
    // How long the undo offer and its confirmation stay, in seconds.
    static constexpr double longSnackbarDuration = 5.0;
    static constexpr double shortSnackbarDuration = 2.75;

    // The calls into subsystems that come after this one; each is installed by its subsystem, and while one is
    // not installed the provider does without it (said at each).
    struct Services {
        // The running-entry manager: takes the running entry of a loaded page, or hears that none runs.
        std::function<void(const TimeEntry &)> setRunningEntry;
        std::function<void()> clearRunningEntry;
        // The running-entry manager's entry; none while none runs (and without the manager).
        std::function<std::optional<TimeEntry>()> runningEntry;
        // Makes the session's automatic tracker on the first use of autotrackerManager().
        std::function<std::shared_ptr<AutotrackerManager>(DataProvider &)> makeAutotrackerManager;
        // Shows a short message for the given seconds; without it no undo is offered.
        std::function<void(const QString &message, double seconds, std::optional<SnackbarButton> button)> showSnackbar;
        // What a locked workspace switches off after each synchronisation, each in its manager.
        std::function<void()> disableIdleDetection;
        std::function<void()> disableReminders;
        std::function<void()> disablePomodoroTimer;
        std::function<void()> disablePomodoroBreak;
        // Refreshes the timer items of the status item's menu after a reload.
        std::function<void()> updateTimerMenuItems;
    };

    // A page of the service's web application or of the maker's account pages, opened already signed in.
    enum class RedirectURL {
        userSettings,
        userSettingsDelete,
        reports,
        screenshots,
        manageProjects,
        manageVuroAccount
    };
    static QString rawValue(RedirectURL redirect);
    static std::optional<RedirectURL> redirectURLFromRaw(const QString &raw);

    // Saves the credentials and installs the network client's token provider. The reachability monitor must
    // outlive the provider; without one the process's own is used.
    DataProvider(AuthInfo authInfo, std::unique_ptr<NetworkManager> networkManager,
                 std::unique_ptr<CoreDataDBAdapter> dbAdapter, User user, Workspace workspace,
                 ReachabilityManager *reachability = nullptr, UserDefaults &defaults = UserDefaults::shared(),
                 QObject *parent = nullptr);
    ~DataProvider() override;

    static constexpr const char *organizationsKey = "hourvane.userdefaults.organizations";
    static constexpr const char *workspaceIdKey = "hourvane.userdefaults.workspaceId";
    static constexpr const char *screenshotClearanceNotificationIdKey = "screenshotClearenceNotificationId";
    static constexpr const char *wasRegionalEverAllowedKey = "wasRegionalEverAllowed";

    // Owned objects.
    NetworkManager *networkManager() const override { return m_networkManager.get(); }
    CoreDataDBAdapter &dbAdapter() const { return *m_dbAdapter; }
    ReachabilityManager &reachability() const { return *m_reachability; }
    // The change-feed client, made on first use.
    WebSocketManager &webSocketManager();
    SynchronizationConfig &synchronizationConfig() { return m_synchronizationConfig; }
    Services &services() { return m_services; }
    // The session's automatic tracker, made on first use and kept for the provider's life; none while the
    // background services have not installed its factory.
    AutotrackerManager *autotrackerManager();
    // The defaults the provider and its managers keep their settings in.
    UserDefaults &defaults() const { return m_defaults; }
    // Not owned; the installer keeps it alive while it is installed.
    void setUsageEventSink(UsageEventSink *sink) { m_usageEventSink = sink; }

    // The session a SessionGuard made now belongs to: it changes whenever the user or the workspace becomes
    // another one.
    quint64 session() const { return m_session; }
    // Called by the sign-out: a task that still holds the provider resumes into no session and writes nothing.
    void endSession() { m_sessionEnded = true; }
    bool hasSessionEnded() const { return m_sessionEnded; }

    // Credentials.
    const AuthInfo &authInfo() const { return m_authInfo; }
    // Replaces and saves the credentials and reconnects the change feed with them.
    void update(AuthInfo authInfo);
    // Moves the session to another server in one step: its settings, the credentials, the user and the
    // workspace, with a fresh local store that holds the two.
    void moveSession(const NetworkSettings &server, AuthInfo authInfo, User user, Workspace workspace);
    // Replaces the credentials in memory only: the stored ones stay and the change feed is not touched. The
    // network client reads them at its next request.
    void setAuthInfo(AuthInfo authInfo) { m_authInfo = std::move(authInfo); }

    // Published state; each assignment is announced, also of an equal value.
    const User &user() const { return m_user; }
    void setUser(User user);
    const Workspace &workspace() const { return m_workspace; }
    void setWorkspace(Workspace workspace);
    const QList<UserRoleItem> &userRoles() const { return m_userRoles; }
    void setUserRoles(QList<UserRoleItem> roles);
    const QList<Organization> &organizations() const { return m_organizations.wrappedValue(); }
    void setOrganizations(QList<Organization> organizations);
    bool unsubmitedPendingApprovalsExist() const { return m_unsubmitedPendingApprovalsExist; }
    void setUnsubmitedPendingApprovalsExist(bool exist);

    // Preference-backed and plain flags.
    const std::optional<QString> &screenshotClearanceNotificationId() const {
        return m_screenshotClearanceNotificationId.wrappedValue();
    }
    void setScreenshotClearanceNotificationId(std::optional<QString> id) {
        m_screenshotClearanceNotificationId.setWrappedValue(std::move(id));
    }
    bool wasRegionalEverAllowed() const { return m_wasRegionalEverAllowed.wrappedValue(); }
    void setWasRegionalEverAllowed(bool allowed) { m_wasRegionalEverAllowed.setWrappedValue(allowed); }
    bool isSpecificRegion() const { return m_isSpecificRegion; }
    void setIsSpecificRegion(bool specific) { m_isSpecificRegion = specific; }
    // Favourite project ids by workspace id, as the last online favourites page gave them.
    const QHash<QString, QStringList> &favoriteProjectsForWorkspace() const { return m_favoriteProjectsForWorkspace; }
    // The id of every usage event of this provider: random, never derived from a credential.
    const QString &analyticsSessionId() const { return m_analyticsSessionId; }

    // The version-2.0 conversion of the store, once per installation.
    void migrateStoreIfNeeded();
    // Deletes the session's records at a sign-out that clears the local data; the signed-in user's own record
    // stays. Also the automatic tracker's items and the stored screenshots with their image files.
    void deleteLocalData();

    // The change feed's view of the session.
    QString accessToken() const override { return m_authInfo.accessToken; }
    QString userEmail() const override { return m_user.email; }
    QString workspaceId() const override { return m_workspace.id; }
    QCoro::Task<> synchronize() override;
    QCoro::Task<> reloadTimeEntries() override { return bootEntries(); }
    void updateBreakProjectAndTask() override;

    // Session settings, read from the current user and workspace at each call.
    QTimeZone timeZone() const;
    DateFormat dateFormat() const;
    TimeFormat timeFormat() const;
    bool groupSimilarEntries() const;
    DayOfTheWeek weekStart() const;
    DurationFormat durationFormat() const;
    NumberFormat numberFormat() const;
    TimeViewMode timeViewMode() const;
    bool isAggregatedTimeView() const;
    WorkspaceLocalPreferences::DefaultProject defaultProjectPreference() const;
    void setDefaultProjectPreference(const WorkspaceLocalPreferences::DefaultProject &preference);

    // Authentication. Reachable, checks (and renews) the access token; only an error that requires a new
    // sign-in gets through.
    QCoro::Task<> validateAuthentication() override;
    QCoro::Task<Token> vuroExchangeToken(QString workspaceId);
    QCoro::Task<> deleteServerTokens();

    // Session boot.
    QCoro::Task<> boot();
    // Reads the service's addresses afresh and keeps them for the next run; on failure the ones in use stay and
    // the error is passed on.
    QCoro::Task<> refreshNetworkSettings();
    QCoro::Task<> bootEntries();
    QCoro::Task<> bootSecondaryData();

    // Usage events.
    void track(const DataAnalyticsEvent &event);
    // The recorder's road to the analytics server.
    QCoro::Task<> sendAnalyticsEvents(QList<QJsonObject> records);

    // Permission and feature rules, computed afresh at each call.
    bool isAdmin() const;
    bool isProjectManager() const;
    bool isProjectManager(const QString &projectId) const;
    bool isBreakEnabled() const;
    bool canEditBillable() const;
    bool isTaskBillableEnabled() const;
    bool isManualModeDisabled() const;
    bool isSplitEnabled() const;
    bool isPrivateProjectAccessEnabled() const;
    std::optional<QDateTime> timeEntriesLockDate() const;
    bool isWorkspaceLocked() const;
    bool canCreateProjectsAndClients() const;
    bool canCreateTags() const;
    bool canCreateTasks(const QString &projectId) const;
    bool canAccess(const Project &project) const;
    bool canContinue(const TimeEntry &entry) const;
    bool canDuplicate(const TimeEntry &entry) const;
    bool canSplit(const TimeEntry &entry) const;
    bool canDelete(const TimeEntry &entry) const;

    // Projects and the default project.
    std::optional<Project> project(const QString &id);
    QCoro::Task<Project> fetchProject(QString id);
    QCoro::Task<QList<Project>> projects(int page);
    QCoro::Task<QList<Project>> projects(int page, QString search);
    QCoro::Task<QList<Project>> favoriteProjects(int page);
    bool isFavorite(const Project &project) const;
    Project newProject(std::optional<Client> client, QString name, bool billable, bool isPublic,
                       std::optional<QString> color) const;
    bool projectExists(const QString &name, const std::optional<QString> &clientId);
    QCoro::Task<Project> create(Project project);
    QCoro::Task<QString> lastUsedProjectId();
    // Starts the refresh of the default-project choice and returns at once.
    void refreshDefaultProject();
    QCoro::Task<> refreshLastUsedDefaultProject();
    QCoro::Task<> validateSpecificDefaultProject();
    // Moves the older per-workspace default-project keys into the store, once.
    void migrateDefaultProjectPreferences();

    // Clients, custom fields and feedback.
    Client newClient(QString name) const;
    QCoro::Task<Client> create(Client client);
    QCoro::Task<QList<Client>> clients(int page);
    QCoro::Task<QList<Client>> clients(int page, std::optional<QString> search);
    std::optional<Client> client(const QString &id);
    QCoro::Task<QList<CustomField>> fetchCustomFields();
    QList<CustomField> customFields();
    QList<CustomField> requiredCustomFields();
    bool deleteAllCustomFields();
    QCoro::Task<FeedbackOptions> feedbackOptions();
    QCoro::Task<> sendFeedback(QString feedback, QString platformLocalizationKey, QString categoryLocalizationKey,
                               bool productResearch);

    // The address that opens the page signed in; it opens nothing itself.
    QCoro::Task<QUrl> redirectURL(RedirectURL redirect);

    // The short onboarding survey of the current workspace.
    QCoro::Task<Survey> getShortSurvey();
    QCoro::Task<> submitShortSurvey(QString primaryGoal, QString teamSize, QString billingModel);

    // Tags and tasks of the current workspace. Offline, pages come from the store: 50 records by name, counted
    // from 1; a tag or task created offline is stored as "CREATE" under its temporary id.
    QCoro::Task<QList<Tag>> tags(int page);
    QCoro::Task<QList<Tag>> tags(int page, std::optional<QString> name);
    QCoro::Task<Tag> createTag(Tag tag);
    // A stored tag of the current workspace with exactly this name, archived or not; a tag about to be deleted
    // no longer holds its name, nor does one of another workspace.
    bool tagExists(const QString &name);
    Tag newTag(QString name) const;
    QCoro::Task<QList<Project::Task>> projectPickerTasks(QString projectId, int page);
    QCoro::Task<QList<Project::Task>> tasks(QString projectId, int page, QString name);
    // Online the service's task, then stored; offline the stored one.
    QCoro::Task<Project::Task> fetchTask(QString id);
    std::optional<Project::Task> task(const QString &id);
    // Online the service's task, not stored.
    QCoro::Task<Project::Task> createTask(Project::Task task, Project project);
    bool taskExists(const QString &name, const QString &projectId);
    Project::Task newTask(const Project &project, QString name, double estimateInHours) const;

    // The signed-in user. A user the service reports as not active is signed out, and still returned.
    QCoro::Task<User> fetchUser() override;
    QCoro::Task<FullUser> fetchFullUser();
    QCoro::Task<> updateUserSettings(FullUser user);
    // Offline, the new zone is stored as "UPDATE" for the synchronisation.
    QCoro::Task<User> updateTimeZone(QString timeZone);
    QCoro::Task<QList<DayOfTheWeek>> fetchWorkingDays();
    QCoro::Task<UserWorkCapacity> fetchWorkCapacity();

    // The workspace and the organisations. Online, the reloaded workspace becomes the only one stored.
    QCoro::Task<Workspace> fetchWorkspace();
    // The organisations with the workspaces the user has joined; offline, the ones kept from the last load.
    QCoro::Task<QList<Organization>> fetchOrganizations();
    QCoro::Task<> refreshWasRegionalEverAllowed();
    // Loads, in the background, the break project and task that the store lacks; returns at once.
    void refreshBreakProjectAndTask();

    // The words the workspace uses for clients, projects and tasks, read from its settings at each call.
    enum class ClientLabel { client, department, category };
    enum class ProjectLabel { project, location, job };
    enum class TaskLabel { task, activity, jobArea };
    QString clientLabel() const;
    QString clientLabelPlural() const;
    QString noClientText() const;
    QString projectLabel() const;
    QString projectLabelPlural() const;
    QString noProjectText() const;
    QString taskLabel() const;
    QString taskLabelPlural() const;
    QString noTaskText() const;

    // User groups, roles and notifications. Stored groups and roles are replaced whole by each load.
    // The user's own groups of the workspace; offline the stored ones.
    QCoro::Task<QList<UserGroup>> fetchUserGroups();
    // The stored groups by name.
    QList<UserGroup> userGroups();
    QCoro::Task<QList<UserRoleItem>> fetchUserRoles();
    // Remembers the workspace's screenshot notice and posts its message.
    QCoro::Task<> fetchUserNotifications();
    QCoro::Task<> markNotificationAsRead(QString id);

    // Time entries. Offline, a creation is stored as "CREATE" and a change as "UPDATE" ("CREATE" for an entry the
    // service has never seen, whose id holds ":"); the synchronisation sends them later.
    QCoro::Task<TimeEntry> createTimeEntry(TimeEntry entry);
    // All or nothing for the caller: a failure throws, keeping only what the service created before it.
    QCoro::Task<QList<TimeEntry>> createTimeEntries(QList<TimeEntry> entries);
    QCoro::Task<TimeEntry> updateTimeEntry(TimeEntry entry);
    // A new running entry like the given one; the running entry, when given, ends now.
    QCoro::Task<TimeEntry> continueTimeEntry(TimeEntry entry, std::optional<TimeEntry> running);
    QCoro::Task<TimeEntry> duplicateTimeEntry(TimeEntry entry);
    // The stored entry and its screenshots, without a request.
    bool removeLocalTimeEntry(const TimeEntry &entry);
    // The stored screenshots of the entry with their image files.
    bool deleteScreenshots(const QString &timeEntryId);

    // Loading. The first page from the service also cleans the store of what only the service kept.
    QCoro::Task<QList<TimeEntry>> loadTimeEntries(int page);
    QCoro::Task<> refreshHeaderDurations(int page = 1);
    // The service's running entry, stored; offline the manager's.
    QCoro::Task<TimeEntry> fetchRunningTimeEntry();

    // The error that keeps the entry from being stopped or saved, none when it may be.
    std::optional<HourvaneError> checkRequiredFields(const TimeEntry &entry);

    // The user's approval requests still pending; the service only.
    QCoro::Task<QList<ApprovalInfo>> fetchPendingApprovalRequests();
    QCoro::Task<> withdrawAllApprovalRequests();

    // Deletion and its undo. With onRestore the undo is offered; it is called once the undo has gone through.
    QCoro::Task<TimeEntry> deleteTimeEntry(TimeEntry entry, std::function<void()> onRestore = {});
    QCoro::Task<QList<TimeEntry>> deleteTimeEntries(QList<TimeEntry> entries, std::function<void()> onRestore = {});
    // Brings deleted entries back: those the service has never seen are stored as "CREATE" again. Without the
    // service, one it deleted is stored as a new entry to create, under a temporary id.
    QCoro::Task<QList<TimeEntry>> restore(QList<TimeEntry> entries);
    // Offers the undo half a second later.
    void add(RestoreAction restoreAction, std::function<void()> onRestore);

    // New entries, built and neither stored nor sent; without an id they get a temporary one.
    struct NewTimeEntry {
        std::optional<QString> id = {};
        TimeEntryType type = TimeEntryType::regularEntry;
        QDateTime start = {};
        std::optional<QDateTime> end = {};
        QString description = {};
        bool billable = false;
        std::optional<Project> project = {};
        // None follows the project.
        std::optional<QString> projectId = {};
        std::optional<Project::Task> task = {};
        QList<Tag> tags = {};
        QList<TimeEntryCustomField> customFields = {};
    };
    TimeEntry makeTimeEntry(NewTimeEntry fields) const;
    TimeEntry makeBreakEntry();
    TimeEntry makePomodoroBreakEntry(const TimeEntry &from);
    TimeEntry makeContinuationEntry(const TimeEntry &from);
    TimeEntry makeTimerEntry(const QString &description, const std::optional<TimeEntry::Autocomplete> &autocomplete,
                             bool running = true);

    // Description suggestions: the service's with the network, the stored entries' without.
    QCoro::Task<QList<TimeEntry::Autocomplete>> timeEntrySuggestions(std::optional<QString> text);
    QList<TimeEntry::Autocomplete> suggestions(const QList<TimeEntry> &entries);
    bool suggestionBillable(const TimeEntry &entry);

    // The part before the moment, then the part from the moment on.
    QCoro::Task<QList<TimeEntry>> splitTimeEntry(TimeEntry entry, QDateTime at);

    // The list header's totals.
    TimeTrackerHeaderStore &timeTrackerHeaderStore() { return m_timeTrackerHeaderStore; }
    void updateHeaderTotals(int page, PresentationTimeInterval approvalPeriod,
                            const QMap<QString, QString> &durationMap,
                            const QMap<QString, PeriodStatus> &periodStatusMap);
    void updateHeaderTotals(int page, const QMap<QString, QString> &durationMap,
                            const QMap<QString, PeriodStatus> &periodStatusMap);
    void recomputeHeaderTotalsLocally();

    // The signed-in user's stored entries of the workspace, newest first, without those deleted offline: all,
    // the first pages (none: all), or one page of 50 counted from 1.
    QList<TimeEntry> storedTimeEntries();
    QList<TimeEntry> storedTimeEntriesUpToPage(int pages);
    QList<TimeEntry> storedTimeEntries(int page);
    std::optional<TimeEntry> storedRunningTimeEntry();
    QList<TimeEntry> unsynchronizedTimeEntries();
    QList<TimeEntry> deletedOfflineTimeEntries();
    // The newest ended entry; for the Pomodoro, not a break.
    std::optional<TimeEntry> latestStoredTimeEntry();
    std::optional<TimeEntry> latestStoredTimeEntryForPomodoro();
    // Whether a sign-out that clears the store would lose anything the service does not have yet.
    bool hasUnsynchronizedData();
    // Keeps the entry in the store under the offline mark, for the synchronisation to send; none when the store
    // could not write it.
    std::optional<TimeEntry> storeOffline(const TimeEntry &entry, OfflineStatus status);

    // The service's entries that carry an offline entry's temporary id as their "localId" attribute.
    QCoro::Task<QList<EntityCustomAttribute>> localIdAttributes(TimeEntry entry);
    QCoro::Task<EntityCustomAttribute> deleteLocalIdAttribute(TimeEntry entry);

    // The synchronisation's steps; synchronize() runs them, one run at a time. Each pass pushes the records of
    // its kind that wait for the service and throws somethingWentWrong when one of them was not pushed; the
    // records that were not pushed keep their offline marks for the next run.
    QCoro::Task<> _synchronize();
    QCoro::Task<> syncTimeZone();
    QCoro::Task<> syncClients(QList<Client> clients);
    QCoro::Task<> syncProjects(QList<Project> projects);
    QCoro::Task<> syncTasks(QList<Project::Task> tasks);
    QCoro::Task<> syncTags(QList<Tag> tags);
    QCoro::Task<bool> syncClient(Client client);
    QCoro::Task<bool> syncProject(Project project);
    QCoro::Task<bool> syncTask(Project::Task task);
    QCoro::Task<bool> syncTag(Tag tag);
    QCoro::Task<> syncTimeEntries();
    QCoro::Task<bool> syncCreatedAndUpdatedTimeEntries();
    QCoro::Task<bool> syncDeletedTimeEntries();
    QCoro::Task<bool> syncCreatedTimeEntry(TimeEntry entry);

    // Screenshots wait in the store until they are uploaded, one at a time, with retries.
    void add(const Screenshot &screenshot);
    // Drops the records older than a day, then uploads unless an upload run is going.
    QCoro::Task<> syncScreenshots();
    QCoro::Task<> uploadScreenshotsUnlessRunning();
    QCoro::Task<> uploadScreenshots();
    QCoro::Task<> upload(Screenshot screenshot);
    std::optional<Screenshot> pendingScreenshot(const QSet<QString> &passedOver = {});
    // The image file, then the record; the store's answer.
    bool deleteScreenshot(const Screenshot &screenshot);
    void deleteOldScreenshots();

    // The automatic tracker's items, kept on this computer only, as the store reads and writes them.
    bool add(const AutotrackerItem &item);
    std::optional<AutotrackerItem> lastStoredAutotrackerItem(const QDateTime &day);
    QList<AutotrackerItem> storedAutotrackerItems(const QDateTime &day, const QString &searchText, bool excludingAdded);
    QList<AutotrackerItem> storedAutotrackerItems(const QDateTime &since);
    void deleteAutotrackerItems(const QDateTime &before);
    bool deleteAutotrackerItems(const QStringList &ids);

    // The undo offer's text and the text that confirms the undo.
    static QString message(const RestoreAction &action);
    static QString restoredMessage(const RestoreAction &action);
    // The undo itself: brings the entries back, makes a restored running entry the running one again and
    // confirms with the message; refused with an alert while another timer runs.
    QCoro::Task<> restore(QList<TimeEntry> entries, QString message);

signals:
    void userChanged();
    void workspaceChanged();
    void userRolesChanged();
    void organizationsChanged();
    void unsubmitedPendingApprovalsExistChanged();

private:
    // A store whose file turned out damaged is made anew, with what could be read of the offline changes, and
    // filled again from the service.
    void rebuildDamagedStore();
    bool isReachable() const;
    // Throws noInternetConnection when the service cannot be reached.
    void requireReachable() const;
    bool hasFeature(Workspace::Feature feature) const;
    bool hasRole(UserRole role) const;
    bool isRowActionAllowed(const TimeEntry &entry) const;
    void saveCredentials();
    QCoro::Task<> saveCredentialsInOrder();
    void alignRunningEntry(const QList<TimeEntry> &page);
    static void reportSuccessOutsideProduction();
    Project storeServerProject(const Project &project);
    QList<Project> accessibleOnly(std::optional<QList<Project>> stored) const;
    std::optional<QString> offlineLastUsedProjectId();
    QList<Project::Task> storedTasks(const QString &projectId, int page, const std::optional<QString> &name);
    void cleanStoreForFirstPage();
    QList<TimeEntry> withoutWaitingChanges(QList<TimeEntry> page);
    QList<TimeEntry> restoreOffline(const QList<TimeEntry> &entries);
    // What a time-entry write that reaches no service marks unreachable before it keeps the change offline;
    // none while the offline changes are replayed: a record that fails there keeps its mark and the others go on.
    ReachabilityManager *reachabilityForWrites() const { return m_replaying ? nullptr : m_reachability; }
    // The service's new entry in place of the given one, stored.
    TimeEntry storeCreatedTimeEntry(const TimeEntry &entry, const TimeEntry &created);
    TimeEntryType followingEntryType(const TimeEntry &source) const;
    // Hands the first running entry to the running-entry manager; false when none runs.
    bool makeRunningIfAny(const QList<TimeEntry> &entries);
    void offerUndo(RestoreAction restoreAction, std::function<void()> onRestore);
    QCoro::Task<> pushOfflineChanges();
    void switchOffForLockedWorkspace();
    void undo(const RestoreAction &action, const std::function<void()> &onRestore);
    void showSnackbar(const QString &message, double seconds, std::optional<SnackbarButton> button = std::nullopt);

    std::unique_ptr<NetworkManager> m_networkManager;
    std::unique_ptr<CoreDataDBAdapter> m_dbAdapter;
    ReachabilityManager *m_reachability;
    UserDefaults &m_defaults;
    std::unique_ptr<WebSocketManager> m_webSocketManager;
    std::shared_ptr<AutotrackerManager> m_autotrackerManager;
    UsageEventSink *m_usageEventSink = nullptr;
    Services m_services;

    AuthInfo m_authInfo;
    // The credentials still to be saved, and whether a save is under way: saves run one after another, the
    // latest credentials last, so an older save never overwrites a newer one.
    std::optional<AuthInfo> m_credentialsToSave;
    bool m_savingCredentials = false;

    User m_user;
    QList<UserRoleItem> m_userRoles;
    Workspace m_workspace;
    UserDefaultCodableStorage<QList<Organization>> m_organizations;
    UserDefaultOptionalStorage<QString> m_screenshotClearanceNotificationId;
    QHash<QString, QStringList> m_favoriteProjectsForWorkspace;
    SynchronizationConfig m_synchronizationConfig;
    bool m_isSpecificRegion = false;
    bool m_replaying = false;
    UserDefaultStorage<bool> m_wasRegionalEverAllowed;
    bool m_unsubmitedPendingApprovalsExist = false;
    QString m_analyticsSessionId;
    quint64 m_session = 1;
    bool m_sessionEnded = false;
    TimeTrackerHeaderStore m_timeTrackerHeaderStore{m_defaults};
};

template <> struct RawValues<DataProvider::ClientLabel> {
    using L = DataProvider::ClientLabel;
    static constexpr std::array cases{std::pair{L::client, "client"}, std::pair{L::department, "department"},
                                      std::pair{L::category, "category"}};
};

template <> struct RawValues<DataProvider::ProjectLabel> {
    using L = DataProvider::ProjectLabel;
    static constexpr std::array cases{std::pair{L::project, "project"}, std::pair{L::location, "location"},
                                      std::pair{L::job, "job"}};
};

template <> struct RawValues<DataProvider::TaskLabel> {
    using L = DataProvider::TaskLabel;
    static constexpr std::array cases{std::pair{L::task, "task"}, std::pair{L::activity, "activity"},
                                      std::pair{L::jobArea, "job area"}};
};

} // namespace hv
