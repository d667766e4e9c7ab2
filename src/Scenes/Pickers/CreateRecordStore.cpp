#include "Scenes/Pickers/CreateRecordStore.h"

namespace hv {

namespace {

QCoro::Task<Project> createdProject(QPointer<DataProvider> provider, Project project) {
    auto creation = provider->create(std::move(project));
    Project created = co_await creation;
    if (provider) {
        try {
            auto roles = provider->fetchUserRoles();
            co_await roles;
        } catch (const std::exception &) {
            // Offline, or refused: the project exists all the same.
        }
    }
    co_return created;
}

} // namespace

CreateRecordStore::CreateRecordStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(&provider) {}

void CreateRecordStore::createProject(Project project, std::function<void(const Project &)> deliver) {
    save<Project>(
        [project = std::move(project)](DataProvider &provider) { return createdProject(QPointer(&provider), project); },
        std::move(deliver));
}

void CreateRecordStore::setSaving(bool saving) {
    m_saving = saving;
    emit savingChanged(saving);
}

} // namespace hv
