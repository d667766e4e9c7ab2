#include "Scenes/Autotracker/AutotrackerViewController.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Models/DurationFormat.h"
#include "Models/TimeFormat.h"
#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Services/AutotrackerManager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

using Column = AutotrackerTableModel::Column;

const QString checkboxColumn = QStringLiteral("checkboxColumnIdentifier");
const QString appInfoColumn = QStringLiteral("appInfoColumnIdentifier");
constexpr int urlColumnIndex = 3;
constexpr int descriptionGroupColumnIndex = 2;

// By code point after canonical composition, case-sensitive and without locale rules.
int comparePlainText(const QString &a, const QString &b) {
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    const auto [l, r] = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
    if (l == left.end()) {
        return r == right.end() ? 0 : -1;
    }
    if (r == right.end()) {
        return 1;
    }
    return *l < *r ? -1 : 1;
}

// A whole share: the fraction times 100, at most 100, cut toward zero.
QString percentText(double share) {
    return QString::number(qint64(std::trunc(std::min(share * 100.0, 100.0)))) + u'%';
}

double wholeSeconds(const AutotrackerItem &item) {
    return double(item.durationInSeconds().value_or(0));
}

QIcon iconOf(const std::optional<QImage> &icon) {
    return QIcon(QPixmap::fromImage(cgImage(icon.value_or(QImage()))));
}

QLabel *makeLabel(const QString &text, qreal size, QFont::Weight weight, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(controlTheme::systemFont(size, weight));
    return label;
}

int innerCount(const AutotrackerViewController::GroupMap &map) {
    int count = 0;
    for (const auto &inner : map) {
        count += int(inner.size());
    }
    return count;
}

} // namespace

AutotrackerViewController::AutotrackerViewController(QWidget *parent)
    : QWidget(parent), m_itemsCheckboxHeaderCell(new CheckboxTableHeaderCell(this)),
      m_groupCheckboxHeaderCell(new CheckboxTableHeaderCell(this)), m_currentlySelectedDay(Clock::now()) {
    buildViews();
    // The controls' palette (buttons, checkboxes, scroll bars) follows the application's theme.
    controlTheme::follow(this);
}

AutotrackerViewController::~AutotrackerViewController() {
    removeObservers();
    // The tables are ended after this body, by the widget's own destructor: they must not reach back into the
    // controller while they go.
    for (AutotrackerTableModel *model : {m_itemsModel, m_groupModel}) {
        model->numberOfRows = nullptr;
        model->cell = nullptr;
        model->onCheckboxStateChange = nullptr;
    }
    for (AutotrackerTableView *table : {m_itemsTableView, m_groupTableView}) {
        disconnect(table, nullptr, this, nullptr);
    }
}

