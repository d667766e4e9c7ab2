#pragma once

#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/Developer/DeveloperNetworkExport.h"
#include "Scenes/Developer/DeveloperNetworkStore.h"

#include <QWidget>

#include <optional>

class QAction;
class QListView;
class QStackedWidget;
class QToolButton;

namespace hv {

class DeveloperNetworkItemView;
class DeveloperNetworkListModel;
class HourvaneBaseSearchField;
class LoaderModifier;

// The network tab of the developer console: the recorded exchanges, newest first, in a sidebar that a search
// narrows by url, the chosen one in detail beside it, and exports of it or of all of them to a text file. It
// reads the logger's record when it is made and at Delete All, never in between.
class DeveloperNetworkView : public QWidget {
    Q_OBJECT
public:
    explicit DeveloperNetworkView(QWidget *parent = nullptr);

    const QString &search() const { return m_search; }
    void setSearch(const QString &search);
    const std::optional<Logger::NetworkItem> &item() const { return m_item; }
    void setItem(std::optional<Logger::NetworkItem> item);
    const QList<Logger::NetworkItem> &items() const { return m_items; }
    // The exchanges the sidebar lists: those whose url holds the search text.
    QList<Logger::NetworkItem> filteredItems() const;
    bool isLoading() const { return m_store->isExporting(); }
    // Present exactly while the save panel is asked for.
    const std::optional<developerNetwork::ExportFileDocument> &document() const { return m_store->document(); }

    // Builds the export of the one exchange, or of all when none is given, off the main thread, then asks
    // where to save it. Returns at once.
    void exportItem(std::optional<Logger::NetworkItem> item);
    // Empties the logger's record and reads it again; the chosen exchange stays chosen.
    void deleteAll();

    QListView *list() const { return m_list; }
    DeveloperNetworkItemView *detail() const { return m_detail; }
    QAction *exportSelectedAction() const { return m_exportSelected; }
    QAction *exportAllAction() const { return m_exportAll; }
    QToolButton *deleteAllButton() const { return m_deleteAll; }
    LoaderModifier *loadingCover() const { return m_loader; }

signals:
    // The cover is up while an export builds its text.
    void isLoadingChanged(bool isLoading);
    // After each export's panel has closed, saved or not.
    void exportFinished();

private:
    void presentSavePanel();
    void showRows();
    void markChosenRow();
    void showDetail();
    void updateActions();

    QString m_search;
    std::optional<Logger::NetworkItem> m_item;
    DeveloperNetworkStore *m_store = nullptr;
    bool m_showingRows = false;
    QList<Logger::NetworkItem> m_items;

    HourvaneBaseSearchField *m_searchField = nullptr;
    QAction *m_exportSelected = nullptr;
    QAction *m_exportAll = nullptr;
    QToolButton *m_deleteAll = nullptr;
    DeveloperNetworkListModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QStackedWidget *m_detailStack = nullptr;
    DeveloperNetworkItemView *m_detail = nullptr;
    LoaderModifier *m_loader = nullptr;
};

} // namespace hv
