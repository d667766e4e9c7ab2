/*
 * Builds the sidebar, the detail and the export controls of the network log and keeps them in
 * step. A search or a deletion runs through showRows(), which refills the model; a new choice runs
 * through setItem(), which changes the detail. Both end by marking the chosen row and updating the
 * actions. While m_showingRows is set, changes of the list's current row come from this code and
 * are not taken as a choice. An export goes to the store, and its exportBuilt signal leads to
 * presentSavePanel().
 */
#include "Scenes/Developer/DeveloperNetworkView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Developer/DeveloperControls.h"
#include "Scenes/Developer/DeveloperNetworkItemView.h"
#include "Scenes/Developer/DeveloperNetworkList.h"
#include "Scenes/Developer/DeveloperTexts.h"
#include "Scenes/Developer/ExportSavePanel.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseSearchField.h"
#include "Scenes/_Components/LoaderModifier.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace hv {

namespace {

constexpr int sidebarMinimumWidth = 250;
constexpr int sidebarIdealWidth = 350;

// The record is turned round, not sorted by time, so the result is newest first as long as the
// record runs from oldest to newest.
QList<Logger::NetworkItem> newestFirst(QList<Logger::NetworkItem> items) {
    std::reverse(items.begin(), items.end());
    return items;
}

} // namespace

DeveloperNetworkView::DeveloperNetworkView(QWidget *parent)
    : QWidget(parent), m_store(new DeveloperNetworkStore(this)), m_items(newestFirst(Logger::networkItems())) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QHBoxLayout *bar = developerControls::topBar();
    m_searchField = developerControls::searchField(this);
    bar->addWidget(m_searchField);
    bar->addStretch(1);
    auto *exportButton =
        developerControls::toolButton(localized("Export"), QStringLiteral("square.and.arrow.up"), this);
    // The button has no action of its own: a press opens the menu.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    m_exportSelected = menu->addAction(localized("Export Selected"));
    m_exportAll = menu->addAction(localized("Export All"));
    controlTheme::follow(menu, [this] {
        m_exportSelected->setIcon(QIcon(controlTheme::symbol(QStringLiteral("doc"), controlTheme::label(), 14)));
        m_exportAll->setIcon(
            QIcon(controlTheme::symbol(QStringLiteral("square.stack.3d.up"), controlTheme::label(), 14)));
    });
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    m_deleteAll = developerControls::toolButton(localized("Delete All"), QStringLiteral("trash"), this);
    bar->addWidget(m_deleteAll);
    column->addLayout(bar);

    // The cover lies over the two columns; a splitter would take it for a third one.
    auto *columns = new QWidget(this);
    auto *columnsLayout = new QVBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, columns);
    columnsLayout->addWidget(split);
    split->setChildrenCollapsible(false);
    m_model = new DeveloperNetworkListModel(this);
    m_list = new QListView(split);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new DeveloperNetworkRowDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMinimumWidth(sidebarMinimumWidth);
    m_detailStack = new QStackedWidget(split);
    // Page 0 stays blank and stands for no choice; showDetail() goes back to it by that index, so
    // it has to be added first.
    m_detailStack->addWidget(new QWidget(m_detailStack));
    split->addWidget(m_list);
    split->addWidget(m_detailStack);
    // When the window widens, the detail takes the extra width and the sidebar keeps its own.
    split->setStretchFactor(1, 1);
    split->setSizes({sidebarIdealWidth, 650});
    column->addWidget(columns, 1);
    controlTheme::follow(m_list, [this] {
        m_list->setStyleSheet(QStringLiteral("QListView { background: %1; border-right: 1px solid %2; }")
                                  .arg(controlTheme::groupBoxBackground().name(QColor::HexArgb),
                                       controlTheme::separator().name(QColor::HexArgb)));
    });
    m_loader = loader(columns, false);
    connect(m_store, &DeveloperNetworkStore::exportingChanged, this, [this](bool exporting) {
        m_loader->setLoading(exporting);
        emit isLoadingChanged(exporting);
    });
    // The panel opens from the main loop, not from inside the export's task.
    connect(m_store, &DeveloperNetworkStore::exportBuilt, this, &DeveloperNetworkView::presentSavePanel,
            Qt::QueuedConnection);

    connect(m_searchField, &QLineEdit::textChanged, this, &DeveloperNetworkView::setSearch);
    // An invalid current index is passed over as well, so a list that loses its current row does
    // not drop the chosen exchange.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_showingRows && current.isValid() && current.row() < m_model->items().size()) {
            setItem(m_model->items().at(current.row()));
        }
    });
    connect(m_exportSelected, &QAction::triggered, this, [this] {
        // This test matters: exportItem() takes an empty choice to mean all, so without it Export
        // Selected could write out the whole log.
        if (m_item) {
            exportItem(m_item);
        }
    });
    connect(m_exportAll, &QAction::triggered, this, [this] { exportItem(std::nullopt); });
    connect(m_deleteAll, &QToolButton::clicked, this, &DeveloperNetworkView::deleteAll);

    // Both touch the list, the stack and the actions, so they come after all of these are made.
    showRows();
    showDetail();
}

