#pragma once

#include <QMap>
#include <QString>

namespace hv {

// One usage event: a readable description for the log line and the parameters its record starts from
// ("moduleName", "featureName", "event", the path of the action with its levels joined by " > "). The
// catalogue below is every event the client counts; each is made once, on first use, and read by copying.
// It lives beside the data provider because the provider records some of them itself.
struct DataAnalyticsEvent {
    QString description;
    QMap<QString, QString> parameters;

    static DataAnalyticsEvent make(const QString &description, const QString &moduleName, const QString &featureName,
                                   const QString &event);

    // The automatic tracker.
    static const DataAnalyticsEvent &openAutotracker();
    static const DataAnalyticsEvent &startAutotracker();
    static const DataAnalyticsEvent &stopAutotracker();
    static const DataAnalyticsEvent &timelineHover();
    static const DataAnalyticsEvent &timelineSelect();
    static const DataAnalyticsEvent &calendarToday();
    static const DataAnalyticsEvent &calendarNext();
    static const DataAnalyticsEvent &calendarPrevious();
    static const DataAnalyticsEvent &calendarSelectDate();
    static const DataAnalyticsEvent &searchFilter();
    static const DataAnalyticsEvent &addSelected();
    static const DataAnalyticsEvent &deleteSelected();
    static const DataAnalyticsEvent &mergeSelected();
    static const DataAnalyticsEvent &trackedItemAddSelected();
    static const DataAnalyticsEvent &trackedItemDeleteSelected();
    static const DataAnalyticsEvent &trackedItemMergeSelected();
    static const DataAnalyticsEvent &groupViewCollapse();
    static const DataAnalyticsEvent &groupViewExpand();
    static const DataAnalyticsEvent &groupViewSelect();
    // Breaks, projects, tags and tasks.
    static const DataAnalyticsEvent &startBreak();
    static const DataAnalyticsEvent &stopBreak();
    static const DataAnalyticsEvent &createNewProject();
    static const DataAnalyticsEvent &createNewTag();
    static const DataAnalyticsEvent &createNewTask();
    static const DataAnalyticsEvent &addNewProject();
    // The timer and the entries.
    static const DataAnalyticsEvent &startTracker();
    static const DataAnalyticsEvent &stopTracker();
    static const DataAnalyticsEvent &discardTimeEntry();
    static const DataAnalyticsEvent &continueTimeEntry();
    static const DataAnalyticsEvent &addTimeEntryManual();

    friend bool operator==(const DataAnalyticsEvent &, const DataAnalyticsEvent &) = default;
};

} // namespace hv
