#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/ModuleSwitches.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QTimeZone DataProvider::timeZone() const {
    const QByteArray identifier = m_user.settings.timeZone.toUtf8();
    if (!identifier.isEmpty() && QTimeZone::isTimeZoneIdAvailable(identifier)) {
        return QTimeZone(identifier);
    }
    return QTimeZone::systemTimeZone();
}

DateFormat DataProvider::dateFormat() const {
    return m_user.settings.dateFormat;
}

TimeFormat DataProvider::timeFormat() const {
    return m_user.settings.timeFormat;
}

bool DataProvider::groupSimilarEntries() const {
    return !m_user.settings.groupSimilarEntriesDisabled;
}

DayOfTheWeek DataProvider::weekStart() const {
    return m_user.settings.weekStart;
}

DurationFormat DataProvider::durationFormat() const {
    return m_workspace.settings.durationFormat;
}

NumberFormat DataProvider::numberFormat() const {
    return m_workspace.settings.numberFormat;
}

TimeViewMode DataProvider::timeViewMode() const {
    return timeViewModeEnabled ? m_workspace.settings.timeViewMode : TimeViewMode::timeSensitiveView;
}

bool DataProvider::isAggregatedTimeView() const {
    return timeViewMode() == TimeViewMode::aggregatedTimeView;
}

WorkspaceLocalPreferences::DefaultProject DataProvider::defaultProjectPreference() const {
    const auto preferences = m_dbAdapter->getLocalPreferences(m_workspace.id);
    return preferences ? preferences->defaultProject : WorkspaceLocalPreferences::DefaultProject::none();
}

void DataProvider::setDefaultProjectPreference(const WorkspaceLocalPreferences::DefaultProject &preference) {
    m_dbAdapter->add(preference, m_workspace.id);
}

} // namespace hv
