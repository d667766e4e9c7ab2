#include "Scenes/Autotracker/AutotrackerTablesPane.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/DurationFormat.h"
#include "Scenes/Autotracker/AutotrackerEntryActions.h"
#include "Scenes/Autotracker/AutotrackerStore.h"
#include "Scenes/Autotracker/AutotrackerTableContent.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Services/AutotrackerManager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

namespace content = autotrackerTableContent;

QLabel *makePaneLabel(qreal size, QFont::Weight weight, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(controlTheme::systemFont(size, weight));
    return label;
}

} // namespace

AutotrackerTablesPane::AutotrackerTablesPane(AutotrackerStore &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_itemsCheckboxHeaderCell(new CheckboxTableHeaderCell(this)),
      m_groupCheckboxHeaderCell(new CheckboxTableHeaderCell(this)),
      m_groupPercentages(content::wholePercentages(store.groups())) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildSearchRow();
    buildTables();
    buildBottomBar();
    m_entryActions = new AutotrackerEntryActions(store, *this, this);

    connect(&m_store, &AutotrackerStore::dayWillLoad, this, &AutotrackerTablesPane::takeTrackerSettings);
    connect(&m_store, &AutotrackerStore::itemsChanged, m_itemsModel, &AutotrackerTableModel::reloadData);
    connect(&m_store, &AutotrackerStore::groupsChanged, this, [this] {
        m_groupPercentages = content::wholePercentages(m_store.groups());
        m_groupModel->reloadData();
    });
    connect(&m_store, &AutotrackerStore::dayLoaded, this, [this] {
        updateSelectionDetails();
        selectGroupsAfterLoad();
    });
    connect(&m_store, &AutotrackerStore::searchTextChanged, this, [this] { groupSelectionChanged(true); });
}

AutotrackerTablesPane::~AutotrackerTablesPane() {
    // The tables are ended after this body, by the widget's own destructor: they must not reach back into the
    // pane while they go.
    for (AutotrackerTableModel *model : {m_itemsModel, m_groupModel}) {
        model->numberOfRows = nullptr;
        model->cell = nullptr;
        model->onCheckboxStateChange = nullptr;
    }
    for (AutotrackerTableView *table : {m_itemsTableView, m_groupTableView}) {
        disconnect(table, nullptr, this, nullptr);
    }
}

void AutotrackerTablesPane::buildSearchRow() {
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
    static_cast<QVBoxLayout *>(layout())->addLayout(searchRow);
}

void AutotrackerTablesPane::buildTables() {
    m_itemsModel = new AutotrackerTableModel(content::itemsColumns(), this);
    m_groupModel = new AutotrackerTableModel(content::groupColumns(), this);
    m_splitView = new CustomNSSplitView(this);
    m_itemsTableView = new AutotrackerTableView(m_itemsModel, m_itemsCheckboxHeaderCell, m_splitView);
    m_groupTableView = new AutotrackerTableView(m_groupModel, m_groupCheckboxHeaderCell, m_splitView);
    // The tables' callbacks, connected once however often the window is set up.
    connect(m_itemsTableView, &AutotrackerTableView::selectionDidChange, this, [this] {
        itemsTableSelectionDidChange();
        updateSelectionDetails();
    });
    connect(m_itemsTableView, &AutotrackerTableView::sortDescriptorsDidChange, this,
            &AutotrackerTablesPane::itemsTableSortDescriptorsDidChange);
    connect(m_groupTableView, &AutotrackerTableView::selectionDidChange, this, [this] {
        groupSelectionChanged(true);
        updateSelectionDetails();
    });
    connect(m_groupTableView, &AutotrackerTableView::sortDescriptorsDidChange, this,
            &AutotrackerTablesPane::groupTableSortDescriptorsDidChange);
    m_splitView->addWidget(m_itemsTableView);
    m_splitView->addWidget(m_groupTableView);
    m_splitView->setStretchFactor(0, 7);
    m_splitView->setStretchFactor(1, 3);
    m_splitView->setCollapsible(0, false);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_splitView, 1);
}

