#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "ExtensionsAndHelpers/TaskHandle.h"
#include "ExtensionsAndHelpers/UserDefaultStorage.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/AutotrackerItem.h"
#include "Platform/FrontWindowReader.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace hv {

class ApplicationScripts;
class DataProvider;
class InputActivityMonitor;

// What the front window of an application tells: its title, and the document it shows as an address and by
// its file name.
struct AppInfo {
    QString documentTitle;
    QString documentPath;
    QString documentName;

    friend bool operator==(const AppInfo &, const AppInfo &) = default;
};

// The session's automatic tracker: it records which application and window were in front, as tracked items in
// the local store, so that the user can turn them into time entries later.
//
// Life cycle. The recording switch (timelineAutotrackerEnabled) arms the tracker: from then on every
// activation of another application is observed at once and then sampled every 5 seconds, until the next
// activation restarts the count. Enabling twice keeps one observer; disabling, sleep and sign-out drop it and
// forget the item in progress. Input (a drop of the session's idle time, never a key) marks the user active;
// silences longer than 30 seconds become idle time of the item in progress.
//
// Recording. An observation (application, title, address) extends the item in progress. An item reaches the
// store once it has lasted the minimum detection time and is then stored again at every observation under its
// own id, so its end follows the present. A shorter item lives only in memory: a return within a few seconds to
// the item stored last takes that one up again, and an item never spans midnight.
//
// Every time is read through Clock; the sampling runs on the task timer, whose intervals tests shorten. The
// manager holds its provider weakly and, without it, stores and lists nothing. Main thread only.
class AutotrackerManager : public QObject {
    Q_OBJECT
public:
    static constexpr int timeIntervalForAutotrackingConstant = 5;
    static constexpr double minimumIdleTimeForDetection = 30.0;
    static constexpr int autotrackerMaxTimeOffProject = 10;

    static constexpr const char *minTrackerDetectionTimeKey = "autotrackerMinTrackerDetectionTime";
    static constexpr const char *trackURLEnabledKey = "autotrackerTrackURLEnabled";
    static constexpr const char *hideAddedItemsKey = "autotrackerHideAddedItems";
    static constexpr const char *timelineAutotrackerEnabledKey = "timelineAutotrackerEnabled";
    static constexpr const char *groupViewHiddenKey = "app.autotracker.grouping.hidden";
    static constexpr const char *groupByDescriptionKey = "autotrackerGroupByDescriptionEnabled";
    static constexpr const char *dataColorsKey = "autotrackerDataColors";

    // Reads the settings; starts nothing and writes nothing. The front-window reader, the application scripts
    // and the input monitor are the process's (installed ones in tests) at the time of creation.
    explicit AutotrackerManager(DataProvider *provider, UserDefaults &defaults = UserDefaults::shared(),
                                GlobalSettings::AppType appType = GlobalSettings::appType);
    ~AutotrackerManager() override;

    // Makes the provider create this manager on the first use of DataProvider::autotrackerManager().
    static void install(DataProvider &provider);

    // Settings. Every assignment writes the defaults at once, also of the value already held.
    qint64 autotrackerMinTrackerDetectionTime() const { return m_minTrackerDetectionTime.wrappedValue(); }
    void setAutotrackerMinTrackerDetectionTime(qint64 seconds) { m_minTrackerDetectionTime.setWrappedValue(seconds); }
    bool autotrackerTrackURLEnabled() const { return m_trackURLEnabled.wrappedValue(); }
    void setAutotrackerTrackURLEnabled(bool enabled) { m_trackURLEnabled.setWrappedValue(enabled); }
    bool autotrackerHideAddedItems() const { return m_hideAddedItems.wrappedValue(); }
    void setAutotrackerHideAddedItems(bool hide) { m_hideAddedItems.setWrappedValue(hide); }
    bool isGroupViewHidden() const { return m_groupViewHidden.wrappedValue(); }
    void setIsGroupViewHidden(bool hidden) { m_groupViewHidden.setWrappedValue(hidden); }
    bool groupByDescription() const { return m_groupByDescription.wrappedValue(); }
    void setGroupByDescription(bool group) { m_groupByDescription.setWrappedValue(group); }
    // The recording switch. Every assignment, also of the current value, runs all its effects: in the
    // application-store edition it only disables; otherwise it turns the input monitors on or off, posts
    // autotrackerToggled, enables or disables recording and then stores the value.
    bool timelineAutotrackerEnabled() const { return m_timelineAutotrackerEnabled; }
    void setTimelineAutotrackerEnabled(bool enabled);
    // False where the session shows the program no other application's window: nothing can be recorded there,
    // whatever the switch holds.
    bool canSeeOtherWindows() const;
    // The switch is on and recording can happen.
    bool isRecording() const { return m_timelineAutotrackerEnabled && canSeeOtherWindows(); }
    // Whether the input monitors should run; every assignment starts or stops them.
    bool isIdleModeEnabledForAutotracker() const { return m_isIdleModeEnabledForAutotracker; }
    void setIsIdleModeEnabledForAutotracker(bool enabled);
    // One colour per application name, shared by all its items; kept in memory only.
    const QHash<QString, QString> &autotrackerDataColors() const { return m_autotrackerDataColors; }

