#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "Services/AutotrackerManager.h"

namespace hv {

QList<AutotrackerItem> AutotrackerManager::items(const QDateTime &day, const QString &searchText, bool includeAdded) {
    if (!m_provider) {
        return {};
    }
    return m_provider->storedAutotrackerItems(day, searchText, !includeAdded);
}

QString AutotrackerManager::groupingKey(const QString &name, const QString &description) const {
    return groupByDescription() ? name + description : name;
}

void AutotrackerManager::restoreRecordingState() {
    setTimelineAutotrackerEnabled(m_timelineAutotrackerEnabled);
    prepareStoredItems();
}

void AutotrackerManager::prepareStoredItems() {
    if (!m_provider) {
        return;
    }
    const QDateTime now = Clock::now();
    // A fixed number of seconds: across a change of daylight saving time the cut-off is an hour off midnight.
    const QDateTime cutoff = startOfDay(now).value_or(now).addSecs(-qint64(Constants::Autotracker::historyInterval));
    // In the order of their numbers: among several items of one name, the first gives the colour.
    for (const AutotrackerItem &item : m_provider->storedAutotrackerItems(cutoff)) {
        if (!m_autotrackerDataColors.contains(item.name)) {
            m_autotrackerDataColors.insert(item.name, item.color);
        }
    }
    m_provider->deleteAutotrackerItems(cutoff);
}

} // namespace hv