QList<Logger::NetworkItem> DeveloperNetworkView::filteredItems() const {
    QList<Logger::NetworkItem> shown;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(shown),
                 [this](const Logger::NetworkItem &item) { return developerTexts::matchesSearch(item.url, m_search); });
    return shown;
}

void DeveloperNetworkView::setSearch(const QString &search) {
    m_search = search;
    // setText() emits textChanged, which calls this method again with the same text. By then the
    // field and the text agree, so the inner call does not set it again. Typed text agrees from
    // the start, and the field is left alone.
    if (m_searchField->text() != search) {
        m_searchField->setText(search);
    }
    showRows();
}

void DeveloperNetworkView::setItem(std::optional<Logger::NetworkItem> item) {
    // An equal exchange ends here, so its bodies are not prepared again and the detail keeps its
    // state.
    if (item == m_item) {
        return;
    }
    m_item = std::move(item);
    showDetail();
    // After a click the row is current already and nothing moves; when the choice comes from other
    // code, this brings the list to it.
    markChosenRow();
    updateActions();
}

void DeveloperNetworkView::showRows() {
    {
        // The reset happens under the flag. The rollback puts back the earlier value and not plain
        // false, so nested uses do not end each other's protection.
        const QScopedValueRollback showing(m_showingRows, true);
        m_model->setItems(filteredItems());
    }
    markChosenRow();
    updateActions();
}

// The chosen exchange stays chosen while it is hidden; its row is marked again when it is listed.
void DeveloperNetworkView::markChosenRow() {
    // Marking the chosen row is no new choice.
    const QScopedValueRollback showing(m_showingRows, true);
    const int row = m_item ? m_model->rowOf(*m_item) : -1;
    if (row < 0) {
        // Clears the current index along with the selection, so a later click on any row counts as
        // a change and is taken as a choice.
        m_list->selectionModel()->clear();
    } else if (m_list->currentIndex().row() != row) {
        // After a refill there is no current index and its row is -1, so a listed choice is always
        // marked anew.
        m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    }
}

void DeveloperNetworkView::showDetail() {
    if (!m_item) {
        m_detailStack->setCurrentIndex(0);
        return;
    }
    // The detail is made at the first choice and reused from then on, so detail() is null until
    // something has been chosen.
    if (!m_detail) {
        m_detail = new DeveloperNetworkItemView(*m_item, m_detailStack);
        m_detailStack->addWidget(m_detail);
    } else {
        m_detail->setItem(*m_item);
    }
    m_detailStack->setCurrentWidget(m_detail);
}

void DeveloperNetworkView::updateActions() {
    // Depends on the choice alone: an exchange that the search hides can still be exported. Delete
    // All likewise looks at the whole record, not at the listed rows.
    m_exportSelected->setEnabled(m_item.has_value());
    m_deleteAll->setEnabled(!m_items.isEmpty());
}

void DeveloperNetworkView::exportItem(std::optional<Logger::NetworkItem> item) {
    // All means m_items, whatever the search shows: with 3 of 20 exchanges listed, 20 are
    // exported.
    QList<Logger::NetworkItem> items = item ? QList{*item} : m_items;
    std::optional<QString> name = item ? std::optional(developerNetwork::exportName(*item)) : std::nullopt;
    m_store->buildExport(std::move(items), std::move(name));
}

void DeveloperNetworkView::presentSavePanel() {
    // The call arrives queued, so an earlier call may already have dealt with the document and
    // cleared it.
    if (!m_store->document()) {
        return;
    }
    const QPointer<DeveloperNetworkView> self(this);
    // A copy, so that what is saved belongs to the name the panel offered, even if another export
    // replaces the store's document meanwhile.
    const developerNetwork::ExportFileDocument document = *m_store->document();
    const std::optional<QString> path = exportSavePanel::ask(this, document.name);
    // The view can be destroyed while the panel is open; from then on neither m_store nor the
    // signal may be touched.
    if (!self) {
        return;
    }
    if (path) {
        exportSavePanel::save(*path, document.fileContents());
    }
    // Done for a cancelled panel too, and before the signal, so a listener of exportFinished finds
    // no document left.
    m_store->clearDocument();
    emit exportFinished();
}

void DeveloperNetworkView::deleteAll() {
    Logger::clearNetworkItems();
    // Read again instead of simply emptied, so the list shows what the logger really holds after
    // the clearing. m_item is left as it is.
    m_items = newestFirst(Logger::networkItems());
    showRows();
}

} // namespace hv
