#pragma once

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/AutotrackerItem.h"
#include "Models/Project.h"
#include "Models/TimeEntry.h"
#include "Scenes/Autotracker/AutotrackerGroupItem.h"
#include "Scenes/Autotracker/AutotrackerTableCells.h"
#include "Scenes/Autotracker/CalendarPopoverViewController.h"
#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/Autotracker/TableHeaderCells.h"
#include "Scenes/Autotracker/TimelineItemView.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/_Components/HourvaneSearchField.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Services/AutotrackerManager.h"

#include <QDateTime>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>

#include <optional>
#include <set>

class QScrollArea;

namespace hv {

class AutotrackerHoverPopoverViewController;
class ButtonWithHoverAutotrackerRecording;
class DataProvider;
struct DataAnalyticsEvent;
class HoverableBox;

// The automatic tracker's window content: one day of tracked items, its start, end and total, the items table
// and the grouped-apps table, selected by rows, checkboxes and the select-all headers, the two tables in step.
//
// Selection. Both tables share one record of the selected items, groupToSelectedItemsMap: group key to
// (itemId to position in allItems). Positions are looked up again by itemId at every load, so an entry never
// names an item the user did not select. Two flags keep the tables from echoing each other's changes: each is
// false only while its table is being changed by the other.
//
// The provider is held weakly: without it the day load, the cells and the summary keep what they show. The
// manager is the provider's and lives as long as it; the shell closes the window at sign-out. Main thread only.
class AutotrackerViewController : public QWidget,
                                  public HourvaneSearchField::Delegate,
                                  public AutotrackerTableActionCellProtocol,
                                  public CalendarPopoverProtocol,
                                  public TimelineItemViewProtocol {
    Q_OBJECT
public:
    enum class SelectionSortColumn { name, description, url, startTime, endTime, totalTime, idle };
    // The hours of the day timeline, "00" to "23".
    enum class Hours {
        h0,
        h1,
        h2,
        h3,
        h4,
        h5,
        h6,
        h7,
        h8,
        h9,
        h10,
        h11,
        h12,
        h13,
        h14,
        h15,
        h16,
        h17,
        h18,
        h19,
        h20,
        h21,
        h22,
        h23
    };
    // The hour of an exact two-digit text, or none.
    static std::optional<Hours> hoursFromRaw(const QString &text);
    // The furthest back a day can be shown, and the span the information label counts its days over.
    // The day timeline's room on either side, and the width that shows the whole day with it.
    static constexpr int timelineMargin = 20;
    static constexpr int wholeDayWidth = HoverableBox::dayWidth + 2 * timelineMargin;
    static constexpr qint64 browsingWindowSeconds = 3'888'000;
    static constexpr qint64 availabilityWindowSeconds = 3'974'400;
    // Group key to (itemId to position in allItems).
    using GroupMap = QMap<QString, QMap<QString, int>>;

    explicit AutotrackerViewController(QWidget *parent = nullptr);
    ~AutotrackerViewController() override;

    // Once per window, before it is first shown: binds the provider, builds the tables, shows today and
    // observes the tracker's refreshes, the settings and the theme (each once, however often it runs).
    void setup(DataProvider &provider);

    // The day.
    const QDateTime &currentlySelectedDay() const { return m_currentlySelectedDay; }
    // Shows the day of the moment: the selection is emptied and the day loaded.
    void showDay(const QDateTime &day);
    void reloadDay();
    void loadDay();
    // Stores a day's items in the items table's order; with a search text, the store's matches too.
    void setItems(const QList<AutotrackerItem> &items);

    // The lists.
    const QList<AutotrackerItem> &allItems() const { return m_allItems; }
    const QList<AutotrackerItem> &filteredItems() const { return m_filteredItems; }
    const QList<AutotrackerItem> &displayedItems() const {
        return m_searchText.isEmpty() ? m_allItems : m_filteredItems;
    }
    const QList<AutotrackerGroupItem> &groups() const { return m_groups; }
    const GroupMap &groupToItemsMap() const { return m_groupToItemsMap; }
    const GroupMap &groupToSelectedItemsMap() const { return m_groupToSelectedItemsMap; }
    const QString &searchText() const { return m_searchText; }
    // A different text filters the items again and re-applies the group selection to the items table.
    void setSearchText(const QString &text);
    // Read from the tracker on first use and kept; set, it starts or stops the tracker.
    bool isRecording();
    // False where the session shows no other window: the recording switch is off and cannot be turned on.
    bool canRecord() const;
    void setRecording(bool recording);

    // Sorting. The flag set puts the greatest values first; items without an end come last either way.
    static QList<AutotrackerItem> sortedItems(QList<AutotrackerItem> items, SelectionSortColumn column, bool ascending);
    static QList<AutotrackerGroupItem> sortedGroups(QList<AutotrackerGroupItem> groups,
                                                    AutotrackerGroupItem::Sort column, bool ascending);
    SelectionSortColumn itemsSortByColumn() const { return m_itemsSortByColumn; }
    bool itemsSortAscending() const { return m_itemsSortAscending; }
    AutotrackerGroupItem::Sort groupSortByColumn() const { return m_groupSortByColumn; }
    bool groupSortAscending() const { return m_groupSortAscending; }

    // The items table.
    int itemsTableNumberOfRows() const { return int(displayedItems().size()); }
    QVariant itemsTableCell(const QString &identifier, int row, int role) const;
    void itemsTableSelectionDidChange();
    void itemsTableSortDescriptorsDidChange(const QList<AutotrackerTableView::SortDescriptor> &oldDescriptors);
    void itemsHeaderCheckboxChanged(Qt::CheckState state);

    // The grouped-apps table.
    int groupTableNumberOfRows() const { return int(m_groups.size()); }
    QVariant groupTableCell(const QString &identifier, int row, int role) const;
    void groupTableSelectionDidChange();
    void groupTableSortDescriptorsDidChange(const QList<AutotrackerTableView::SortDescriptor> &oldDescriptors);
    void groupSelectionChanged(bool useStoredRows);
    void groupHeaderCheckboxChanged(Qt::CheckState state);

    // The bottom bar: the buttons and the count and total of the selection.
    void updateSelectionDetails();

    // The refreshes.
    void reloadData();
    void reloadDataDueToSettingsUpdate(const Notification &notification);
    void changeTheme();
    void applyTheme();

    // The grouped-apps pane: shown at 30 % of the width, or collapsed; records the user's choice as an event.
    void setGroupPaneVisible(bool show);
    bool isGroupPaneVisible() const;

    // The top bar: moving between days, the calendar, recording, the settings and the two help popovers.
    void backOneDayButtonClicked();
    void nextDayButtonClicked();
    void todayButtonClicked();
    void todayLabelClickAction();
    void recordingButtonClicked();
    void additionalInfoButtonClicked();
    void toggleSearchPopover();
    void autotrackerSettingsButtonClicked();
    void updateDaySwitcher();
    void updateInfoLabel(const QDateTime &date);
    void updateRecordingButton();
    void showRecordingStarted();
    void showRecordingStopped();
    void setupRecordingButton();
    int recordingButtonWidth() const;
    void didSelectCalendarDate(const QDateTime &date, CalendarPopoverViewController *sender) override;
    // The suggestions for a text: the text, then at most six names and descriptions of the day's items.
    QStringList suggestions(const QString &text) const;

    // The editor popover: at most one, anchored beside the given view; the completion hears the ids of the
    // saved entries. `progress` hears, after a bulk save that failed part-way, the ids of the entries created.
    using SavedIds = std::function<void(const QStringList &ids)>;
    void openEntryPopover(const QList<TimeEntry> &entries, QWidget *anchor, const std::optional<QString> &title,
                          const std::optional<QString> &subtitle, SavedIds completion, SavedIds progress = {});
    void openEntryPopover(const TimeEntry &entry, QWidget *anchor, const std::optional<QString> &title,
                          const std::optional<QString> &subtitle, std::function<void(const QString &id)> completion);
    void closeEntryPopover();
    PopoverFrame *entryPopover() const { return m_entryPopover; }
    TimeEntryView *entryEditor() const { return m_entryEditor; }
    const std::optional<QString> &currentlyOpenItem() const { return m_currentlyOpenItem; }

    // Making time entries from tracked items, and deleting them.
    void tableViewAddBulkItemClicked();
    void tableViewMergeItemClicked();
    void tableViewDeleteItemClicked();
    void sidebarButtonAction();
    void makeTimeEntryClicked(int row) override;
    // The items an action works on: the ticked ones, or the right-clicked row's (with the selected rows).
    QList<AutotrackerItem> selectedItems(const std::set<int> &selectedRowIndexes, int clickedRow) const;
    void markItemsAsAdded(const QStringList &itemIds);

    // The day timeline.
    void reloadTimeline();
    void removeTimelineItemViews();
    void updateHourLabels();
    const QList<QPointer<TimelineItemView>> &timelineData() const { return m_timelineData; }
    const std::set<Hours> &workedInHours() const { return m_workedInHours; }
    void timelineItemMouseEntered(const QString &itemId) override;
    void timelineItemMouseExited(const QString &itemId) override;
    void timelineItemClicked(const QString &itemId) override;

    // The views.
    AutotrackerTableView *itemsTableView() const { return m_itemsTableView; }
    AutotrackerTableView *groupTableView() const { return m_groupTableView; }
    CheckboxTableHeaderCell *itemsCheckboxHeaderCell() const { return m_itemsCheckboxHeaderCell; }
    CheckboxTableHeaderCell *groupCheckboxHeaderCell() const { return m_groupCheckboxHeaderCell; }
    CustomNSSplitView *splitView() const { return m_splitView; }
    HourvaneSearchField *searchField() const { return m_searchField; }
    QLabel *todayLabel() const { return m_todayLabel; }
    QLabel *timeStarted() const { return m_timeStarted; }
    QLabel *timeFinished() const { return m_timeFinished; }
    QLabel *totalTimeWorked() const { return m_totalTimeWorked; }
    QLabel *selectionCountLabel() const { return m_selectionCountLabel; }
    QLabel *selectionTotalLabel() const { return m_selectionTotalLabel; }
    QPushButton *addSelectedButton() const { return m_addSelectedButton; }
    QPushButton *mergeSelectedButton() const { return m_mergeSelectedButton; }
    QPushButton *deleteSelectedButton() const { return m_deleteSelectedButton; }
    QWidget *bottomDetailsView() const { return m_bottomDetailsView; }
    QPushButton *backOneDayButton() const { return m_backOneDayButton; }
    QPushButton *nextDayButton() const { return m_nextDayButton; }
    QPushButton *todayButton() const { return m_todayButton; }
    QToolButton *autotrackerSettingsButton() const { return m_autotrackerSettingsButton; }
    ButtonWithHoverAutotrackerRecording *recordingButton() const { return m_recordingButton; }
    QLabel *infoLabel() const { return m_infoLabel; }
    QToolButton *additionalInfoButton() const { return m_additionalInfoButton; }
    QToolButton *searchTooltipButton() const { return m_searchTooltipButton; }
    QToolButton *sidebarButton() const { return m_sidebarButton; }
    HoverableBox *timelineBox() const { return m_timelineBox; }
    const QList<QLabel *> &hourLabels() const { return m_hourLabels; }
    PopoverFrame *datePickerPopover() const { return m_datePickerPopover; }
    CalendarPopoverViewController *calendarPopoverViewController() const { return m_calendar; }
    InfoPopover *privacyInfoPopover() const { return m_privacyInfoPopover; }
    InfoPopover *searchInfoPopover() const { return m_searchInfoPopover; }
    AutotrackerHoverPopoverViewController *timelinePopover() const { return m_timelinePopover; }

    // The search field's delegate: the typed text filters the items table.
    void searchFieldTextDidChange(HourvaneSearchField *field) override;
    void searchFieldDidCancel(HourvaneSearchField *field) override;
    void searchFieldDidSelectSuggestion(HourvaneSearchField *field, const QString &suggestion) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViews();
    QWidget *buildTopBar();
    QWidget *buildTimeline();
    void fitTimelineHeight();
    void setupTopBar();
    void setupSettingsButton();
    void applyTopBarTheme();
    void trackEvent(const DataAnalyticsEvent &event);
    void addTimelineItemIfEligible(const AutotrackerItem &item);
    void addTimelineItem(const AutotrackerItem &item);
    void toggleTimelinePopover(TimelineItemView *box);
    void showTimelinePopover(TimelineItemView *box);
    bool timelinePopoverShows(const QString &itemId) const;
    std::optional<Project> defaultProject() const;
    TimeEntry entryFor(const AutotrackerItem &item, const QString &description,
                       const std::optional<Project> &project) const;
    QString itemLine(const AutotrackerItem &item, const QString &urlSeparator) const;
    QWidget *clickedRowCellView();
    QWidget *cellView(int row);
    // Marks the items in the store and the selection and reloads the day; the editor stays as it is.
    void markItems(const QStringList &itemIds);
    void deleteItems(const QList<AutotrackerItem> &items);
    // Under a search, select-all keeps only the shown items ticked.
    void keepOnlyDisplayedSelected();
    void setupItemsTableView();
    void setupItemsTableMenu();
    void setupGroupTable();
    QString groupKey(const QString &name, const QString &description) const;
    QString groupKey(const AutotrackerItem &item) const { return groupKey(item.name, item.itemDescription); }
    // The first position of the id in allItems, or -1.
    int positionInAllItems(const QString &itemId) const;
    // Adds the item under its position in allItems; an item not there is left out.
    void enterIntoSelection(const AutotrackerItem &item);
    Qt::CheckState groupCheckState(const AutotrackerGroupItem &group) const;
    bool isGroupPartiallySelected(const QString &key) const;
    std::pair<std::set<int>, GroupMap> itemRowsForGroupSelection(bool useStoredRows) const;
    std::set<int> rowsOf(const QMap<QString, int> &items, bool useStoredRows) const;
    void setAllItems(QList<AutotrackerItem> items);
    void setGroups(QList<AutotrackerGroupItem> groups);
    void moveGroupPaneDivider(bool show);
    void registerObservers();
    void removeObservers();

    QPointer<DataProvider> m_provider;
    // Guarded: a window left open past sign-out must not reach the ended session's tracker.
    QPointer<AutotrackerManager> m_manager;

    QLabel *m_todayLabel = nullptr;
    QLabel *m_timeStarted = nullptr;
    QLabel *m_timeFinished = nullptr;
    QLabel *m_totalTimeWorked = nullptr;
    QList<QLabel *> m_captions;
    QWidget *m_dayBox = nullptr;
    HourvaneSearchField *m_searchField = nullptr;
    CustomNSSplitView *m_splitView = nullptr;
    CheckboxTableHeaderCell *m_itemsCheckboxHeaderCell;
    CheckboxTableHeaderCell *m_groupCheckboxHeaderCell;
    AutotrackerTableModel *m_itemsModel = nullptr;
    AutotrackerTableModel *m_groupModel = nullptr;
    AutotrackerTableView *m_itemsTableView = nullptr;
    AutotrackerTableView *m_groupTableView = nullptr;
    QWidget *m_bottomDetailsView = nullptr;
    QLabel *m_selectionCountLabel = nullptr;
    QLabel *m_selectionTotalLabel = nullptr;
    QPushButton *m_addSelectedButton = nullptr;
    QPushButton *m_mergeSelectedButton = nullptr;
    QPushButton *m_deleteSelectedButton = nullptr;
    QPushButton *m_backOneDayButton = nullptr;
    QPushButton *m_nextDayButton = nullptr;
    QPushButton *m_todayButton = nullptr;
    QToolButton *m_autotrackerSettingsButton = nullptr;
    ButtonWithHoverAutotrackerRecording *m_recordingButton = nullptr;
    QLabel *m_infoLabel = nullptr;
    QToolButton *m_additionalInfoButton = nullptr;
    QToolButton *m_searchTooltipButton = nullptr;
    QToolButton *m_sidebarButton = nullptr;
    QWidget *m_daySwitcherBox = nullptr;
    HoverableBox *m_timelineBox = nullptr;
    QScrollArea *m_timelineScroll = nullptr;
    QList<QLabel *> m_hourLabels;
    PopoverFrame *m_datePickerPopover = nullptr;
    CalendarPopoverViewController *m_calendar = nullptr;
    bool m_calendarJustClosed = false;
    InfoPopover *m_privacyInfoPopover = nullptr;
    InfoPopover *m_searchInfoPopover = nullptr;
    AutotrackerHoverPopoverViewController *m_timelinePopover = nullptr;
    QPointer<PopoverFrame> m_entryPopover;
    QPointer<TimeEntryView> m_entryEditor;
    std::optional<QString> m_currentlyOpenItem;
    QList<QPointer<TimelineItemView>> m_timelineData;
    std::set<Hours> m_workedInHours;

    SelectionSortColumn m_itemsSortByColumn = SelectionSortColumn::startTime;
    bool m_itemsSortAscending = true;
    bool m_itemsTableShouldUpdateGroupTable = true;
    AutotrackerGroupItem::Sort m_groupSortByColumn = AutotrackerGroupItem::Sort::total;
    bool m_groupSortAscending = true;
    bool m_groupTableShouldUpdateSelectionTable = true;
    GroupMap m_groupToItemsMap;
    GroupMap m_groupToSelectedItemsMap;
    QList<AutotrackerItem> m_allItems;
    QList<AutotrackerItem> m_filteredItems;
    QList<AutotrackerGroupItem> m_groups;
    QDateTime m_currentlySelectedDay;
    QString m_searchText;
    std::optional<bool> m_isRecording;
    bool m_observing = false;
    bool m_groupPanePlaced = false;
};

template <> struct RawValues<AutotrackerViewController::SelectionSortColumn> {
    using C = AutotrackerViewController::SelectionSortColumn;
    static constexpr std::array cases{std::pair{C::name, "name"},       std::pair{C::description, "description"},
                                      std::pair{C::url, "url"},         std::pair{C::startTime, "startTime"},
                                      std::pair{C::endTime, "endTime"}, std::pair{C::totalTime, "totalTime"},
                                      std::pair{C::idle, "idle"}};
};

} // namespace hv
