#include "Data/DataProvider.h"
#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/MemoryRelease.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/TimeTracker/TimeTrackerViewMappers.h"

#include <QPointer>
#include <QTimeZone>
#include <QTimer>

namespace hv {

// Two activations in quick succession would load one page twice, and a failed load would skip a page: the second
// activation is refused while the first runs, and the count goes up only with a page that arrived.
void TimeTrackerStore::loadMoreAction() {
    if (m_pageLoadRunning) {
        return;
    }
    m_pageLoadRunning = true;
    const int next = m_page + 1;
    launch([this, next]() { return getMore(next); }, this);
}

void TimeTrackerStore::showFirstPageOnly() {
    if (m_page == 1 || m_pageLoadRunning) {
        return;
    }
    m_page = 1;
    reloadEntries();
    releaseDroppedPages();
}

// The pages let go are thousands of small blocks, which the allocator would keep for the process: they go back to
// the system once the rows' widgets, which go at the next turn of the loop, have gone with them, and again once the
// totals the reload asked for have come, whose answers are read into the room the pages left.
void TimeTrackerStore::releaseDroppedPages() {
    QTimer::singleShot(0, this, [] { releaseFreeMemory(); });
    m_releaseAfterTotals = m_totalsRefreshRunning;
}

QCoro::Task<> TimeTrackerStore::getMore(int page) {
    const QPointer<TimeTrackerStore> self(this);
    const std::shared_ptr<DataProvider> provider = m_provider;
    setLoading(true);
    std::optional<QList<TimeEntry>> entries;
    std::optional<HourvaneError> failure;
    try {
        QCoro::Task<QList<TimeEntry>> loading = provider->loadTimeEntries(page);
        entries = co_await std::move(loading);
    } catch (const HourvaneError &error) {
        failure = error;
    } catch (const std::exception &) {
        // Nothing to show; the list stays as it was.
    }
    if (!self) {
        co_return;
    }
    m_pageLoadRunning = false;
    if (entries) {
        m_page = page;
        const bool more = entries->size() >= pageSize;
        setList(mapPeriods(*provider, std::move(*entries), m_periods, unsynchronizedEntries(),
                           headerStore().presentationTimeInterval()),
                more);
    } else if (failure && failure->requiresSignIn()) {
        Logger::log(QStringLiteral("TimeTrackerView: get more"), Logger::Level::error);
        AlertService::shared().show(*failure);
    }
    setLoading(false);
}

QCoro::Task<std::optional<User>> TimeTrackerStore::updateProfileTimeZone() {
    const std::shared_ptr<DataProvider> provider = m_provider;
    try {
        QCoro::Task<User> updating = provider->updateTimeZone(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        const User user = co_await std::move(updating);
        co_return user;
    } catch (const std::exception &) {
        // The profile keeps the zone it had; the next showing tries again.
    }
    co_return std::nullopt;
}

} // namespace hv