    // Recording state.
    const std::optional<QDateTime> &autotrackerRecordingStartedDate() const { return m_recordingStartedDate; }
    const std::optional<AutotrackerItem> &currentlyWorkingOnItem() const { return m_currentlyWorkingOnItem; }
    const QDateTime &timeWhenLastActiveForAutotracker() const { return m_timeWhenLastActive; }
    bool shouldWatchLastFromDB() const { return m_shouldWatchLastFromDB; }
    qint64 autotrackerTimeOffProjectCounter() const { return m_timeOffProjectCounter; }
    bool isObservingActivations() const { return bool(m_activationObserver); }
    bool isSampling() const { return m_timerForAutotracking.has_value(); }
    bool areInputMonitorsRunning() const { return bool(m_inputMonitor); }

    // Life cycle.
    void enableAutotracker();
    void disableAutotracker();
    // The screens woke: recording starts again when the switch is on. Nothing is written.
    void resumeAfterWake();
    // The system is about to sleep: recording and the input monitors stop; the switch keeps its value.
    void suspendForSleep();

    // Activations and sampling.
    void applicationDidActivate(const RunningApplication &application);
    // Observes the application at once (unless there is none) and restarts the sampling for it.
    void watch(const std::optional<RunningApplication> &application);
    void sample(const std::optional<RunningApplication> &application);

    // The input watch.
    void updateInputMonitors();
    void startInputMonitors();
    void stopInputMonitors();
    void inputActivityDetected();

    // Reads what the application shows and hands the observation to the recorder.
    void collectWindowDetails(const QString &name, const QString &bundleId, const std::optional<QImage> &icon,
                              bool fromUserInteraction);
    // The title and document of the front window of the application with this identifier; nothing when no
    // such application runs or its windows may not be read.
    std::optional<AppInfo> appInfo(const QString &bundleId);

    // The recorder: one observation of the application in front. `with` is the window, document or page title,
    // `applicationURL` the page's address (empty elsewhere); `fromUserInteraction` tells that the observation
    // follows an activation soon after input.
    void handleApplicationChanged(const QString &with, const QString &applicationLocalizedName,
                                  const QString &applicationURL, const std::optional<QImage> &icon,
                                  bool fromUserInteraction);
    // Stores the item (replacing the stored one of its id) and turns the time-off watch on.
    void save(const AutotrackerItem &item);

    // The stored items of the day that have ended, earliest first; those whose name, description or address
    // holds the search text (ignoring case and accents) when it is not empty; those already made into time
    // entries only with includeAdded.
    QList<AutotrackerItem> items(const QDateTime &day, const QString &searchText, bool includeAdded);
    // The application name, followed by the description when items are grouped by description.
    QString groupingKey(const QString &name, const QString &description) const;
    // At every showing of the main screen: re-applies the recording switch, then prepareStoredItems().
    void restoreRecordingState();
    // Gives the applications of the last 45 days their stored colours again and deletes the items that started
    // before then (counted from the start of today).
    void prepareStoredItems();

private:
    static QDateTime truncatedNow();
    // The moment, in the line the tracker logs at each of its steps.
    static void logMoment();
    // The effects of the switch that a wake repeats: the input monitors, autotrackerToggled and, when on,
    // enabling. False in the application-store edition, which only disables.
    bool armRecording(bool enabled);
    void startNewItem(double idleTime, const std::optional<QImage> &icon, const QString &name,
                      const QString &description, const QString &url, const QDateTime &startTime,
                      const std::optional<QString> &itemId = std::nullopt);
    std::optional<AutotrackerItem> lastStoredItemOfToday();
    static QString preferredDescription(const AutotrackerItem &item, const QString &title);
    // Rule T: the whole seconds from the end of today's last stored item to `now`.
    void measureTimeOff(const QDateTime &now);
    void recordShortItem(const QString &title, const QString &name, const QString &address,
                         const std::optional<QImage> &itemIcon, const QDateTime &now);
    void recordLongItem(const QString &title, const QString &name, const QString &address,
                        const std::optional<QImage> &itemIcon);
    // Closes the item in progress at the end of its day and continues it from the start of today.
    void splitAtMidnight();
    QString colorFor(const QString &name) const;

    QPointer<DataProvider> m_provider;
    UserDefaults &m_defaults;
    const GlobalSettings::AppType m_appType;
    // Opened when the tracker first needs it: while it is off, nothing reads the windows of others, not even at
    // every change of the active one.
    FrontWindowReader &frontWindow();
    FrontWindowReader *m_frontWindow = nullptr;
    ApplicationScripts *const m_scripts;
    InputActivityMonitor *const m_inputActivity;

    std::optional<QDateTime> m_recordingStartedDate;
    QMetaObject::Connection m_activationObserver;
    std::optional<TaskHandle> m_timerForAutotracking;
    std::optional<AutotrackerItem> m_currentlyWorkingOnItem;
    QDateTime m_timeWhenLastActive;
    bool m_shouldWatchLastFromDB = true;
    // On Linux one monitor of the session's input stands for the mouse and key monitors of other applications
    // and of this one.
    std::unique_ptr<QObject> m_inputMonitor;
    qint64 m_timeOffProjectCounter = 0;
    QHash<QString, QString> m_autotrackerDataColors;
    bool m_isIdleModeEnabledForAutotracker = false;
    bool m_unavailableReaderLogged = false;

    UserDefaultStorage<qint64> m_minTrackerDetectionTime;
    UserDefaultStorage<bool> m_trackURLEnabled;
    UserDefaultStorage<bool> m_hideAddedItems;
    bool m_timelineAutotrackerEnabled;
    UserDefaultStorage<bool> m_groupViewHidden;
    UserDefaultStorage<bool> m_groupByDescription;
};

// What the tracker's window and its preferences say where canSeeOtherWindows() is false.
QString autotrackerUnavailableText();

} // namespace hv
