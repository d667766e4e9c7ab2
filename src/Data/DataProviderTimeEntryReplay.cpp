#include "Data/DataProvider.h"

#include "Data/OfflineReplay.h"

#include <QPointer>
#include <QScopeGuard>

namespace hv {

// Creations and changes on one side, deletions on the other: both halves are under way together and both run
// to their end.
QCoro::Task<> DataProvider::syncTimeEntries() {
    m_replaying = true;
    const auto replayed = qScopeGuard([self = QPointer<DataProvider>(this)] {
        if (self) {
            self->m_replaying = false;
        }
    });
    QCoro::Task<bool> createdAndUpdated = syncCreatedAndUpdatedTimeEntries();
    QCoro::Task<bool> deleted = syncDeletedTimeEntries();
    const bool createdAndUpdatedSucceeded = co_await std::move(createdAndUpdated);
    const bool deletedSucceeded = co_await std::move(deleted);
    if (!createdAndUpdatedSucceeded || !deletedSucceeded) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
}

// The running entry made offline goes last and alone, so the service already holds every entry that ended
// before it when it learns that a timer runs. A running entry the service has seen goes as an ordinary update:
// its offline edit must not be lost.
QCoro::Task<bool> DataProvider::syncCreatedAndUpdatedTimeEntries() {
    const QList<TimeEntry> waiting = unsynchronizedTimeEntries();
    if (waiting.isEmpty()) {
        co_return true;
    }
    const auto running = std::find_if(waiting.cbegin(), waiting.cend(),
                                      [](const TimeEntry &entry) { return entry.hasLocalId() && entry.isRunning(); });
    const SessionGuard guard(this);
    std::vector<QCoro::Task<bool>> children;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        if (it == running) {
            continue;
        }
        if (it->hasLocalId()) {
            children.push_back(syncCreatedTimeEntry(*it));
            continue;
        }
        children.push_back([](DataProvider *self, TimeEntry entry) -> QCoro::Task<bool> {
            try {
                QCoro::Task<TimeEntry> update = self->updateTimeEntry(entry);
                co_await std::move(update);
                co_return true;
            } catch (const std::exception &) {
            }
            co_return reportFailedPush("time entries", entry.id);
        }(this, *it));
    }
    QCoro::Task<bool> others = allSucceeded(std::move(children));
    const bool othersSucceeded = co_await std::move(others);
    if (running == waiting.cend() || !guard) {
        co_return othersSucceeded &&guard;
    }
    QCoro::Task<bool> runningCreation = syncCreatedTimeEntry(*running);
    const bool runningSucceeded = co_await std::move(runningCreation);
    co_return othersSucceeded &&runningSucceeded;
}

// The "localId" attribute tells whether an earlier creation reached the service although its answer never
// came back; that entry is then updated instead of being created a second time.
QCoro::Task<bool> DataProvider::syncCreatedTimeEntry(TimeEntry entry) {
    const SessionGuard guard(this);
    try {
        QCoro::Task<QList<EntityCustomAttribute>> lookup = localIdAttributes(entry);
        const QList<EntityCustomAttribute> attributes = co_await std::move(lookup);
        guard.check();
        const auto marker =
            std::find_if(attributes.cbegin(), attributes.cend(),
                         [&](const EntityCustomAttribute &attribute) { return attribute.value == entry.id; });
        if (marker == attributes.cend()) {
            QCoro::Task<TimeEntry> creation = createTimeEntry(entry);
            co_await std::move(creation);
            co_return true;
        }
        TimeEntry created = entry;
        created.id = marker->entityId;
        QCoro::Task<TimeEntry> update = updateTimeEntry(created);
        const TimeEntry updated = co_await std::move(update);
        guard.check();
        try {
            QCoro::Task<EntityCustomAttribute> removal = deleteLocalIdAttribute(updated);
            co_await std::move(removal);
        } catch (const std::exception &) {
            // The marker only helps to recognise the entry; the entry itself has gone through.
        }
        guard.check();
        removeLocalTimeEntry(entry);
        co_return true;
    } catch (const std::exception &) {
    }
    co_return reportFailedPush("time entries", entry.id);
}

QCoro::Task<bool> DataProvider::syncDeletedTimeEntries() {
    const QList<TimeEntry> deleted = deletedOfflineTimeEntries();
    if (deleted.isEmpty()) {
        co_return true;
    }
    try {
        QCoro::Task<QList<TimeEntry>> deletion = deleteTimeEntries(deleted);
        co_await std::move(deletion);
        co_return true;
    } catch (const std::exception &) {
    }
    co_return reportFailedPush("deleted time entries", deleted.first().id);
}

} // namespace hv