void AutotrackerTablesPane::buildBottomBar() {
    // The bottom bar: the selection and what can be done with it.
    m_bottomDetailsView = new QWidget(this);
    m_bottomDetailsView->setAutoFillBackground(true);
    auto *bottom = new QHBoxLayout(m_bottomDetailsView);
    bottom->setContentsMargins(20, 10, 20, 10);
    bottom->setSpacing(16);
    m_selectionCountLabel = makePaneLabel(12, QFont::DemiBold, m_bottomDetailsView);
    m_selectionTotalLabel = makePaneLabel(12, QFont::Normal, m_bottomDetailsView);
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
    static_cast<QVBoxLayout *>(layout())->addWidget(m_bottomDetailsView);
}

void AutotrackerTablesPane::setup() {
    m_searchField->setFieldDelegate(this);
    connect(m_searchTooltipButton, &QToolButton::clicked, this, &AutotrackerTablesPane::toggleSearchPopover);
    connect(m_sidebarButton, &QToolButton::clicked, this, &AutotrackerTablesPane::sidebarButtonAction);
    m_searchInfoPopover = new InfoPopover(
        localized("Search through the app name, description or URL and filter out other entries."), this);
    // The buttons show symbols only: a reader names them by their tool tips. The help's is not the field's
    // "Search", whose magnifier stands beside it.
    for (QToolButton *button : {m_searchTooltipButton, m_sidebarButton}) {
        button->setToolTip(button == m_searchTooltipButton ? localized("Search help") : localized("Grouped apps"));
        button->setAccessibleName(button->toolTip());
    }
    setupItemsTableView();
    setupGroupTable();
    m_addSelectedButton->setText(localized("Add Selected"));
    m_mergeSelectedButton->setText(localized("Merge Selected"));
    m_deleteSelectedButton->setText(localized("Delete Selected"));
    AutotrackerEntryActions *actions = m_entryActions;
    connect(m_addSelectedButton, &QPushButton::clicked, actions, &AutotrackerEntryActions::tableViewAddBulkItemClicked);
    connect(m_mergeSelectedButton, &QPushButton::clicked, actions, &AutotrackerEntryActions::tableViewMergeItemClicked);
    connect(m_deleteSelectedButton, &QPushButton::clicked, actions,
            &AutotrackerEntryActions::tableViewDeleteItemClicked);
}

