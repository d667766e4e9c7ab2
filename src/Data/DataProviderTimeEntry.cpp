#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Networking/ReachabilityManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QFile>

#include <algorithm>

namespace hv {

namespace {

// What an entry changed offline waits for: one the service has never seen is still to be created.
OfflineStatus pendingChangeOf(const TimeEntry &entry) {
    return entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update;
}

// The service answers a creation with entries of its own ids, the sent times to the second.
bool sameSecond(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b) {
    return a && b ? a->toSecsSinceEpoch() == b->toSecsSinceEpoch() : !a && !b;
}

// The sent entries for which the service made none, each of its entries answering one sent entry.
QList<TimeEntry> notCreated(const QList<TimeEntry> &sent, QList<TimeEntry> created) {
    QList<TimeEntry> rest;
    for (const TimeEntry &entry : sent) {
        const auto made = std::find_if(created.begin(), created.end(), [&](const TimeEntry &one) {
            return sameSecond(one.start, entry.start) && sameSecond(one.end, entry.end);
        });
        if (made == created.end()) {
            rest.append(entry);
        } else {
            created.erase(made);
        }
    }
    return rest;
}

} // namespace

HourvaneError storeWriteFailure() {
    const QString reason = CoreDataDBAdapter::lastFailure();
    // SQLite says "database or disk is full"; the user needs to hear only the second half.
    const QString shown = reason.isEmpty() || reason.contains(QStringLiteral("disk is full"), Qt::CaseInsensitive)
                              ? localized("the disk is full")
                              : reason;
    return HourvaneError::unknown(
               stringWithFormat(localized("The change could not be saved on this computer: %@"), {shown}))
        .withCause(HourvaneError::Cause::storeWrite);
}

QCoro::Task<TimeEntry> DataProvider::createTimeEntry(TimeEntry entry) {
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const std::optional<TimeEntry> created = co_await answerUnlessUnreachable(
            m_networkManager->createTimeEntry(workspaceId, entry), reachabilityForWrites());
        guard.check();
        if (created) {
            co_return storeCreatedTimeEntry(entry, *created);
        }
    }
    co_return keptByStore(m_dbAdapter->addWithRelations(entry, OfflineStatus::create));
}

TimeEntry DataProvider::storeCreatedTimeEntry(const TimeEntry &entry, const TimeEntry &created) {
    if (entry.hasLocalId()) {
        removeLocalTimeEntry(entry);
    }
    m_dbAdapter->addWithRelations(created);
    refreshDefaultProject();
    return created;
}

QCoro::Task<QList<TimeEntry>> DataProvider::createTimeEntries(QList<TimeEntry> entries) {
    if (entries.isEmpty()) {
        co_return entries;
    }
    QList<TimeEntry> served;
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        std::optional<QList<TimeEntry>> created;
        std::optional<TimeEntriesCreationError> failure;
        try {
            QCoro::Task<QList<TimeEntry>> creating = m_networkManager->createTimeEntries(entries, workspaceId);
            created = co_await std::move(creating);
        } catch (const TimeEntriesCreationError &error) {
            failure = error;
        }
        guard.check();
        if (failure) {
            // The service holds what it created before the failure; keeping it here shows the user what exists.
            m_dbAdapter->addWithRelations(failure->created());
            ReachabilityManager *reachability = reachabilityForWrites();
            if (failure->cause() != HourvaneError::Cause::transport || reachability == nullptr) {
                throw *failure;
            }
            // The rest waits offline, as a whole creation would have.
            reachability->markServiceUnreachable();
            served = failure->created();
            entries = notCreated(entries, served);
        }
        if (created) {
            m_dbAdapter->addWithRelations(*created);
            refreshDefaultProject();
            co_return *created;
        }
    }
    // All or nothing, as online: a part of the entries kept would look like the whole.
    const QList<TimeEntry> kept = m_dbAdapter->add(entries, OfflineStatus::create);
    if (kept.size() != entries.size()) {
        const HourvaneError failure = storeWriteFailure();
        for (const TimeEntry &written : kept) {
            removeLocalTimeEntry(written);
        }
        throw failure;
    }
    co_return served + entries;
}

