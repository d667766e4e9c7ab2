#include "Data/DataProvider.h"
#include "Data/DefaultProjectChoice.h"

#include "Data/OfflineFallback.h"
#include "Data/Required.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QCborMap>

namespace hv {

namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;

const QString defaultProjectsEnabledKey = QStringLiteral("defaultProjectsEnabled");
const QString defaultProjectsLastUsedKey = QStringLiteral("defaultProjectsLastUsed");
const QString defaultProjectIdsKey = QStringLiteral("defaultProjectIds");

HourvaneError permissionRefusal() {
    return HourvaneError::unknown(localized("You don't have permission to perform this action."));
}

// The project cannot be the default any more: the service has no such project or refuses it, it is archived,
// or offline no usable copy of it is stored.
bool isUnavailableForGood(const HourvaneError &failure) {
    return failure.isServerError(HourvaneError::Server::notFound) ||
           failure.isServerError(HourvaneError::Server::forbidden) ||
           failure.kind() == HourvaneError::Kind::projectNotFound || failure == permissionRefusal();
}

// A dictionary of the older defaults from workspace ids to values of one kind; any other content counts as
// none at all.
template <typename T> QHash<QString, T> workspaceDictionary(const UserDefaults &defaults, const QString &key) {
    QHash<QString, T> result;
    const auto stored = defaults.dictionaryForKey(key);
    if (!stored) {
        return result;
    }
    for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
        const auto value = DefaultsValue<T>::from(it.value());
        if (!it.key().isString() || !value) {
            return {};
        }
        result.insert(it.key().toString(), *value);
    }
    return result;
}

} // namespace

std::optional<Project> DataProvider::project(const QString &id) {
    const auto stored = m_dbAdapter->getProjects(QStringList{id});
    return stored && !stored->isEmpty() ? std::optional(stored->first()) : std::nullopt;
}

// A project the service returned, stored without an offline mark, its client first.
Project DataProvider::storeServerProject(const Project &project) {
    if (project.client) {
        m_dbAdapter->add(*project.client);
    }
    return m_dbAdapter->add(project).value_or(project);
}