void AutotrackerViewController::buildViews() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    root->addWidget(buildTopBar());
    root->addWidget(buildTimeline());

    // The search, its help, and the grouped-apps pane's switch.
    auto *searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(20, 10, 20, 10);
    searchRow->setSpacing(6);
    m_searchField = new HourvaneSearchField(this);
    m_searchField->setPlaceholderText(localized("Search..."));
    m_searchField->setFixedWidth(280);
    searchRow->addWidget(m_searchField);
    m_searchTooltipButton = new QToolButton(this);
    searchRow->addWidget(m_searchTooltipButton);
    searchRow->addStretch(1);
    m_sidebarButton = new QToolButton(this);
    searchRow->addWidget(m_sidebarButton);
    for (QToolButton *button : {m_searchTooltipButton, m_sidebarButton}) {
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(16, 16));
    }
    root->addLayout(searchRow);

    // The tables.
    m_itemsModel = new AutotrackerTableModel(
        {Column{checkboxColumn, {}, {}}, Column{appInfoColumn, localized("App name"), QStringLiteral("name")},
         Column{QStringLiteral("descriptionColumnIdentifier"), localized("Description"), QStringLiteral("description")},
         Column{QStringLiteral("urlColumnIdentifier"), localized("URL"), QStringLiteral("url")},
         Column{QStringLiteral("startDateColumnIdentifier"), localized("Start time"), QStringLiteral("startTime")},
         Column{QStringLiteral("endDateColumnIdentifier"), localized("End time"), QStringLiteral("endTime")},
         Column{QStringLiteral("durationColumnIdentifier"), localized("Duration"), QStringLiteral("totalTime")},
         Column{QStringLiteral("idleTimeColumnIdentifier"), localized("Idle"), QStringLiteral("idle")},
         Column{QStringLiteral("actionColumnIdentifier"), localized("Add as time entry"), {}}},
        this);
    m_groupModel = new AutotrackerTableModel(
        {Column{checkboxColumn, {}, {}}, Column{appInfoColumn, localized("App name"), QStringLiteral("name")},
         Column{QStringLiteral("appDescriptionColumnIdentifier"), localized("Description"),
                QStringLiteral("description")},
         Column{QStringLiteral("useColumnIdentifier"), localized("Use"), QStringLiteral("use")},
         Column{QStringLiteral("totalColumnIdentifier"), localized("Total"), QStringLiteral("total")}},
        this);
    m_splitView = new CustomNSSplitView(this);
    m_itemsTableView = new AutotrackerTableView(m_itemsModel, m_itemsCheckboxHeaderCell, m_splitView);
    m_groupTableView = new AutotrackerTableView(m_groupModel, m_groupCheckboxHeaderCell, m_splitView);
    // The tables' callbacks, connected once however often the window is set up.
    connect(m_itemsTableView, &AutotrackerTableView::selectionDidChange, this, [this] {
        itemsTableSelectionDidChange();
        updateSelectionDetails();
    });
    connect(m_itemsTableView, &AutotrackerTableView::sortDescriptorsDidChange, this,
            &AutotrackerViewController::itemsTableSortDescriptorsDidChange);
    connect(m_groupTableView, &AutotrackerTableView::selectionDidChange, this, [this] {
        groupTableSelectionDidChange();
        updateSelectionDetails();
    });
    connect(m_groupTableView, &AutotrackerTableView::sortDescriptorsDidChange, this,
            &AutotrackerViewController::groupTableSortDescriptorsDidChange);
    m_splitView->addWidget(m_itemsTableView);
    m_splitView->addWidget(m_groupTableView);
    m_splitView->setStretchFactor(0, 7);
    m_splitView->setStretchFactor(1, 3);
    m_splitView->setCollapsible(0, false);
    root->addWidget(m_splitView, 1);

    // The bottom bar: the selection and what can be done with it.
    m_bottomDetailsView = new QWidget(this);
    m_bottomDetailsView->setAutoFillBackground(true);
    auto *bottom = new QHBoxLayout(m_bottomDetailsView);
    bottom->setContentsMargins(20, 10, 20, 10);
    bottom->setSpacing(16);
    m_selectionCountLabel = makeLabel(QString(), 12, QFont::DemiBold, m_bottomDetailsView);
    m_selectionTotalLabel = makeLabel(QString(), 12, QFont::Normal, m_bottomDetailsView);
    bottom->addWidget(m_selectionCountLabel);
    bottom->addWidget(m_selectionTotalLabel);
    bottom->addStretch(1);
    m_deleteSelectedButton = new QPushButton(m_bottomDetailsView);
    m_mergeSelectedButton = new QPushButton(m_bottomDetailsView);
    m_addSelectedButton = new QPushButton(m_bottomDetailsView);
    for (QPushButton *button : {m_deleteSelectedButton, m_mergeSelectedButton, m_addSelectedButton}) {
        button->setEnabled(false);
        bottom->addWidget(button);
    }
    m_addSelectedButton->setDefault(true);
    root->addWidget(m_bottomDetailsView);
}

void AutotrackerViewController::setup(DataProvider &provider) {
    m_provider = &provider;
    m_manager = provider.autotrackerManager();
    Q_ASSERT_X(m_manager, "AutotrackerViewController", "the window needs the session's tracker");
    m_searchField->setFieldDelegate(this);
    setupTopBar();
    setupItemsTableView();
    setupGroupTable();
    showDay(Clock::now());
    registerObservers();
    m_addSelectedButton->setText(localized("Add Selected"));
    m_mergeSelectedButton->setText(localized("Merge Selected"));
    m_deleteSelectedButton->setText(localized("Delete Selected"));
    connect(m_addSelectedButton, &QPushButton::clicked, this, &AutotrackerViewController::tableViewAddBulkItemClicked);
    connect(m_mergeSelectedButton, &QPushButton::clicked, this, &AutotrackerViewController::tableViewMergeItemClicked);
    connect(m_deleteSelectedButton, &QPushButton::clicked, this,
            &AutotrackerViewController::tableViewDeleteItemClicked);
    moveGroupPaneDivider(!m_manager->isGroupViewHidden());
    updateInfoLabel(Clock::now());
    QPointer<AutotrackerViewController> self(this);
    m_timelineBox->onHoverEnter = [self] {
        if (self) {
            self->trackEvent(DataAnalyticsEvent::timelineHover());
        }
    };
    applyTheme();
}

void AutotrackerViewController::registerObservers() {
    auto &center = NotificationCenter::defaultCenter();
    center.replaceObserver(this, NotificationName::updateAutotrackerTable,
                           [this](const Notification &) { reloadData(); });
    center.replaceObserver(this, NotificationName::themeChanged, [this](const Notification &) { changeTheme(); });
    center.replaceObserver(this, NotificationName::autotrackerSettingsUpdated,
                           [this](const Notification &notification) { reloadDataDueToSettingsUpdate(notification); });
    m_observing = true;
}

void AutotrackerViewController::removeObservers() {
    if (!m_observing) {
        return;
    }
    auto &center = NotificationCenter::defaultCenter();
    for (const QString &name : {NotificationName::updateAutotrackerTable, NotificationName::themeChanged,
                                NotificationName::autotrackerSettingsUpdated}) {
        center.removeObserver(this, name);
    }
    m_observing = false;
}