QCoro::Task<TimeEntry> DataProvider::updateTimeEntry(TimeEntry entry) {
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const std::optional<TimeEntry> updated = co_await answerUnlessUnreachable(
            m_networkManager->updateTimeEntry(workspaceId, entry), reachabilityForWrites());
        guard.check();
        if (updated) {
            if (entry.hasLocalId()) {
                try {
                    QCoro::Task<EntityCustomAttribute> removal = deleteLocalIdAttribute(*updated);
                    co_await std::move(removal);
                } catch (const HourvaneError &) {
                    // The attribute only helps to recognise an entry; the update itself has gone through.
                }
                guard.check();
            }
            m_dbAdapter->addWithRelations(*updated);
            refreshDefaultProject();
            co_return *updated;
        }
    }
    co_return keptByStore(m_dbAdapter->addWithRelations(entry, pendingChangeOf(entry)));
}

QCoro::Task<TimeEntry> DataProvider::continueTimeEntry(TimeEntry entry, std::optional<TimeEntry> running) {
    // Made before the request, so that the request carries its local id as the marker: should the service start
    // the entry and its answer be lost, the replay finds that entry by the marker instead of making a second one.
    // Its start is the moment of the continue, which also ends the running entry, whatever the request takes.
    const TimeEntry continuation = makeContinuationEntry(entry);
    if (running) {
        running->setEnd(continuation.start);
    }
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const std::optional<TimeEntry> started = co_await answerUnlessUnreachable(
            m_networkManager->continueTimeEntry(workspaceId, entry, continuation.id), reachabilityForWrites());
        guard.check();
        if (started) {
            const TimeEntry continued = started->completingRelations(entry);
            m_dbAdapter->addWithRelations(continued);
            if (running) {
                // The service has stopped it already, where the continuation begins.
                running->setEnd(continued.start);
                m_dbAdapter->add(*running);
            }
            refreshDefaultProject();
            co_return continued;
        }
    }
    // The new entry first: should the stop of the running one not be kept, the new one goes again and the
    // running entry runs on as before.
    const TimeEntry continued = keptByStore(m_dbAdapter->add(continuation, OfflineStatus::create));
    if (running) {
        if (!m_dbAdapter->add(*running, pendingChangeOf(*running))) {
            const HourvaneError failure = storeWriteFailure();
            removeLocalTimeEntry(continued);
            throw failure;
        }
    }
    co_return continued;
}

QCoro::Task<TimeEntry> DataProvider::duplicateTimeEntry(TimeEntry entry) {
    TimeEntry local = entry;
    local.timeZone = TimeZone::current();
    // The copy kept offline is made before the request, which carries its local id as the marker: should the service
    // make the copy and its answer be lost, the replay finds that copy instead of making a second one.
    TimeEntry copy = entry;
    copy.id = generateOfflineId();
    if (!isBreakEnabled() && entry.type == TimeEntryType::breakEntry) {
        copy.type = TimeEntryType::regularEntry;
    }
    copy.start = entry.startDate(isAggregatedTimeView());
    copy.end = entry.endDate(isAggregatedTimeView());
    copy.timeZone = TimeZone::current();
    copy.offlineStatus = OfflineStatus::create;
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const QString userId = m_user.id;
        const TimeViewMode mode = timeViewMode();
        const std::optional<TimeEntry> duplicated = co_await answerUnlessUnreachable(
            m_networkManager->duplicateTimeEntry(workspaceId, userId, local, mode, copy.id), reachabilityForWrites());
        guard.check();
        if (duplicated) {
            const TimeEntry kept = duplicated->completingRelations(local);
            m_dbAdapter->addWithRelations(kept);
            refreshDefaultProject();
            co_return kept;
        }
    }
    co_return keptByStore(m_dbAdapter->add(copy, OfflineStatus::create));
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
