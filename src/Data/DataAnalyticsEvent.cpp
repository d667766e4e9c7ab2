#include "Data/DataAnalyticsEvent.h"

namespace hv {

DataAnalyticsEvent DataAnalyticsEvent::make(const QString &description, const QString &moduleName,
                                            const QString &featureName, const QString &event) {
    return {description,
            {{QStringLiteral("moduleName"), moduleName},
             {QStringLiteral("featureName"), featureName},
             {QStringLiteral("event"), event}}};
}

// Each event is built by the first reader; a function-local static is safe when several threads ask at once.
#define HV_ANALYTICS_EVENT(name, description, moduleName, featureName, path)                                           \
    const DataAnalyticsEvent &DataAnalyticsEvent::name() {                                                             \
        static const DataAnalyticsEvent event = make(QStringLiteral(description), QStringLiteral(moduleName),          \
                                                     QStringLiteral(featureName), QStringLiteral(path));               \
        return event;                                                                                                  \
    }

HV_ANALYTICS_EVENT(openAutotracker, "Open Autotracker", "Autotracker", "Open Autotracker",
                   "Hourvane > Open Autotracker")
HV_ANALYTICS_EVENT(startAutotracker, "Start Autotracker", "Autotracker", "Start Autotracker", "Autotracker > Start")
HV_ANALYTICS_EVENT(stopAutotracker, "Stop Autotracker", "Autotracker", "Stop Autotracker", "Autotracker > Stop")
HV_ANALYTICS_EVENT(timelineHover, "Timeline Hover", "Autotracker", "Timeline Hover", "Timeline > Hover")
HV_ANALYTICS_EVENT(timelineSelect, "Timeline Select", "Autotracker", "Timeline Select", "Timeline > Select")
HV_ANALYTICS_EVENT(calendarToday, "Calendar Today", "Autotracker", "Calendar Today", "Calendar > Today")
HV_ANALYTICS_EVENT(calendarNext, "Calendar Next", "Autotracker", "Calendar Next", "Calendar > Next")
HV_ANALYTICS_EVENT(calendarPrevious, "Calendar Previous", "Autotracker", "Calendar Previous", "Calendar > Previous")
HV_ANALYTICS_EVENT(calendarSelectDate, "Calendar Select Date", "Autotracker", "Calendar Select",
                   "Calendar > Open > Select Date")
HV_ANALYTICS_EVENT(searchFilter, "Search Filter", "Autotracker", "Search Filter", "Autotracker > Search")
HV_ANALYTICS_EVENT(addSelected, "Add Selected", "Autotracker", "Add Selected", "Autotracker > Add Selected")
HV_ANALYTICS_EVENT(deleteSelected, "Delete Selected", "Autotracker", "Delete Selected", "Autotracker > Delete Selected")
HV_ANALYTICS_EVENT(mergeSelected, "Merge Selected", "Autotracker", "Merge Selected", "Autotracker > Merge Selected")
HV_ANALYTICS_EVENT(trackedItemAddSelected, "Add Selected", "Autotracker", "Add Selected", "Tracked Item > Add Selected")
HV_ANALYTICS_EVENT(trackedItemDeleteSelected, "Delete Selected", "Autotracker", "Delete Selected",
                   "Tracked Item > Delete Selected")
HV_ANALYTICS_EVENT(trackedItemMergeSelected, "Merge Selected", "Autotracker", "Merge Selected",
                   "Tracked Item > Merge Selected")
HV_ANALYTICS_EVENT(groupViewCollapse, "Group View Collapse", "Autotracker", "Group View Collapse",
                   "Autotracker > Collapse Group View")
HV_ANALYTICS_EVENT(groupViewExpand, "Group View Expand", "Autotracker", "Group View Expand",
                   "Autotracker > Expand Group View")
HV_ANALYTICS_EVENT(groupViewSelect, "Group View Select", "Autotracker", "Group View Select", "Group View > Select Item")
HV_ANALYTICS_EVENT(startBreak, "Start The Break", "Break", "Start The Break", "Break > Start")
HV_ANALYTICS_EVENT(stopBreak, "Stop The Break", "Break", "Stop The Break", "Break > Stop")
HV_ANALYTICS_EVENT(createNewProject, "Create New Project", "Project", "Create New Project",
                   "Time Entry > Create New Project")
HV_ANALYTICS_EVENT(createNewTag, "Create New Tag", "Tags", "Create New Tag", "Time Entry > Create New Tag")
HV_ANALYTICS_EVENT(createNewTask, "Create New Task", "Task", "Create New Task", "Time Entry > Create New Task")
HV_ANALYTICS_EVENT(addNewProject, "Add New Project", "Time Entry", "Add New Project", "Time Entry > Projects > Add")
HV_ANALYTICS_EVENT(startTracker, "Start The Tracker", "Time Tracker", "Start The Tracker", "Time Tracker > Start")
HV_ANALYTICS_EVENT(stopTracker, "Stop The Tracker", "Time Tracker", "Stop The Tracker", "Time Tracker > Stop")
HV_ANALYTICS_EVENT(discardTimeEntry, "Discard Time Entry", "Time Tracker", "Discard Time Entry",
                   "Time Tracker > Discard")
HV_ANALYTICS_EVENT(continueTimeEntry, "Continue Time Entry", "Time Tracker", "Continue Time Entry",
                   "Time Entry > Continue")
HV_ANALYTICS_EVENT(addTimeEntryManual, "Add Time Entry Manual", "Time Tracker", "Add Time Entry Manual",
                   "Time Tracker > Manual Add > Add")

#undef HV_ANALYTICS_EVENT

} // namespace hv
