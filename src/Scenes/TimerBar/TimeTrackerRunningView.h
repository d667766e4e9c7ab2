#pragma once

#include "Models/TimeEntryAutocomplete.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/TimerBar/TimeTrackerRunningStateButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningViewStore.h"
#include "Scenes/_Components/TimerBarTypes.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

namespace hv {

class DataProvider;
class TimeTrackerRunningButton;
class TimeTrackerRunningDescriptionDropdownView;
class TimeTrackerRunningDescriptionText;
class TimeTrackerRunningProjectButton;

// The timer bar on top of the main screen: the description field with suggestions (or the running entry's
// description), the project line, the elapsed time, the start and stop button and the mode, discard and Expand
// buttons, on a card. It asks the store to start, stop and discard the running entry, and answers the menus' and
// hot key's notifications. What it shows lives in the store, which the main screen owns;
// the bar itself keeps only the typed description.
//
// The main screen connects: `popover` (the bar sets an item to have the entry editor shown for it, and clears
// it to close the editor), `isCompact` (the bar's Expand button writes it; call compactDidChange() when the
// screen changes it), `open` and `reload` (the list's reload, called twice by every stop).
//
// One start, stop or discard at a time: the store's isDisabled is set before any of them awaits anything, and
// while it is set the bar's controls are disabled and the menu, hot-key and launch requests are ignored.
class TimeTrackerRunningView : public QWidget {
    Q_OBJECT

public:
    using Store = TimeTrackerRunningViewStore;
    using StoreContainer = TimeTrackerRunningViewStoreContainer;
    using PopoverEntryItem = hv::PopoverEntryItem;
    using Autocomplete = TimeEntry::Autocomplete;

    static constexpr int compactHeight = 48;
    static constexpr int regularHeight = 84;
    static constexpr int compactSpacing = 8;
    static constexpr int regularSpacing = 16;
    static constexpr int compactVerticalMargin = 10;
    static constexpr int regularVerticalMargin = 12;
    static constexpr int sideMargin = 12;
    static constexpr qreal cornerRadius = 8;
    static constexpr QMargins shadowMargins = timerBarShadowMargins;
    static constexpr qreal elapsedTimeFontSize = 18;
    static constexpr qreal elapsedTimeStep = 7;

    TimeTrackerRunningView(DataProvider &provider, Store &store, Binding<std::optional<PopoverEntryItem>> popover,
                           Binding<bool> isCompact, bool isBillableEnabled, bool forceTimer, bool isBreakModeEnabled,
                           std::function<void()> open, std::function<void()> reload, QWidget *parent = nullptr);
    ~TimeTrackerRunningView() override;

    Store &store() const { return m_store; }
    const QString &description() const { return m_description; }
    void setDescription(const QString &description);

    // The workspace's flags, given again by the main screen when they change.
    bool isBillableEnabled() const { return m_isBillableEnabled; }
    void setBillableEnabled(bool enabled) { m_isBillableEnabled = enabled; }
    bool forceTimer() const { return m_forceTimer; }
    void setForceTimer(bool forceTimer);
    bool isBreakModeEnabled() const { return m_isBreakModeEnabled; }
    void setBreakModeEnabled(bool enabled);
    // Lays the bar out again for the compact flag the binding now holds.
    void compactDidChange();

    // A new, unsaved manual entry in the editor popover; closes an open popover instead.
    void openNewManualEntry(const std::optional<Autocomplete> &autocomplete, bool focusProject);
    // Puts the entry into the editor popover; closes an open popover instead of replacing it.
    void openEntryPopover(const TimeEntry &entry, bool focusProject, bool isNew = false);

    // The reactions to the launch, the start/stop command and the discard command.
    void autoStartOnLaunch();
    void toggleTimer();
    void confirmDiscard();

    // What the controls' clicks do.
    void onSuggestionSelected(const std::optional<Autocomplete> &autocomplete);
    void onStartStopClick();
    void onProjectClick();
    void onEntryRowTap();
    void selectMode(TimeTrackerRunningMode mode);
    void toggleCompact();

    void onStart(TimeTrackerRunningMode mode, const std::optional<Autocomplete> &autocomplete);
    void onStop(TimeTrackerRunningMode mode);
    void onDiscard();

    // The controls, for the screen's focus handling and for tests.
    QWidget *card() const { return m_card; }
    QWidget *entryRow() const { return m_entryRow; }
    TimeTrackerRunningDescriptionDropdownView *descriptionField() const { return m_descriptionField; }
    TimeTrackerRunningDescriptionText *descriptionText() const { return m_descriptionText; }
    TimeTrackerRunningProjectButton *projectButton() const { return m_projectButton; }
    QLabel *elapsedTimeText() const { return m_elapsedTimeText; }
    TimeTrackerRunningButton *startStopButton() const { return m_startStopButton; }
    // The roles of the buttons beside the start and stop button, top to bottom.
    QList<TimeTrackerRunningStateButton::Role> stateButtonRoles() const;
    // The button of the role, shown or not.
    TimeTrackerRunningStateButton *stateButton(TimeTrackerRunningStateButton::Role role) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void observeNotifications();
    // Redraws the controls from the store's state, touching only what changed: while an entry runs, a tick
    // changes the time alone.
    void applyState();
    void applyCompact();
    void applyStateButtons();
    void applyElapsedTime(const QString &time);
    // The roles the mode column offers now: the discard while an entry runs, else the other available modes.
    QList<TimeTrackerRunningStateButton::Role> columnRoles() const;
    void applyTheme();
    // The shadow and the card's gradient at the bar's size, scale and colours.
    QPixmap drawnBackground() const;
    // True when a start, stop or discard (or the screen's continue) is under way; the request is then ignored.
    bool isBusy() const { return m_store.isDisabled(); }
    void showWhatTheBarWaitsFor(bool disabled);
    // Reacts to the outcomes of the store's operations.
    void observeOperations();

    DataProvider &m_provider;
    Store &m_store;
    Binding<std::optional<PopoverEntryItem>> m_popover;
    Binding<bool> m_isCompact;
    bool m_isBillableEnabled;
    bool m_forceTimer;
    bool m_isBreakModeEnabled;
    std::function<void()> m_open;
    std::function<void()> m_reload;
    QString m_description;
    bool m_wasRunning = false;
    bool m_restoreFieldFocus = false;
    // The keyboard was in the card when a start or stop turned it off.
    bool m_keyboardInCard = false;

    QWidget *m_card = nullptr;
    QHBoxLayout *m_cardLayout = nullptr;
    QWidget *m_entryRow = nullptr;
    QBoxLayout *m_entryFields = nullptr;
    TimeTrackerRunningDescriptionDropdownView *m_descriptionField = nullptr;
    TimeTrackerRunningDescriptionText *m_descriptionText = nullptr;
    TimeTrackerRunningProjectButton *m_projectButton = nullptr;
    QLabel *m_elapsedTimeText = nullptr;
    TimeTrackerRunningButton *m_startStopButton = nullptr;
    TimeTrackerRunningStateButton *m_expandButton = nullptr;
    QWidget *m_stateColumn = nullptr;
    // One of each role but compact, in the column's order; the bar shows those that columnRoles() names.
    QList<TimeTrackerRunningStateButton *> m_stateButtons;
    // Drawn again only when its size, the card or the colours change: a tick repaints only the time's part of it.
    QPixmap m_background;
    QRect m_backgroundCard;
    QColor m_backgroundTop;
};

} // namespace hv