QCoro::Task<Project> DataProvider::fetchProject(QString id) {
    if (!isReachable()) {
        const auto stored = project(id);
        if (!stored || !canAccess(*stored)) {
            throw HourvaneError(HourvaneError::Kind::projectNotFound);
        }
        co_return *stored;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const Project fetched = co_await m_networkManager->getProject(workspaceId, id);
    guard.check();
    if (fetched.archived) {
        throw permissionRefusal();
    }
    co_return storeServerProject(fetched);
}

QCoro::Task<QString> DataProvider::lastUsedProjectId() {
    if (!isReachable()) {
        const auto id = offlineLastUsedProjectId();
        if (!id) {
            throw HourvaneError(HourvaneError::Kind::projectNotFound);
        }
        co_return *id;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const Project lastUsed = co_await m_networkManager->getLastUsedProject(workspaceId);
    guard.check();
    if (lastUsed.archived) {
        throw permissionRefusal();
    }
    co_return storeServerProject(lastUsed).id;
}

// The first accessible project among the first two projects of the newest stored entries; a page that names
// fewer than two projects passes the search on to the next page.
std::optional<QString> DataProvider::offlineLastUsedProjectId() {
    for (int page = 1;; ++page) {
        const QList<TimeEntry> entries = storedTimeEntries(page);
        if (entries.isEmpty()) {
            return std::nullopt;
        }
        QStringList ids;
        for (const TimeEntry &entry : entries) {
            if (entry.project && !ids.contains(entry.project->id)) {
                ids.append(entry.project->id);
            }
        }
        for (const QString &id : ids.mid(0, 2)) {
            const auto stored = project(id);
            if (stored && canAccess(*stored)) {
                return id;
            }
        }
        if (ids.size() >= 2) {
            return std::nullopt;
        }
    }
}

QList<Project> DataProvider::accessibleOnly(std::optional<QList<Project>> stored) const {
    QList<Project> accessible;
    for (Project &project : stored.value_or(QList<Project>())) {
        if (canAccess(project)) {
            accessible.append(std::move(project));
        }
    }
    return accessible;
}

// The pickers' reads: a service that does not answer counts as unreachable, and the store answers, so that a
// field the workspace requires can still be filled in while the service is down.
QCoro::Task<QList<Project>> DataProvider::projects(int page) {
    if (isReachable()) {
        const SessionGuard guard(this);
        const std::optional<QList<Project>> served = co_await answerUnlessUnreachable(
            m_networkManager->getProjects(m_workspace.id, page), reachabilityForWrites());
        guard.check();
        if (served) {
            co_return *served;
        }
    }
    co_return accessibleOnly(m_dbAdapter->getProjects(m_workspace.id, page, std::nullopt));
}

QCoro::Task<QList<Project>> DataProvider::projects(int page, QString search) {
    if (isReachable()) {
        const SessionGuard guard(this);
        // The service reads a leading "@" as the user's special picker filter; the store knows no such filter.
        const QString sent = m_user.settings.projectPickerSpecialFilter ? u'@' + search : search;
        const std::optional<QList<Project>> served = co_await answerUnlessUnreachable(
            m_networkManager->searchProjects(m_workspace.id, page, sent), reachabilityForWrites());
        guard.check();
        if (served) {
            co_return *served;
        }
    }
    co_return accessibleOnly(m_dbAdapter->getProjects(m_workspace.id, page, search));
}

QCoro::Task<QList<Project>> DataProvider::favoriteProjects(int page) {
    const QString workspaceId = m_workspace.id;
    if (isReachable()) {
        const SessionGuard guard(this);
        const std::optional<QList<Project>> favorites = co_await answerUnlessUnreachable(
            m_networkManager->getFavoriteProjects(workspaceId, page), reachabilityForWrites());
        guard.check();
        if (favorites) {
            QStringList ids;
            for (const Project &favorite : *favorites) {
                ids.append(favorite.id);
            }
            m_favoriteProjectsForWorkspace.insert(workspaceId, ids);
            co_return *favorites;
        }
    }
    const QStringList ids = m_favoriteProjectsForWorkspace.value(workspaceId);
    co_return ids.isEmpty() ? QList<Project>() : m_dbAdapter->getProjects(ids).value_or(QList<Project>());
}

bool DataProvider::isFavorite(const Project &project) const {
    return m_workspace.settings.projectFavorites && project.workspaceId &&
           m_favoriteProjectsForWorkspace.value(*project.workspaceId).contains(project.id);
}

Project DataProvider::newProject(std::optional<Client> client, QString name, bool billable, bool isPublic,
                                 std::optional<QString> color) const {
    Project project;
    project.id = generateOfflineId();
    project.workspaceId = m_workspace.id;
    project.client = std::move(client);
    project.name = std::move(name);
    project.billable = billable;
    project.badgeColor = Project::badgeColorForHex(color);
    project.color = std::move(color);
    project.isPublic = isPublic;
    project.archived = false;
    return project;
}

bool DataProvider::projectExists(const QString &name, const std::optional<QString> &clientId) {
    return m_dbAdapter->projectExists(name, clientId);
}

QCoro::Task<Project> DataProvider::create(Project project) {
    if (!isReachable()) {
        // A record the store did not keep would never reach the service: the creation has failed.
        co_return required(m_dbAdapter->add(project, OfflineStatus::create), HourvaneError::Kind::somethingWentWrong);
    }
    track(DataAnalyticsEvent::createNewProject());
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const Project created = co_await m_networkManager->createProject(workspaceId, project);
    guard.check();
    co_return storeServerProject(created);
}

void DataProvider::refreshDefaultProject() {
    launch(
        [this]() -> QCoro::Task<> {
            if (defaultProjectPreference().isLastUsed()) {
                co_await refreshLastUsedDefaultProject();
                co_return;
            }
            try {
                co_await validateSpecificDefaultProject();
            } catch (const HourvaneError &) {
                // The choice has been reset where it had to be; nobody waits for the outcome.
            }
        },
        this);
}

QCoro::Task<> DataProvider::refreshLastUsedDefaultProject() {
    return hv::refreshLastUsedDefaultProject(*this, {});
}

QCoro::Task<> DataProvider::validateSpecificDefaultProject() {
    return hv::validateSpecificDefaultProject(*this, {});
}

QCoro::Task<> refreshLastUsedDefaultProject(DataProvider &provider, std::function<bool()> stillWanted) {
    const SessionGuard guard(&provider);
    std::optional<QString> id;
    try {
        id = co_await provider.lastUsedProjectId();
    } catch (const std::exception &) {
        // Any failure leaves the choice without a project until the next refresh.
    }
    if (guard && (!stillWanted || stillWanted())) {
        guard->setDefaultProjectPreference(DefaultProject::lastUsed(id));
    }
}

// Only an answer about the project itself ends the choice; a failed connection, a timeout or another failure of
// the service keeps it for the next check.
QCoro::Task<> validateSpecificDefaultProject(DataProvider &provider, std::function<bool()> stillWanted) {
    const auto id = provider.defaultProjectPreference().projectId();
    if (!id) {
        throw HourvaneError(HourvaneError::Kind::noProjectId);
    }
    const SessionGuard guard(&provider);
    std::optional<Project> fetched;
    std::optional<HourvaneError> failure;
    try {
        fetched = co_await provider.fetchProject(*id);
    } catch (const HourvaneError &error) {
        failure = error;
    }
    guard.check();
    const bool wanted = !stillWanted || stillWanted();
    if (failure) {
        if (wanted && isUnavailableForGood(*failure)) {
            guard->setDefaultProjectPreference(DefaultProject::none());
        }
        throw *failure;
    }
    if (wanted) {
        guard->setDefaultProjectPreference(DefaultProject::specific(fetched->id));
    }
}

void DataProvider::migrateDefaultProjectPreferences() {
    const auto enabled = workspaceDictionary<bool>(m_defaults, defaultProjectsEnabledKey);
    const auto lastUsed = workspaceDictionary<bool>(m_defaults, defaultProjectsLastUsedKey);
    const auto projectIds = workspaceDictionary<QString>(m_defaults, defaultProjectIdsKey);
    for (auto it = enabled.constBegin(); it != enabled.constEnd(); ++it) {
        const QString &workspaceId = it.key();
        const auto projectId =
            projectIds.contains(workspaceId) ? std::optional(projectIds.value(workspaceId)) : std::nullopt;
        DefaultProject choice = DefaultProject::none();
        if (lastUsed.value(workspaceId, false)) {
            choice = DefaultProject::lastUsed(projectId);
        } else if (projectId && !projectId->trimmed().isEmpty()) {
            choice = DefaultProject::specific(projectId->trimmed());
        }
        m_dbAdapter->add(choice, workspaceId);
    }
    for (const QString &key : {defaultProjectsEnabledKey, defaultProjectsLastUsedKey, defaultProjectIdsKey}) {
        m_defaults.removeObject(key);
    }
}

} // namespace hv