void AutotrackerViewController::setupItemsTableView() {
    AutotrackerTableView *table = m_itemsTableView;
    m_itemsModel->numberOfRows = [this] { return itemsTableNumberOfRows(); };
    m_itemsModel->cell = [this](const QString &identifier, int row, int role) {
        return itemsTableCell(identifier, row, role);
    };
    QPointer<AutotrackerTableView> weakTable(table);
    m_itemsModel->onCheckboxStateChange = [weakTable](int row, Qt::CheckState state) {
        if (weakTable) {
            weakTable->setRowSelected(row, state == Qt::Checked);
        }
    };
    table->setColumnHidden(urlColumnIndex, !m_manager->autotrackerTrackURLEnabled());
    QPointer<AutotrackerViewController> self(this);
    if (table->actionCell()) {
        table->actionCell()->setDelegate(this);
    }
    connect(table, &AutotrackerTableView::willSelectAll, this, &AutotrackerViewController::keepOnlyDisplayedSelected,
            Qt::UniqueConnection);
    setupItemsTableMenu();
    m_itemsCheckboxHeaderCell->onCheckboxStateChange = [self](Qt::CheckState state) {
        if (self) {
            self->itemsHeaderCheckboxChanged(state);
        }
    };
    table->showSortIndicator({rawValue(m_itemsSortByColumn), m_itemsSortAscending});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(8, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    for (const auto &[column, width] : {std::pair{1, 120}, {4, 80}, {5, 80}, {6, 76}, {7, 52}}) {
        header->resizeSection(column, width);
    }
}

void AutotrackerViewController::setupItemsTableMenu() {
    if (!m_itemsTableView->contextMenuActions().isEmpty()) {
        return;
    }
    const auto entry = [this](const QString &title, void (AutotrackerViewController::*action)()) {
        auto *item = new QAction(localized(title), this);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    m_itemsTableView->setContextMenuActions(
        {entry(QStringLiteral("Add Selected"), &AutotrackerViewController::tableViewAddBulkItemClicked),
         entry(QStringLiteral("Merge Selected"), &AutotrackerViewController::tableViewMergeItemClicked),
         entry(QStringLiteral("Delete Selected"), &AutotrackerViewController::tableViewDeleteItemClicked)});
}

void AutotrackerViewController::setupGroupTable() {
    AutotrackerTableView *table = m_groupTableView;
    m_groupModel->numberOfRows = [this] { return groupTableNumberOfRows(); };
    m_groupModel->cell = [this](const QString &identifier, int row, int role) {
        return groupTableCell(identifier, row, role);
    };
    QPointer<AutotrackerTableView> weakTable(table);
    m_groupModel->onCheckboxStateChange = [weakTable](int row, Qt::CheckState state) {
        if (weakTable) {
            weakTable->setRowSelected(row, state == Qt::Checked);
        }
    };
    table->setColumnHidden(descriptionGroupColumnIndex, !m_manager->groupByDescription());
    QPointer<AutotrackerViewController> self(this);
    m_groupCheckboxHeaderCell->onCheckboxStateChange = [self](Qt::CheckState state) {
        if (self) {
            self->groupHeaderCheckboxChanged(state);
        }
    };
    table->showSortIndicator({rawValue(m_groupSortByColumn), m_groupSortAscending});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    for (const auto &[column, width] : {std::pair{3, 50}, {4, 72}}) {
        header->resizeSection(column, width);
    }
}

QString AutotrackerViewController::groupKey(const QString &name, const QString &description) const {
    return m_manager ? m_manager->groupingKey(name, description) : name;
}

bool AutotrackerViewController::isRecording() {
    if (!m_isRecording) {
        m_isRecording = m_manager && m_manager->timelineAutotrackerEnabled();
    }
    return *m_isRecording && canRecord();
}

bool AutotrackerViewController::canRecord() const {
    return m_manager && m_manager->canSeeOtherWindows();
}

// The day and its items.

void AutotrackerViewController::showDay(const QDateTime &day) {
    m_currentlySelectedDay = day;
    updateDaySwitcher();
}

void AutotrackerViewController::reloadDay() {
    loadDay();
}

void AutotrackerViewController::setAllItems(QList<AutotrackerItem> items) {
    m_allItems = std::move(items);
    reloadTimeline();
}

void AutotrackerViewController::setGroups(QList<AutotrackerGroupItem> groups) {
    m_groups = std::move(groups);
    m_groupModel->reloadData();
}

void AutotrackerViewController::setItems(const QList<AutotrackerItem> &items) {
    setAllItems(sortedItems(items, m_itemsSortByColumn, m_itemsSortAscending));
    if (!m_searchText.isEmpty() && m_manager) {
        m_filteredItems =
            sortedItems(m_manager->items(m_currentlySelectedDay, m_searchText, !m_manager->autotrackerHideAddedItems()),
                        m_itemsSortByColumn, m_itemsSortAscending);
    } else {
        m_filteredItems.clear();
    }
    m_itemsModel->reloadData();
}

void AutotrackerViewController::setSearchText(const QString &text) {
    if (text == m_searchText) {
        return;
    }
    m_searchText = text;
    setItems(m_allItems);
    groupSelectionChanged(true);
}

void AutotrackerViewController::loadDay() {
    if (!m_provider || !m_manager) {
        return;
    }
    m_itemsTableView->setColumnHidden(urlColumnIndex, !m_manager->autotrackerTrackURLEnabled());
    m_groupTableView->setColumnHidden(descriptionGroupColumnIndex, !m_manager->groupByDescription());
    m_itemsCheckboxHeaderCell->setCheckboxState(Qt::Unchecked, true);
    m_groupCheckboxHeaderCell->setCheckboxState(Qt::Unchecked, true);

    const QList<AutotrackerItem> items =
        m_manager->items(m_currentlySelectedDay, QString(), !m_manager->autotrackerHideAddedItems());
    setItems(items);

    // The selection follows its items by id: a position never names another item, and an item gone from the
    // day leaves the selection.
    for (auto group = m_groupToSelectedItemsMap.begin(); group != m_groupToSelectedItemsMap.end(); ++group) {
        for (auto entry = group->begin(); entry != group->end();) {
            const int position = positionInAllItems(entry.key());
            if (position < 0) {
                entry = group->erase(entry);
            } else {
                entry.value() = position;
                ++entry;
            }
        }
    }

    double total = 0;
    for (const AutotrackerItem &item : items) {
        total += wholeSeconds(item);
    }
    const auto share = [total](double seconds) { return total == 0 ? 0.0 : seconds / total; };
    m_groupToItemsMap.clear();
    QList<AutotrackerGroupItem> rows;
    QHash<QString, qsizetype> rowOfKey;
    for (int position = 0; position < m_allItems.size(); ++position) {
        const AutotrackerItem &item = m_allItems[position];
        const double seconds = wholeSeconds(item);
        const QString key = groupKey(item);
        const auto found = rowOfKey.constFind(key);
        if (found == rowOfKey.constEnd()) {
            rowOfKey.insert(key, rows.size());
            rows.append({item.iconId, item.icon, item.name, item.itemDescription, share(seconds), seconds});
        } else {
            AutotrackerGroupItem &row = rows[*found];
            row.duration += seconds;
            row.percentage = share(row.duration);
        }
        m_groupToItemsMap[key].insert(item.itemId, position);
    }
    setGroups(sortedGroups(rows, m_groupSortByColumn, m_groupSortAscending));

    m_totalTimeWorked->setText(total == 0 ? QStringLiteral("-")
                                          : format(m_provider->durationFormat(), total, m_provider->numberFormat()));
    if (items.isEmpty()) {
        m_timeStarted->setText(QStringLiteral("-"));
        m_timeFinished->setText(QStringLiteral("-"));
    } else {
        // Always on the 24-hour clock, whatever the user's time format.
        const QString pattern = QStringLiteral("HH:mm");
        m_timeStarted->setText(string(items.first().timeStarted, pattern, TimeZone::current()));
        if (isToday(items.first().timeStarted) && isRecording()) {
            m_timeFinished->setText(localized("In progress"));
        } else if (items.last().timeEnded) {
            m_timeFinished->setText(string(*items.last().timeEnded, pattern, TimeZone::current()));
        } else {
            m_timeFinished->setText(localized("Something went wrong"));
        }
    }

    updateSelectionDetails();

    std::set<int> selectedGroups;
    for (auto group = m_groupToSelectedItemsMap.cbegin(); group != m_groupToSelectedItemsMap.cend(); ++group) {
        const auto all = m_groupToItemsMap.constFind(group.key());
        if (all == m_groupToItemsMap.cend() || all->size() != group->size()) {
            continue;
        }
        for (int row = 0; row < m_groups.size(); ++row) {
            if (groupKey(m_groups[row].name, m_groups[row].itemDescription) == group.key()) {
                selectedGroups.insert(row);
                break;
            }
        }
    }
    if (!selectedGroups.empty()) {
        m_groupTableView->selectRowIndexes(selectedGroups);
    } else {
        groupSelectionChanged(false);
    }
}

int AutotrackerViewController::positionInAllItems(const QString &itemId) const {
    for (int i = 0; i < m_allItems.size(); ++i) {
        if (m_allItems[i].itemId == itemId) {
            return i;
        }
    }
    return -1;
}

void AutotrackerViewController::enterIntoSelection(const AutotrackerItem &item) {
    const int position = positionInAllItems(item.itemId);
    if (position >= 0) {
        m_groupToSelectedItemsMap[groupKey(item)].insert(item.itemId, position);
    }
}

// Sorting.

QList<AutotrackerItem> AutotrackerViewController::sortedItems(QList<AutotrackerItem> items, SelectionSortColumn column,
                                                              bool ascending) {
    // "Less" puts an item earlier in the list. With the flag set the greatest values come first.
    const auto byValue = [ascending](auto value) {
        return [ascending, value](const AutotrackerItem &a, const AutotrackerItem &b) {
            return ascending ? value(b, a) : value(a, b);
        };
    };
    const auto byText = [&](QString AutotrackerItem::*field) {
        return byValue([field](const AutotrackerItem &a, const AutotrackerItem &b) {
            return comparePlainText(a.*field, b.*field) < 0;
        });
    };
    // Open items have no end and no length: they come after all others in either direction.
    const auto byEnded = [ascending](auto value) {
        return [ascending, value](const AutotrackerItem &a, const AutotrackerItem &b) {
            if (!a.timeEnded || !b.timeEnded) {
                return a.timeEnded.has_value() && !b.timeEnded.has_value();
            }
            return ascending ? value(b) < value(a) : value(a) < value(b);
        };
    };
    switch (column) {
    case SelectionSortColumn::name:
        std::stable_sort(items.begin(), items.end(), byText(&AutotrackerItem::name));
        break;
    case SelectionSortColumn::description:
        std::stable_sort(items.begin(), items.end(), byText(&AutotrackerItem::itemDescription));
        break;
    case SelectionSortColumn::url:
        std::stable_sort(items.begin(), items.end(), byText(&AutotrackerItem::itemURL));
        break;
    case SelectionSortColumn::startTime:
        std::stable_sort(items.begin(), items.end(), byValue([](const AutotrackerItem &a, const AutotrackerItem &b) {
                             return a.timeStarted < b.timeStarted;
                         }));
        break;
    case SelectionSortColumn::endTime:
        std::stable_sort(items.begin(), items.end(),
                         byEnded([](const AutotrackerItem &item) { return item.timeEnded->toMSecsSinceEpoch(); }));
        break;
    case SelectionSortColumn::totalTime:
        std::stable_sort(items.begin(), items.end(),
                         byEnded([](const AutotrackerItem &item) { return *item.duration(); }));
        break;
    case SelectionSortColumn::idle:
        std::stable_sort(items.begin(), items.end(), byValue([](const AutotrackerItem &a, const AutotrackerItem &b) {
                             return a.idleRatio() < b.idleRatio();
                         }));
        break;
    }
    return items;
}

QList<AutotrackerGroupItem> AutotrackerViewController::sortedGroups(QList<AutotrackerGroupItem> groups,
                                                                    AutotrackerGroupItem::Sort column, bool ascending) {
    const auto less = [column](const AutotrackerGroupItem &a, const AutotrackerGroupItem &b) {
        switch (column) {
        case AutotrackerGroupItem::Sort::name:
            return comparePlainText(a.name, b.name) < 0;
        case AutotrackerGroupItem::Sort::description:
            return comparePlainText(a.itemDescription, b.itemDescription) < 0;
        case AutotrackerGroupItem::Sort::use:
            return a.percentage < b.percentage;
        case AutotrackerGroupItem::Sort::total:
            return a.duration < b.duration;
        }
        return false;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](const AutotrackerGroupItem &a, const AutotrackerGroupItem &b) {
        return ascending ? less(b, a) : less(a, b);
    });
    return groups;
}

void AutotrackerViewController::itemsTableSortDescriptorsDidChange(
    const QList<AutotrackerTableView::SortDescriptor> &) {
    const auto &descriptors = m_itemsTableView->sortDescriptors();
    if (descriptors.isEmpty() || descriptors.first().key.isEmpty()) {
        return;
    }
    m_itemsSortAscending = descriptors.first().ascending;
    m_itemsSortByColumn =
        enumFromRaw<SelectionSortColumn>(descriptors.first().key).value_or(SelectionSortColumn::startTime);
    reloadDay();
}

void AutotrackerViewController::groupTableSortDescriptorsDidChange(
    const QList<AutotrackerTableView::SortDescriptor> &) {
    const auto &descriptors = m_groupTableView->sortDescriptors();
    if (descriptors.isEmpty() || descriptors.first().key.isEmpty()) {
        return;
    }
    m_groupSortAscending = descriptors.first().ascending;
    m_groupSortByColumn =
        enumFromRaw<AutotrackerGroupItem::Sort>(descriptors.first().key).value_or(AutotrackerGroupItem::Sort::total);
    reloadDay();
}

// The cells.

QVariant AutotrackerViewController::itemsTableCell(const QString &identifier, int row, int role) const {
    const QList<AutotrackerItem> &items = displayedItems();
    if (row < 0 || row >= items.size() || m_itemsTableView->isRowHidden(row) || !m_provider) {
        return {};
    }
    const AutotrackerItem &item = items[row];
    if (identifier == checkboxColumn) {
        if (role != Qt::CheckStateRole) {
            return {};
        }
        return m_itemsTableView->selectionModel()->isRowSelected(row) ? Qt::Checked : Qt::Unchecked;
    }
    if (identifier == QStringLiteral("actionColumnIdentifier")) {
        return role == AutotrackerTableModel::timeEntryAddedRole ? QVariant(item.timeEntryAdded) : QVariant();
    }
    if (identifier == appInfoColumn && role == Qt::DecorationRole) {
        return iconOf(item.icon);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const QString timePattern = dateFormat(m_provider->timeFormat());
    const auto time = [&](const QDateTime &date) { return string(date, timePattern, TimeZone::current()); };
    if (identifier == appInfoColumn) {
        return item.name;
    }
    if (identifier == QStringLiteral("descriptionColumnIdentifier")) {
        return item.itemDescription;
    }
    if (identifier == QStringLiteral("urlColumnIdentifier")) {
        return item.itemURL;
    }
    if (role == Qt::ToolTipRole) {
        return {};
    }
    if (identifier == QStringLiteral("startDateColumnIdentifier")) {
        return time(item.timeStarted);
    }
    if (identifier == QStringLiteral("endDateColumnIdentifier")) {
        return item.timeEnded ? time(*item.timeEnded) : QString();
    }
    if (identifier == QStringLiteral("durationColumnIdentifier")) {
        const auto seconds = item.duration();
        return seconds ? format(m_provider->durationFormat(), *seconds, m_provider->numberFormat()) : QString();
    }
    if (identifier == QStringLiteral("idleTimeColumnIdentifier")) {
        return percentText(item.idleRatio());
    }
    return {};
}

QVariant AutotrackerViewController::groupTableCell(const QString &identifier, int row, int role) const {
    if (row < 0 || row >= m_groups.size() || m_groupTableView->isRowHidden(row) || !m_provider) {
        return {};
    }
    const AutotrackerGroupItem &group = m_groups[row];
    if (identifier == checkboxColumn) {
        return role == Qt::CheckStateRole ? QVariant(groupCheckState(group)) : QVariant();
    }
    if (identifier == appInfoColumn && role == Qt::DecorationRole) {
        return iconOf(group.icon);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    if (identifier == appInfoColumn) {
        return group.name;
    }
    if (identifier == QStringLiteral("appDescriptionColumnIdentifier")) {
        return group.itemDescription;
    }
    if (role == Qt::ToolTipRole) {
        return {};
    }
    if (identifier == QStringLiteral("useColumnIdentifier")) {
        return percentText(group.percentage);
    }
    if (identifier == QStringLiteral("totalColumnIdentifier")) {
        return format(m_provider->durationFormat(), group.duration, m_provider->numberFormat());
    }
    return {};
}

Qt::CheckState AutotrackerViewController::groupCheckState(const AutotrackerGroupItem &group) const {
    const QString key = groupKey(group.name, group.itemDescription);
    const auto selected = m_groupToSelectedItemsMap.constFind(key);
    const auto all = m_groupToItemsMap.constFind(key);
    const std::optional<qsizetype> s =
        selected == m_groupToSelectedItemsMap.cend() ? std::nullopt : std::optional(selected->size());
    const std::optional<qsizetype> t = all == m_groupToItemsMap.cend() ? std::nullopt : std::optional(all->size());
    if (s == t) {
        return Qt::Checked;
    }
    return s && *s > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
}

bool AutotrackerViewController::isGroupPartiallySelected(const QString &key) const {
    const auto selected = m_groupToSelectedItemsMap.constFind(key);
    if (selected == m_groupToSelectedItemsMap.cend() || selected->isEmpty()) {
        return false;
    }
    const auto all = m_groupToItemsMap.constFind(key);
    return all == m_groupToItemsMap.cend() || all->size() != selected->size();
}

// The selection.

void AutotrackerViewController::itemsTableSelectionDidChange() {
    m_itemsModel->refreshCheckboxes();
    const std::set<int> selected = m_itemsTableView->selectedRowIndexes();
    const int shown = itemsTableNumberOfRows();
    const Qt::CheckState header = selected.empty()                ? Qt::Unchecked
                                  : int(selected.size()) == shown ? Qt::Checked
                                                                  : Qt::PartiallyChecked;
    m_itemsCheckboxHeaderCell->setCheckboxState(header, shown > 0);
    if (!m_itemsTableShouldUpdateGroupTable) {
        return;
    }

    const QList<AutotrackerItem> &items = displayedItems();
    if (m_searchText.isEmpty()) {
        m_groupToSelectedItemsMap.clear();
        for (int row : selected) {
            if (row < items.size()) {
                enterIntoSelection(items[row]);
            }
        }
    } else {
        for (int row = 0; row < items.size(); ++row) {
            const AutotrackerItem &item = items[row];
            if (positionInAllItems(item.itemId) < 0) {
                continue;
            }
            if (selected.contains(row)) {
                enterIntoSelection(item);
            } else {
                const auto group = m_groupToSelectedItemsMap.find(groupKey(item));
                if (group != m_groupToSelectedItemsMap.end()) {
                    group->remove(item.itemId);
                }
            }
        }
    }

    m_groupTableShouldUpdateSelectionTable = false;
    if (m_provider) {
        m_provider->track(DataAnalyticsEvent::groupViewSelect());
    }
    std::set<int> groupRows;
    for (int row = 0; row < m_groups.size(); ++row) {
        const QString key = groupKey(m_groups[row].name, m_groups[row].itemDescription);
        const auto all = m_groupToItemsMap.constFind(key);
        const auto chosen = m_groupToSelectedItemsMap.constFind(key);
        const bool allMissing = all == m_groupToItemsMap.cend();
        const bool chosenMissing = chosen == m_groupToSelectedItemsMap.cend();
        if ((allMissing && chosenMissing) || (!allMissing && !chosenMissing && all->size() == chosen->size())) {
            groupRows.insert(row);
        }
    }
    if (m_groupTableView->selectedRowIndexes().size() == groupRows.size()) {
        groupSelectionChanged(true);
    } else {
        m_groupTableView->selectRowIndexes(groupRows);
    }
    m_groupTableShouldUpdateSelectionTable = true;
}

void AutotrackerViewController::itemsHeaderCheckboxChanged(Qt::CheckState state) {
    const QList<AutotrackerItem> &items = displayedItems();
    if (state == Qt::Checked) {
        if (m_searchText.isEmpty()) {
            m_groupToSelectedItemsMap = m_groupToItemsMap;
        } else {
            // All means all that the search shows: what it hides leaves the selection.
            keepOnlyDisplayedSelected();
            for (const AutotrackerItem &item : items) {
                enterIntoSelection(item);
            }
        }
        m_itemsTableView->selectAllRows();
        return;
    }
    if (m_searchText.isEmpty()) {
        m_groupToSelectedItemsMap.clear();
    } else {
        for (const AutotrackerItem &item : items) {
            const auto group = m_groupToSelectedItemsMap.find(groupKey(item));
            if (group != m_groupToSelectedItemsMap.end()) {
                group->remove(item.itemId);
                if (group->isEmpty()) {
                    m_groupToSelectedItemsMap.erase(group);
                }
            }
        }
    }
    m_itemsTableView->deselectAllRows();
}

void AutotrackerViewController::groupTableSelectionDidChange() {
    groupSelectionChanged(true);
}

std::set<int> AutotrackerViewController::rowsOf(const QMap<QString, int> &items, bool useStoredRows) const {
    std::set<int> rows;
    if (useStoredRows) {
        for (int position : items) {
            rows.insert(position);
        }
        return rows;
    }
    const QList<AutotrackerItem> &shown = displayedItems();
    for (auto entry = items.cbegin(); entry != items.cend(); ++entry) {
        for (int row = 0; row < shown.size(); ++row) {
            if (shown[row].itemId == entry.key()) {
                rows.insert(row);
                break;
            }
        }
    }
    return rows;
}

std::pair<std::set<int>, AutotrackerViewController::GroupMap>
AutotrackerViewController::itemRowsForGroupSelection(bool useStoredRows) const {
    std::set<int> rows = m_itemsTableView->selectedRowIndexes();
    GroupMap map = m_groupToSelectedItemsMap;
    const std::set<int> selectedGroups = m_groupTableView->selectedRowIndexes();
    for (int i = 0; i < m_groups.size(); ++i) {
        const QString key = groupKey(m_groups[i].name, m_groups[i].itemDescription);
        const QMap<QString, int> all = m_groupToItemsMap.value(key);
        if (selectedGroups.contains(i)) {
            map[key] = all;
            rows.merge(rowsOf(all, useStoredRows));
        } else if (isGroupPartiallySelected(key)) {
            rows.merge(rowsOf(m_groupToSelectedItemsMap.value(key), useStoredRows));
        } else {
            map.remove(key);
            for (int row : rowsOf(all, useStoredRows)) {
                rows.erase(row);
            }
        }
    }
    return {rows, map};
}

void AutotrackerViewController::groupSelectionChanged(bool useStoredRows) {
    if (m_groupTableShouldUpdateSelectionTable) {
        m_itemsTableShouldUpdateGroupTable = false;
        auto [rows, map] = itemRowsForGroupSelection(m_searchText.isEmpty() ? useStoredRows : false);
        m_groupToSelectedItemsMap = std::move(map);
        m_itemsTableView->selectRowIndexes(rows);
        m_itemsTableShouldUpdateGroupTable = true;
    }
    m_groupModel->refreshCheckboxes();
    const int selectedRows = int(m_groupTableView->selectedRowIndexes().size());
    const Qt::CheckState header = selectedRows == m_groups.size()              ? Qt::Checked
                                  : innerCount(m_groupToSelectedItemsMap) == 0 ? Qt::Unchecked
                                                                               : Qt::PartiallyChecked;
    m_groupCheckboxHeaderCell->setCheckboxState(header, !m_groups.isEmpty());
}

void AutotrackerViewController::groupHeaderCheckboxChanged(Qt::CheckState state) {
    if (state == Qt::Checked) {
        for (const AutotrackerItem &item : displayedItems()) {
            enterIntoSelection(item);
        }
        m_groupTableView->selectAllRows();
        return;
    }
    m_groupToSelectedItemsMap.clear();
    m_groupTableView->deselectAllRows();
}

void AutotrackerViewController::updateSelectionDetails() {
    const QPointer<DataProvider> provider = m_provider;
    if (!provider) {
        return;
    }
    const int selected = innerCount(m_groupToSelectedItemsMap);
    for (QPushButton *button : {m_addSelectedButton, m_mergeSelectedButton, m_deleteSelectedButton}) {
        button->setEnabled(selected > 0);
    }
    m_selectionCountLabel->setText(
        stringWithFormat(localized("Selected %@/%@"), {QString::number(selected), QString::number(m_allItems.size())}));
    qint64 total = 0;
    for (const auto &group : m_groupToSelectedItemsMap) {
        for (int position : group) {
            if (position >= 0 && position < m_allItems.size()) {
                total += m_allItems[position].durationInSeconds().value_or(0);
            }
        }
    }
    m_selectionTotalLabel->setText(stringWithFormat(
        localized("Total %@"), {format(provider->durationFormat(), double(total), provider->numberFormat())}));
}

// The refreshes.

void AutotrackerViewController::reloadData() {
    reloadDay();
}

void AutotrackerViewController::reloadDataDueToSettingsUpdate(const Notification &notification) {
    if (m_manager && m_manager->autotrackerHideAddedItems()) {
        const GroupMap selection = m_groupToSelectedItemsMap;
        for (auto group = selection.cbegin(); group != selection.cend(); ++group) {
            for (auto entry = group->cbegin(); entry != group->cend(); ++entry) {
                const int position = entry.value();
                if (position >= 0 && position < m_allItems.size() && m_allItems[position].timeEntryAdded) {
                    m_groupToSelectedItemsMap[group.key()].remove(entry.key());
                }
            }
        }
    }
    if (notification.object.toString() == QStringLiteral("GroupByDescription")) {
        m_groupToSelectedItemsMap.clear();
    }
    reloadDay();
}

void AutotrackerViewController::changeTheme() {
    applyTheme();
}

void AutotrackerViewController::applyTheme() {
    const QColor text = controlTheme::label();
    for (QLabel *label : {m_todayLabel, m_totalTimeWorked, m_timeStarted, m_timeFinished, m_selectionCountLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    QList<QLabel *> secondary = m_captions;
    secondary.append(m_selectionTotalLabel);
    for (QLabel *label : secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
        label->setPalette(palette);
    }
    QPalette bottom = m_bottomDetailsView->palette();
    bottom.setColor(QPalette::Window, colors::autotrackerTranslucentBackground());
    m_bottomDetailsView->setPalette(bottom);
    for (AutotrackerTableView *table : {m_itemsTableView, m_groupTableView}) {
        QPalette palette = controlTheme::palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::AlternateBase, Qt::transparent);
        table->setPalette(palette);
        table->viewport()->update();
        table->horizontalHeader()->viewport()->update();
    }
    applyTopBarTheme();
    m_splitView->update();
    update();
}

void AutotrackerViewController::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), colors::autotrackerBackground());
    // The day header's lower edge.
    painter.fillRect(QRect(0, m_dayBox->geometry().bottom(), width(), 1), colors::divider());
    // The day switcher's rounded frame, with a line on each side of the day.
    const QRect switcher(m_daySwitcherBox->mapTo(this, QPoint(0, 0)), m_daySwitcherBox->size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::autotrackerBorder(), 1));
    painter.setBrush(colors::autotrackerBackground());
    painter.drawRoundedRect(QRectF(switcher).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int x : {m_todayLabel->geometry().left(), m_todayLabel->geometry().right() + 1}) {
        painter.fillRect(QRect(switcher.left() + x, switcher.top() + 1, 1, switcher.height() - 2),
                         colors::autotrackerBorder());
    }
    painter.fillRect(QRect(0, m_bottomDetailsView->geometry().top() - 1, width(), 1), colors::divider());
}