void AutotrackerTablesPane::setupItemsTableView() {
    AutotrackerTableView *table = m_itemsTableView;
    m_itemsModel->numberOfRows = [this] { return int(m_store.displayedItems().size()); };
    m_itemsModel->cell = [this](const QString &identifier, int row, int role) {
        return itemsTableCell(identifier, row, role);
    };
    QPointer<AutotrackerTableView> weakTable(table);
    m_itemsModel->onCheckboxStateChange = [weakTable](int row, Qt::CheckState state) {
        if (weakTable) {
            weakTable->setRowSelected(row, state == Qt::Checked);
        }
    };
    table->setColumnHidden(content::urlColumnIndex, !m_store.manager()->autotrackerTrackURLEnabled());
    if (table->actionCell()) {
        table->actionCell()->setDelegate(m_entryActions);
    }
    connect(table, &AutotrackerTableView::willSelectAll, this, [this] { m_store.keepOnlyDisplayedSelected(); });
    if (table->contextMenuActions().isEmpty()) {
        const auto entry = [this](const QString &title, void (AutotrackerEntryActions::*action)()) {
            auto *item = new QAction(localized(title), this);
            connect(item, &QAction::triggered, m_entryActions, action);
            return item;
        };
        table->setContextMenuActions(
            {entry(QStringLiteral("Add Selected"), &AutotrackerEntryActions::tableViewAddBulkItemClicked),
             entry(QStringLiteral("Merge Selected"), &AutotrackerEntryActions::tableViewMergeItemClicked),
             entry(QStringLiteral("Delete Selected"), &AutotrackerEntryActions::tableViewDeleteItemClicked)});
    }
    QPointer<AutotrackerTablesPane> self(this);
    m_itemsCheckboxHeaderCell->onCheckboxStateChange = [self](Qt::CheckState state) {
        if (self) {
            self->itemsHeaderCheckboxChanged(state);
        }
    };
    table->showSortIndicator({rawValue(m_store.itemsSortByColumn()), m_store.itemsSortAscending()});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(8, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // The sorted column's chevron takes room beside its title: the times' titles keep theirs whole.
    for (const auto &[column, width] : {std::pair{1, 120}, {4, 96}, {5, 96}, {6, 80}, {7, 56}}) {
        header->resizeSection(column, width);
    }
}

void AutotrackerTablesPane::setupGroupTable() {
    AutotrackerTableView *table = m_groupTableView;
    m_groupModel->numberOfRows = [this] { return int(m_store.groups().size()); };
    m_groupModel->cell = [this](const QString &identifier, int row, int role) {
        return groupTableCell(identifier, row, role);
    };
    QPointer<AutotrackerTableView> weakTable(table);
    m_groupModel->onCheckboxStateChange = [weakTable](int row, Qt::CheckState state) {
        if (weakTable) {
            weakTable->setRowSelected(row, state == Qt::Checked);
        }
    };
    table->setColumnHidden(content::descriptionGroupColumnIndex, !m_store.manager()->groupByDescription());
    QPointer<AutotrackerTablesPane> self(this);
    m_groupCheckboxHeaderCell->onCheckboxStateChange = [self](Qt::CheckState state) {
        if (self) {
            self->groupHeaderCheckboxChanged(state);
        }
    };
    table->showSortIndicator({rawValue(m_store.groupSortByColumn()), m_store.groupSortAscending()});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    for (const auto &[column, width] : {std::pair{3, 50}, {4, 72}}) {
        header->resizeSection(column, width);
    }
}

void AutotrackerTablesPane::takeTrackerSettings() {
    AutotrackerManager *manager = m_store.manager();
    m_itemsTableView->setColumnHidden(content::urlColumnIndex, !manager->autotrackerTrackURLEnabled());
    m_groupTableView->setColumnHidden(content::descriptionGroupColumnIndex, !manager->groupByDescription());
    m_itemsCheckboxHeaderCell->setCheckboxState(Qt::Unchecked, true);
    m_groupCheckboxHeaderCell->setCheckboxState(Qt::Unchecked, true);
}

// The cells.

QVariant AutotrackerTablesPane::itemsTableCell(const QString &identifier, int row, int role) const {
    const QList<AutotrackerItem> &items = m_store.displayedItems();
    const DataProvider *provider = m_store.provider();
    if (row < 0 || row >= items.size() || m_itemsTableView->isRowHidden(row) || !provider) {
        return {};
    }
    if (identifier == content::checkboxColumn) {
        if (role != Qt::CheckStateRole) {
            return {};
        }
        return m_itemsTableView->selectionModel()->isRowSelected(row) ? Qt::Checked : Qt::Unchecked;
    }
    return content::itemCell(items[row], identifier, role, *provider);
}

QVariant AutotrackerTablesPane::groupTableCell(const QString &identifier, int row, int role) const {
    const QList<AutotrackerGroupItem> &groups = m_store.groups();
    const DataProvider *provider = m_store.provider();
    if (row < 0 || row >= groups.size() || m_groupTableView->isRowHidden(row) || !provider) {
        return {};
    }
    if (identifier == content::checkboxColumn) {
        return role == Qt::CheckStateRole ? QVariant(m_store.groupCheckState(groups[row])) : QVariant();
    }
    return content::groupCell(groups[row], m_groupPercentages.value(row), identifier, role, *provider);
}

// Sorting.

void AutotrackerTablesPane::itemsTableSortDescriptorsDidChange() {
    const auto &descriptors = m_itemsTableView->sortDescriptors();
    if (descriptors.isEmpty() || descriptors.first().key.isEmpty()) {
        return;
    }
    m_store.setItemsSort(enumFromRaw<AutotrackerStore::SelectionSortColumn>(descriptors.first().key)
                             .value_or(AutotrackerStore::SelectionSortColumn::startTime),
                         descriptors.first().ascending);
}

void AutotrackerTablesPane::groupTableSortDescriptorsDidChange() {
    const auto &descriptors = m_groupTableView->sortDescriptors();
    if (descriptors.isEmpty() || descriptors.first().key.isEmpty()) {
        return;
    }
    m_store.setGroupSort(
        enumFromRaw<AutotrackerGroupItem::Sort>(descriptors.first().key).value_or(AutotrackerGroupItem::Sort::total),
        descriptors.first().ascending);
}

// The selection.

void AutotrackerTablesPane::itemsTableSelectionDidChange() {
    m_itemsModel->refreshCheckboxes();
    const std::set<int> selected = m_itemsTableView->selectedRowIndexes();
    const int shown = int(m_store.displayedItems().size());
    const Qt::CheckState header = selected.empty()                ? Qt::Unchecked
                                  : int(selected.size()) == shown ? Qt::Checked
                                                                  : Qt::PartiallyChecked;
    m_itemsCheckboxHeaderCell->setCheckboxState(header, shown > 0);
    if (!m_itemsTableShouldUpdateGroupTable) {
        return;
    }

    const std::set<int> groupRows = m_store.selectItemRows(selected);
    m_groupTableShouldUpdateSelectionTable = false;
    m_store.track(DataAnalyticsEvent::groupViewSelect());
    if (m_groupTableView->selectedRowIndexes().size() == groupRows.size()) {
        groupSelectionChanged(true);
    } else {
        m_groupTableView->selectRowIndexes(groupRows);
    }
    m_groupTableShouldUpdateSelectionTable = true;
}

void AutotrackerTablesPane::itemsHeaderCheckboxChanged(Qt::CheckState state) {
    const QList<AutotrackerItem> &items = m_store.displayedItems();
    const bool searching = !m_store.searchText().isEmpty();
    if (state == Qt::Checked) {
        if (!searching) {
            m_store.setSelection(m_store.groupToItemsMap());
        } else {
            // All means all that the search shows: what it hides leaves the selection.
            m_store.keepOnlyDisplayedSelected();
            for (const AutotrackerItem &item : items) {
                m_store.enterIntoSelection(item);
            }
        }
        m_itemsTableView->selectAllRows();
        return;
    }
    if (!searching) {
        m_store.clearSelection();
    } else {
        for (const AutotrackerItem &item : items) {
            m_store.removeFromSelection(item, true);
        }
    }
    m_itemsTableView->deselectAllRows();
}

void AutotrackerTablesPane::groupSelectionChanged(bool useStoredRows) {
    if (m_groupTableShouldUpdateSelectionTable) {
        m_itemsTableShouldUpdateGroupTable = false;
        auto [rows, map] = m_store.itemRowsForGroupSelection(m_itemsTableView->selectedRowIndexes(),
                                                             m_groupTableView->selectedRowIndexes(),
                                                             m_store.searchText().isEmpty() ? useStoredRows : false);
        m_store.setSelection(std::move(map));
        m_itemsTableView->selectRowIndexes(rows);
        m_itemsTableShouldUpdateGroupTable = true;
    }
    m_groupModel->refreshCheckboxes();
    const int selectedRows = int(m_groupTableView->selectedRowIndexes().size());
    const Qt::CheckState header = selectedRows == m_store.groups().size() ? Qt::Checked
                                  : m_store.selectedCount() == 0          ? Qt::Unchecked
                                                                          : Qt::PartiallyChecked;
    m_groupCheckboxHeaderCell->setCheckboxState(header, !m_store.groups().isEmpty());
}

void AutotrackerTablesPane::groupHeaderCheckboxChanged(Qt::CheckState state) {
    if (state == Qt::Checked) {
        for (const AutotrackerItem &item : m_store.displayedItems()) {
            m_store.enterIntoSelection(item);
        }
        m_groupTableView->selectAllRows();
        return;
    }
    m_store.clearSelection();
    m_groupTableView->deselectAllRows();
}

void AutotrackerTablesPane::selectGroupsAfterLoad() {
    const std::set<int> selectedGroups = m_store.wholeGroupRowsAfterLoad();
    if (!selectedGroups.empty()) {
        m_groupTableView->selectRowIndexes(selectedGroups);
    } else {
        groupSelectionChanged(false);
    }
}

void AutotrackerTablesPane::updateSelectionDetails() {
    const QPointer<DataProvider> provider = m_store.provider();
    if (!provider) {
        return;
    }
    const int selected = m_store.selectedCount();
    for (QPushButton *button : {m_addSelectedButton, m_mergeSelectedButton, m_deleteSelectedButton}) {
        button->setEnabled(selected > 0);
    }
    m_selectionCountLabel->setText(stringWithFormat(
        localized("Selected %@/%@"), {QString::number(selected), QString::number(m_store.allItems().size())}));
    m_selectionTotalLabel->setText(stringWithFormat(
        localized("Total %@"),
        {format(provider->durationFormat(), double(m_store.selectedTotalSeconds()), provider->numberFormat())}));
}

void AutotrackerTablesPane::revealItem(const QString &itemId) {
    m_store.setSearchText(QString());
    m_searchField->setText(m_store.searchText());
    const QList<AutotrackerItem> &shown = m_store.displayedItems();
    for (int row = 0; row < shown.size(); ++row) {
        if (shown[row].itemId != itemId) {
            continue;
        }
        if (row < m_itemsModel->rowCount()) {
            m_itemsTableView->selectRowIndexes({row});
            m_itemsTableView->scrollTo(m_itemsModel->index(row, 1));
        }
        return;
    }
}

// The grouped-apps pane.

bool AutotrackerTablesPane::isGroupPaneVisible() const {
    return m_splitView->sizes().value(1) > 0;
}

void AutotrackerTablesPane::moveGroupPaneDivider(bool show) {
    const int width = std::max(m_splitView->width(), 1);
    if (show) {
        const int items = int(width * 0.7);
        m_splitView->setSizes({items, width - items});
    } else {
        m_splitView->setSizes({width, 0});
    }
}

void AutotrackerTablesPane::setGroupPaneVisible(bool show) {
    if (!m_store.provider()) {
        return;
    }
    moveGroupPaneDivider(show);
    m_store.track(show ? DataAnalyticsEvent::groupViewExpand() : DataAnalyticsEvent::groupViewCollapse());
}

void AutotrackerTablesPane::sidebarButtonAction() {
    if (m_splitView->count() < 2) {
        return;
    }
    const bool collapsed = m_splitView->sizes().value(1) == 0;
    setGroupPaneVisible(collapsed);
    if (AutotrackerManager *manager = m_store.manager()) {
        manager->setIsGroupViewHidden(!collapsed);
    }
    if (collapsed) {
        m_store.loadDay();
    }
}

void AutotrackerTablesPane::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A layout pass keeps a hidden pane collapsed; it is no choice of the user's, so nothing is recorded. The
    // shown pane takes its place once the window has its width.
    AutotrackerManager *manager = m_store.manager();
    if (manager && manager->isGroupViewHidden()) {
        moveGroupPaneDivider(false);
    } else if (manager && !m_groupPanePlaced && m_splitView->width() > 1) {
        moveGroupPaneDivider(true);
        m_groupPanePlaced = true;
    }
}

