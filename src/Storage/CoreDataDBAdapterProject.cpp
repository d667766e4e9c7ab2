#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreContextUpserts.h"

namespace hv {

namespace {

std::optional<Project> toProject(const CDProject &row) {
    return projectFromEntity(row);
}

} // namespace

std::optional<Project> CoreDataDBAdapter::add(const Project &project, std::optional<OfflineStatus> offlineStatus) {
    return writeRecord(project, [&](StoreContext &context) {
        upsertProject(context, project, OfflineMark::writing(offlineStatus ? offlineStatus : project.offlineStatus));
    });
}

QList<Project> CoreDataDBAdapter::add(const QList<Project> &projects, std::optional<OfflineStatus> offlineStatus) {
    return writeEach(projects, [&](StoreContext &context, const Project &project) {
        upsertProject(context, project, OfflineMark::writing(offlineStatus ? offlineStatus : project.offlineStatus));
    });
}

bool CoreDataDBAdapter::projectExists(const QString &name, const std::optional<QString> &clientId) {
    FetchRequest<CDProject> request;
    request.predicate =
        Predicate::and_({Predicate::keyPath(&CDProject::name, Predicate::Operator::equalTo, name),
                         Predicate::keyPath(&CDProject::clientId, Predicate::Operator::equalTo, clientId)});
    request.fetchLimit = 1;
    return count(request) > 0;
}

std::optional<QList<Project>> CoreDataDBAdapter::getProjects(const QStringList &ids) {
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    FetchRequest<CDProject> request;
    request.predicate = Predicate::keyPathIn(&CDProject::id, ids);
    request.sortDescriptors = {SortDescriptor::ascending(&CDProject::name)};
    return get(request, toProject);
}

QList<Project> CoreDataDBAdapter::getProjectsByClientIds(const QStringList &clientIds) {
    if (clientIds.isEmpty()) {
        return {};
    }
    FetchRequest<CDProject> request;
    request.predicate = Predicate::keyPathIn(&CDProject::clientId, clientIds);
    request.sortDescriptors = {SortDescriptor::ascending(&CDProject::name)};
    return get(request, toProject).value_or(QList<Project>());
}

std::optional<QList<Project>> CoreDataDBAdapter::getProjects(const QString &workspaceId, int page,
                                                             const std::optional<QString> &searchText) {
    QList<Predicate> conditions{Predicate::keyPath(&CDProject::workspaceId, Predicate::Operator::equalTo, workspaceId),
                                Predicate::keyPathEquals(&CDProject::archived, false),
                                isNotMarked(&CDProject::offlineStatus, OfflineStatus::delete_)};
    if (searchText) {
        conditions.append(Predicate::keyPathContains(&CDProject::name, *searchText));
    }
    FetchRequest<CDProject> request;
    request.predicate = Predicate::and_(conditions);
    request.sortDescriptors = {SortDescriptor::ascending(&CDProject::clientName),
                               SortDescriptor::byObjectID<CDProject>(true)};
    request.fetchLimit = pageSize;
    request.fetchOffset = qMax(0, page - 1) * pageSize;
    return get(request, toProject);
}

QList<Project> CoreDataDBAdapter::getProjects(OfflineStatus offlineStatus) {
    FetchRequest<CDProject> request;
    request.predicate = hasOfflineStatus(&CDProject::offlineStatus, offlineStatus);
    return get(request, toProject).value_or(QList<Project>());
}

bool CoreDataDBAdapter::setClient(const QStringList &projectIds, const Client &client) {
    auto request = BatchUpdateRequest::forEntity<CDProject>(
        {{&CDProject::clientId, client.id}, {&CDProject::clientName, client.name}});
    request.predicate = Predicate::keyPathIn(&CDProject::id, projectIds);
    return execute(request);
}

bool CoreDataDBAdapter::deleteProject(const Project &project) {
    FetchRequest<CDProject> request;
    request.predicate = Predicate::keyPath(&CDProject::id, Predicate::Operator::equalTo, project.id);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllProjects() {
    return delete_(FetchRequest<CDProject>());
}

bool CoreDataDBAdapter::deleteProjectsWithoutTimeEntries(const std::optional<QString> &exceptId) {
    QList<Predicate> conditions{Predicate::count(CDProject::timeEntries, Predicate::Operator::equalTo, 0),
                                isSynchronized(&CDProject::offlineStatus)};
    if (exceptId) {
        conditions.append(Predicate::keyPath(&CDProject::id, Predicate::Operator::notEqualTo, *exceptId));
    }
    FetchRequest<CDProject> request;
    request.predicate = Predicate::and_(conditions);
    return delete_(request);
}

bool CoreDataDBAdapter::markProjectsCreatedOffline() {
    auto request =
        BatchUpdateRequest::forEntity<CDProject>({{&CDProject::offlineStatus, rawValue(OfflineStatus::create)}});
    request.predicate = isMarkedOfflineByEarlierVersion(&CDProject::id, &CDProject::updatedOffline);
    return execute(request);
}

void CoreDataDBAdapter::relinkProjectsToClients() {
    FetchRequest<CDProject> request;
    request.predicate = Predicate::keyPath(&CDProject::clientId, Predicate::Operator::notEqualTo, std::nullopt);
    const auto projectLookingUpClient = [this](const CDProject &row) -> std::optional<Project> {
        Project project = projectFromEntity(row);
        project.client = std::nullopt;
        if (const std::optional<QString> clientId = trimmedOrNil(row.clientId)) {
            const QList<Client> clients = getClients(QStringList{*clientId});
            if (!clients.isEmpty()) {
                project.client = clients.first();
            }
        }
        return project;
    };
    add(get(request, projectLookingUpClient).value_or(QList<Project>()), std::nullopt);
}

} // namespace hv
