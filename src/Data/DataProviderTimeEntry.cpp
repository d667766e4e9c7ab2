#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QFile>

namespace hv {

namespace {

// What an entry changed offline waits for: one the service has never seen is still to be created.
OfflineStatus pendingChangeOf(const TimeEntry &entry) {
    return entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update;
}

} // namespace

QCoro::Task<TimeEntry> DataProvider::createTimeEntry(TimeEntry entry) {
    if (!isReachable()) {
        m_dbAdapter->addWithRelations(entry, OfflineStatus::create);
        co_return entry;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const TimeEntry created = co_await m_networkManager->createTimeEntry(workspaceId, entry);
    guard.check();
    if (entry.hasLocalId()) {
        removeLocalTimeEntry(entry);
    }
    m_dbAdapter->addWithRelations(created);
    refreshDefaultProject();
    co_return created;
}

QCoro::Task<QList<TimeEntry>> DataProvider::createTimeEntries(QList<TimeEntry> entries) {
    if (entries.isEmpty()) {
        co_return entries;
    }
    if (!isReachable()) {
        m_dbAdapter->add(entries, OfflineStatus::create);
        co_return entries;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    QList<TimeEntry> created;
    std::optional<TimeEntriesCreationError> failure;
    try {
        created = co_await m_networkManager->createTimeEntries(entries, workspaceId);
    } catch (const TimeEntriesCreationError &error) {
        failure = error;
    }
    guard.check();
    if (failure) {
        // The service holds what it created before the failure; keeping it here shows the user what exists.
        m_dbAdapter->addWithRelations(failure->created());
        throw *failure;
    }
    m_dbAdapter->addWithRelations(created);
    refreshDefaultProject();
    co_return created;
}

QCoro::Task<TimeEntry> DataProvider::updateTimeEntry(TimeEntry entry) {
    if (!isReachable()) {
        m_dbAdapter->addWithRelations(entry, pendingChangeOf(entry));
        co_return entry;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const TimeEntry updated = co_await m_networkManager->updateTimeEntry(workspaceId, entry);
    guard.check();
    if (entry.hasLocalId()) {
        try {
            QCoro::Task<EntityCustomAttribute> removal = deleteLocalIdAttribute(updated);
            co_await std::move(removal);
        } catch (const HourvaneError &) {
            // The attribute only helps to recognise an entry; the update itself has gone through.
        }
        guard.check();
    }
    m_dbAdapter->addWithRelations(updated);
    refreshDefaultProject();
    co_return updated;
}

QCoro::Task<TimeEntry> DataProvider::continueTimeEntry(TimeEntry entry, std::optional<TimeEntry> running) {
    if (!isReachable()) {
        if (running) {
            running->setEndToNow();
            m_dbAdapter->add(*running, pendingChangeOf(*running));
        }
        const TimeEntry continued = makeContinuationEntry(entry);
        m_dbAdapter->add(continued, OfflineStatus::create);
        co_return continued;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const TimeEntry started = co_await m_networkManager->continueTimeEntry(workspaceId, entry);
    guard.check();
    const TimeEntry continued = started.completingRelations(entry);
    m_dbAdapter->addWithRelations(continued);
    if (running) {
        // The service has stopped it already.
        running->setEndToNow();
        m_dbAdapter->add(*running);
    }
    refreshDefaultProject();
    co_return continued;
}

QCoro::Task<TimeEntry> DataProvider::duplicateTimeEntry(TimeEntry entry) {
    if (!isReachable()) {
        TimeEntry copy = entry;
        copy.id = generateOfflineId();
        if (!isBreakEnabled() && entry.type == TimeEntryType::breakEntry) {
            copy.type = TimeEntryType::regularEntry;
        }
        copy.start = entry.startDate(isAggregatedTimeView());
        copy.end = entry.endDate(isAggregatedTimeView());
        copy.timeZone = TimeZone::current();
        copy.offlineStatus = OfflineStatus::create;
        m_dbAdapter->add(copy, OfflineStatus::create);
        co_return copy;
    }
    TimeEntry local = entry;
    local.timeZone = TimeZone::current();
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    const TimeViewMode mode = timeViewMode();
    const TimeEntry duplicated = co_await m_networkManager->duplicateTimeEntry(workspaceId, userId, local, mode);
    guard.check();
    const TimeEntry copy = duplicated.completingRelations(local);
    m_dbAdapter->addWithRelations(copy);
    refreshDefaultProject();
    co_return copy;
}

bool DataProvider::removeLocalTimeEntry(const TimeEntry &entry) {
    deleteScreenshots(entry.id);
    return m_dbAdapter->deleteTimeEntry(entry.id);
}

// The store leaves the image files of an entry's screenshots to the caller; they go once their rows are gone, so
// a failed delete leaves every capture in place.
bool DataProvider::deleteScreenshots(const QString &timeEntryId) {
    const QList<Screenshot> screenshots = m_dbAdapter->getScreenshots(timeEntryId);
    if (!m_dbAdapter->deleteScreenshots(timeEntryId)) {
        return false;
    }
    for (const Screenshot &screenshot : screenshots) {
        if (isScreenshotFile(screenshot.absoluteUrl)) {
            QFile::remove(screenshot.absoluteUrl.toLocalFile());
        }
    }
    return true;
}

} // namespace hv