// The search.

void AutotrackerTablesPane::toggleSearchPopover() {
    if (m_searchInfoPopover->frame()->isShown()) {
        m_searchInfoPopover->close();
    } else {
        m_searchInfoPopover->show(m_searchTooltipButton, Qt::RightEdge);
    }
}

void AutotrackerTablesPane::searchFieldTextDidChange(HourvaneSearchField *field) {
    m_store.setSearchText(field->text());
    field->setSuggestions(m_store.suggestions(m_store.searchText()));
    m_store.track(DataAnalyticsEvent::searchFilter());
}

void AutotrackerTablesPane::searchFieldDidCancel(HourvaneSearchField *field) {
    m_store.setSearchText(QString());
    field->setText(QString());
}

void AutotrackerTablesPane::searchFieldDidSelectSuggestion(HourvaneSearchField *field, const QString &suggestion) {
    m_store.setSearchText(suggestion);
    field->setText(suggestion);
    m_store.track(DataAnalyticsEvent::timelineSelect());
}

// The theme.

void AutotrackerTablesPane::applyTheme() {
    QPalette count = m_selectionCountLabel->palette();
    count.setColor(QPalette::WindowText, controlTheme::label());
    m_selectionCountLabel->setPalette(count);
    const QColor secondary = controlTheme::secondaryLabel();
    QPalette total = m_selectionTotalLabel->palette();
    total.setColor(QPalette::WindowText, secondary);
    m_selectionTotalLabel->setPalette(total);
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
    const qreal ratio = devicePixelRatioF();
    m_searchTooltipButton->setIcon(QIcon(controlTheme::symbol(QStringLiteral("info.circle"), secondary, 16, ratio)));
    m_sidebarButton->setIcon(QIcon(controlTheme::symbol(QStringLiteral("sidebar.right"), secondary, 16, ratio)));
    m_splitView->update();
    update();
}

void AutotrackerTablesPane::paintEvent(QPaintEvent *) {
    // The bottom bar's upper edge.
    QPainter painter(this);
    painter.fillRect(QRect(0, m_bottomDetailsView->geometry().top() - 1, width(), 1), colors::divider());
}

} // namespace hv
