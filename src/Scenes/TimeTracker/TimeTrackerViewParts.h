#pragma once

#include "Models/TimeEntry.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemDelegate;
class QObject;
class QWidget;

namespace hv {

class DataProvider;
class DeviceLifecycleProvider;
class TimeTrackerListModel;
class TimeTrackerStore;

// What the main screen asks of the timer bar's store: the bar's busy flag, which also keeps a second continue
// from starting, and a redraw of the bar from the running entry.
class TimerBarStore {
public:
    virtual ~TimerBarStore() = default;
    virtual bool isDisabled() const = 0;
    virtual void setDisabled(bool disabled) = 0;
    virtual void refreshState() = 0;
};

// The timer bar as the screen builds it: the bar opens its editor through the screen's store
// (setPopoverRunningEntryItem), toggles compact mode through it (setCompact) and reads its loading flag.
struct TimerBarRequest {
    std::shared_ptr<DataProvider> provider;
    TimerBarStore *store = nullptr;
    TimeTrackerStore *screen = nullptr;
    bool isBillableEnabled = false;
    bool forceTimer = false;
    bool isBreakModeEnabled = false;
    // Kept by the bar; when called it closes an editor open on a list row.
    std::function<void()> open;
    // The bar wants the list reloaded from the store.
    std::function<void()> reload;
};

// The entry editor of a popover: none opens the add form (pre-filled from initialData), an entry the edit form.
// The editor ends its work through exactly one of the three callbacks.
struct EntryEditorRequest {
    std::optional<TimeEntry> entry = {};
    std::shared_ptr<DataProvider> provider = {};
    std::optional<QString> title = {};
    std::optional<QString> subtitle = {};
    std::optional<TimeEntry> initialData = {};
    bool focusProjectInitially = false;
    std::function<void(const TimeEntry &saved)> onSave = {};
    std::function<void()> onDismiss = {};
    std::function<void()> onDelete = {};
};

// The sheet that splits an entry: after a split it calls onSuccess with the produced entries, then onDismiss;
// after a failure neither, and stays open.
struct SplitSheetRequest {
    std::shared_ptr<DataProvider> provider;
    TimeEntry entry;
    std::function<void(const QList<TimeEntry> &produced)> onSuccess;
    std::function<void()> onDismiss;
};

// The views of other parts of the program that the main screen places, given to the screen when it is made (the
// program's are mainScreenParts()).
// The timer bar's store and the rows' delegate are required; the screen does without any other part left empty,
// as a test that looks at one part alone leaves the rest.
struct TimeTrackerViewParts {
    std::function<std::unique_ptr<TimerBarStore>(DataProvider &provider)> makeTimerBarStore;
    std::function<QWidget *(const TimerBarRequest &request, QWidget *parent)> makeTimerBar;
    // The list header gets the screen's store for its two bindings, compact mode and the loading flag.
    std::function<QWidget *(std::shared_ptr<DataProvider> provider, TimeTrackerStore &screen, QWidget *parent)>
        makeListHeader;
    std::function<QWidget *(std::shared_ptr<DataProvider> provider, QWidget *parent)> makeBanner;
    std::function<QWidget *(EntryEditorRequest request, QWidget *parent)> makeEntryEditor;
    // A window-modal dialog; the screen opens it and closes it when the split entry is cleared.
    std::function<QWidget *(SplitSheetRequest request, QWidget *parent)> makeSplitSheet;
    // Paints the rows of the list model; the row actions are in the model's rowActions().
    std::function<QAbstractItemDelegate *(TimeTrackerListModel &model, QObject *parent)> makeRowDelegate;
    std::function<std::shared_ptr<DeviceLifecycleProvider>(std::shared_ptr<DataProvider> provider)>
        makeDeviceLifecycleProvider;
};

} // namespace hv
