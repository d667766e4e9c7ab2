#include "Data/DataProvider.h"

#include "Data/IgnoringFailure.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/NetworkManager.h"
#include "Networking/ServerConfigurationManager.h"

#include <QPointer>

#include <cstdio>

namespace hv {

QCoro::Task<> DataProvider::refreshNetworkSettings() {
    const QPointer<DataProvider> self(this);
    QCoro::Task<> booting = m_networkManager->boot();
    co_await std::move(booting);
    if (self) {
        m_networkManager->saveSettings();
    }
}

// A failure of the user, workspace, organisation or entry load ends the boot with that error, so the caller
// never takes a half-loaded session for a complete one; only the custom fields may fail on the way.
QCoro::Task<> DataProvider::boot() {
    const SessionGuard guard(this);
    co_await fetchUser();
    guard.check();
    co_await fetchWorkspace();
    guard.check();
    co_await fetchOrganizations();
    guard.check();

    Logger::log(QStringLiteral("Storing data to analytics"), Logger::Level::info);
    if (m_usageEventSink) {
        m_usageEventSink->setUserProperty(QStringLiteral("userID"), m_user.id);
        m_usageEventSink->setUserProperty(QStringLiteral("workspaceID"), m_workspace.id);
        m_usageEventSink->setCollectionEnabled(true);
    }
    launch([this] { return bootSecondaryData(); }, this);

    try {
        co_await fetchCustomFields();
    } catch (const std::exception &) {
        // The editor does without custom fields until the next boot; the entries still load.
    }
    guard.check();
    const QList<TimeEntry> entries = co_await loadTimeEntries(1);
    guard.check();
    alignRunningEntry(entries);
    refreshDefaultProject();
    refreshBreakProjectAndTask();
    reportSuccessOutsideProduction();
}

QCoro::Task<> DataProvider::bootEntries() {
    const SessionGuard guard(this);
    QList<TimeEntry> entries;
    std::optional<HourvaneError> failure;
    try {
        entries = co_await loadTimeEntries(1);
    } catch (const HourvaneError &error) {
        failure = error;
    }
    guard.check();
    if (failure) {
        Logger::log(*failure);
        throw *failure;
    }
    alignRunningEntry(entries);
    reportSuccessOutsideProduction();
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
}

QCoro::Task<> DataProvider::bootSecondaryData() {
    // All five start at once and overlap in their waits for the service; each guards its own writes.
    QCoro::Task<> roles = ignoringFailure(fetchUserRoles());
    QCoro::Task<> workingDays = ignoringFailure(fetchWorkingDays());
    QCoro::Task<> workCapacity = ignoringFailure(fetchWorkCapacity());
    QCoro::Task<> userGroups = ignoringFailure(fetchUserGroups());
    QCoro::Task<> notifications = ignoringFailure(fetchUserNotifications());
    co_await std::move(roles);
    co_await std::move(workingDays);
    co_await std::move(workCapacity);
    co_await std::move(userGroups);
    co_await std::move(notifications);
}

// The running entry of a loaded page becomes the manager's; with none, the manager stops only when the store
// holds no running entry either (one started offline keeps running).
void DataProvider::alignRunningEntry(const QList<TimeEntry> &page) {
    if (!makeRunningIfAny(page) && !storedRunningTimeEntry() && m_services.clearRunningEntry) {
        m_services.clearRunningEntry();
    }
}

void DataProvider::reportSuccessOutsideProduction() {
    if (ServerConfigurationManager::environment() != ServerConfigurationManager::Environment::prod) {
        std::fputs("Everything was successful\n", stdout);
    }
}

} // namespace hv