// The grouped-apps pane.

bool AutotrackerViewController::isGroupPaneVisible() const {
    return m_splitView->sizes().value(1) > 0;
}

void AutotrackerViewController::moveGroupPaneDivider(bool show) {
    const int width = std::max(m_splitView->width(), 1);
    if (show) {
        const int items = int(width * 0.7);
        m_splitView->setSizes({items, width - items});
    } else {
        m_splitView->setSizes({width, 0});
    }
}

void AutotrackerViewController::setGroupPaneVisible(bool show) {
    if (!m_provider) {
        return;
    }
    moveGroupPaneDivider(show);
    m_provider->track(show ? DataAnalyticsEvent::groupViewExpand() : DataAnalyticsEvent::groupViewCollapse());
}

// The life cycle.

void AutotrackerViewController::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    reloadDay();
    updateRecordingButton();
    applyTheme();
    if (window()) {
        window()->setWindowTitle(localized("Auto Tracker"));
    }
    if (m_provider) {
        m_provider->track(DataAnalyticsEvent::openAutotracker());
    }
}

void AutotrackerViewController::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // A window that is only minimised keeps listening.
    if (!event->spontaneous()) {
        removeObservers();
    }
}

void AutotrackerViewController::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitTimelineHeight();
    // A layout pass keeps a hidden pane collapsed; it is no choice of the user's, so nothing is recorded. The
    // shown pane takes its place once the window has its width.
    if (m_manager && m_manager->isGroupViewHidden()) {
        moveGroupPaneDivider(false);
    } else if (m_manager && !m_groupPanePlaced && m_splitView->width() > 1) {
        moveGroupPaneDivider(true);
        m_groupPanePlaced = true;
    }
}

// The search field.

void AutotrackerViewController::searchFieldTextDidChange(HourvaneSearchField *field) {
    setSearchText(field->text());
    field->setSuggestions(suggestions(m_searchText));
    trackEvent(DataAnalyticsEvent::searchFilter());
}

void AutotrackerViewController::searchFieldDidCancel(HourvaneSearchField *field) {
    setSearchText(QString());
    field->setText(QString());
}

void AutotrackerViewController::searchFieldDidSelectSuggestion(HourvaneSearchField *field, const QString &suggestion) {
    setSearchText(suggestion);
    field->setText(suggestion);
    trackEvent(DataAnalyticsEvent::timelineSelect());
}

} // namespace hv
